// Large memory on DOS: the extender has no mappings, so large texts live on the heap.
#include <cstdlib>
#include <new>

#include "framework/host/large_memory.h"

char* AllocateLargeMemory(std::size_t size) {
    void* data = std::malloc(size);
    if (data == nullptr)
        throw std::bad_alloc();
    return static_cast<char*>(data);
}

void ReleaseLargeMemory(char* data, std::size_t) {
    std::free(data);
}

// Memory here is always present: nothing to fault in.
void PrepareMemory(char*, std::size_t) {}
