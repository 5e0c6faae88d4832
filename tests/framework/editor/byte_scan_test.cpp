// byte_scan: the counts of a byte agree with a plain count at every length and start, so the
// wide steps, the last partial one and the short texts all meet at their seams.
#include "framework/editor/core/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

TEST(ByteScan, CountAgreesWithAPlainCountAtEveryLengthAndStart) {
    std::mt19937 rng(7);
    std::string bytes(700, '\0');
    for (char& b : bytes)
        b = "\n\nab\x8A\xFF"[rng() % 6];
    for (std::size_t start = 0; start < 4; ++start) {
        for (std::size_t n = 0; n + start <= bytes.size(); n += n < 140 ? 1 : 37) {
            const char* p = bytes.data() + start;
            ASSERT_EQ(byte_scan::Count(p, n, '\n'),
                      static_cast<std::size_t>(std::count(p, p + n, '\n')))
                << "start " << start << " length " << n;
        }
    }
}
