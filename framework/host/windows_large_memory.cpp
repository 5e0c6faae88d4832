// Large memory on Windows: committed pages of their own, given back whole when freed.
#include "framework/host/large_memory.h"

#include <windows.h>

#include <new>

char* AllocateLargeMemory(std::size_t size) {
    void* data = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (data == nullptr)
        throw std::bad_alloc();
    return static_cast<char*>(data);
}

void ReleaseLargeMemory(char* data, std::size_t) {
    VirtualFree(data, 0, MEM_RELEASE);
}
