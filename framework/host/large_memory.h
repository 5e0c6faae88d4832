// Memory for texts of several megabytes, taken from the system directly rather than from the
// heap, so that freeing it gives it back at once and the system can back it with large pages.
#pragma once

#include <cstddef>

// Zero-filled, writable memory of `size` bytes; throws std::bad_alloc when there is none.
char* AllocateLargeMemory(std::size_t size);

// Gives back memory from AllocateLargeMemory; `size` is the size it was taken with.
void ReleaseLargeMemory(char* data, std::size_t size);

// Makes the pages of [data, data + size) ready for writing at once, so that filling them later
// does not stop at each page; the bytes' values are left as they are.
void PrepareMemory(char* data, std::size_t size);
