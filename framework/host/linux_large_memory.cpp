// Large memory on Linux: an anonymous mapping asked for huge pages. A fresh 100 MB then faults
// in 50 pieces instead of 25000, which is most of the time a load takes. In a virtual machine
// whose host takes back freed memory, each of those first touches can cost a fault in the host
// too; small pages would make every load slower than the fast ones, and populating the mapping
// ahead pays the same faults earlier.
#include "framework/host/large_memory.h"

#include <sys/mman.h>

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
