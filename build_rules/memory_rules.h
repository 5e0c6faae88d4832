// The memory figures of each build: the Linux build measures the memory it may still take (the
// host's figures); the DOS and Windows builds show the fixed figures of their memory manager.
#pragma once

#include <cstdint>

bool MeasuresMemory();
// The free figure and the largest block the DOS and Windows builds report.
std::int32_t FixedFreeMemory();
std::int32_t FixedLargestBlock();
// The room a file needs in memory besides its bytes.
std::int64_t FileOverhead();
