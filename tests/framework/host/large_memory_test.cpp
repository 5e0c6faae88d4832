// PrepareMemory: the pages come in at once and keep what they hold.
#include "framework/host/large_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace {

// Checks PrepareMemory on a fresh anonymous mapping, where mincore tells which pages are resident
// before and after the call, and on a heap range filled with a pattern that must survive it. Sizes
// are built from the system's page size because mincore reports one status byte per page.
std::size_t PageSize() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(PrepareMemory, FreshPagesAreInMemoryAfterwardsAndStillZero) {
    const std::size_t size = 5 * PageSize();
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* data = static_cast<char*>(mapped);
    std::vector<unsigned char> resident(5);
    ASSERT_EQ(mincore(mapped, size, resident.data()), 0);
    // Only the lowest bit of a status byte tells residency. Without this check, pages already
    // present would let the test pass for nothing.
    ASSERT_EQ(resident[2] & 1, 0) << "untouched before";

    PrepareMemory(data, size);
    ASSERT_EQ(mincore(mapped, size, resident.data()), 0);
    for (std::size_t page = 0; page < resident.size(); ++page)
        EXPECT_EQ(resident[page] & 1, 1) << "page " << page;
    for (std::size_t i = 0; i < size; i += 997)
        EXPECT_EQ(data[i], 0) << i;
    munmap(mapped, size);
}

TEST(PrepareMemory, KeepsWhatTheBytesHold) {
    // Neither end on a page boundary, and a single byte.
    for (const std::size_t size : {3 * PageSize() + 101, std::size_t{1}}) {
        // The 64 spare bytes make room for the 17-byte shift, which puts the start at an odd
        // address.
        std::vector<char> memory(size + 64);
        char* data = memory.data() + 17;
        for (std::size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>(i * 7 + 3);
        PrepareMemory(data, size);
        for (std::size_t i = 0; i < size; ++i)
            ASSERT_EQ(data[i], static_cast<char>(i * 7 + 3)) << "size " << size << " at " << i;
    }
}

}  // namespace
