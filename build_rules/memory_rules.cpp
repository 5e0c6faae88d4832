// The memory figures of the three builds.
#include "build_rules/memory_rules.h"

#include "build_rules/build.h"

bool MeasuresMemory() {
    return IsLinux;
}

std::int32_t FixedFreeMemory() {
    return 2030043136;
}

std::int32_t FixedLargestBlock() {
    return 2097152000;
}

std::int64_t FileOverhead() {
    return PerBuild<std::int64_t>(8096, 8192, 8192);
}
