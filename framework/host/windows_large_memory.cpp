// Large memory on Windows: committed pages of their own, given back whole when freed.
#include "framework/host/large_memory.h"

#include <windows.h>

#include <atomic>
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

void PrepareMemory(char* data, std::size_t size) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // A write that keeps the byte, once a page: each page is taken for writing, with what it
    // holds.
    auto touch = [](char& byte) {
        std::atomic_ref<char>(byte).fetch_add(0, std::memory_order_relaxed);
    };
    for (std::size_t at = 0; at < size; at += info.dwPageSize)
        touch(data[at]);
    if (size > 0)
        touch(data[size - 1]);
}
