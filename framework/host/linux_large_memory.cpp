// Large memory on Linux: an anonymous mapping asked for huge pages. A fresh 100 MB then faults
// in 50 pieces instead of 25000, which is most of the time a load takes. In a virtual machine
// whose host takes back freed memory, each of those first touches can cost a fault in the host
// too; small pages would make every load slower than the fast ones, and populating the mapping
// ahead pays the same faults earlier.
#include "framework/host/large_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <new>

char* AllocateLargeMemory(std::size_t size) {
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(data, size, MADV_HUGEPAGE);
#endif
    return static_cast<char*>(data);
}

void ReleaseLargeMemory(char* data, std::size_t size) {
    munmap(data, size);
}

void PrepareMemory(char* data, std::size_t size) {
    if (size == 0)
        return;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t start = (from + page - 1) / page * page;
    const std::uintptr_t end = (from + size) / page * page;
    // A write that keeps the byte: the page is taken for writing at once, with what it holds.
    auto touch = [](char& byte) {
        std::atomic_ref<char>(byte).fetch_add(0, std::memory_order_relaxed);
    };
    // The partial pages at both ends.
    touch(data[0]);
    touch(data[size - 1]);
#ifdef MADV_POPULATE_WRITE
    // All the whole pages in one call, which costs less than a fault each.
    if (end > start &&
        madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) == 0)
        return;
#endif
    for (std::uintptr_t at = start; at < end; at += page)
        touch(data[at - from]);
}
