// Byte scans: the run of printable ASCII ends at the first other byte wherever it lies in the
// blocks the scan takes at once, and at the end of the bytes; the counts of a byte agree with a
// plain count at every length and start, where the wide steps, the last partial one and the
// short texts meet; a pair of bytes is found where a plain search finds it.
#include "framework/editor/core/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

TEST(ByteScan, PrintableAsciiEndsAtTheFirstOtherByte) {
    // The bytes just outside the range, and one of each kind beyond it.
    const char stops[] = {'\x1F', '\x7F', '\x80', '\xFF', '\0', '\t', '\n', '\xC3'};
    for (std::size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 50}) {
        const std::string plain(size, 'a');
        EXPECT_EQ(byte_scan::PrintableAsciiLength(plain.data(), size), size) << size;
        for (std::size_t at = 0; at < size; ++at) {
            for (char stop : stops) {
                std::string text = plain;
                text[at] = stop;
                EXPECT_EQ(byte_scan::PrintableAsciiLength(text.data(), size), at)
                    << "size " << size << " at " << at << " byte " << int(stop);
            }
        }
    }
    const std::string edges = " ~";  // the first and the last printable byte
    EXPECT_EQ(byte_scan::PrintableAsciiLength(edges.data(), edges.size()), 2U);
}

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

TEST(ByteScan, FindPairAgreesWithAPlainSearchAtEveryLengthAndGap) {
    std::mt19937 rng(11);
    std::string bytes(300, '\0');
    for (char& b : bytes)
        b = "abAB\xc3\x84"[rng() % 6];
    for (std::size_t gap : {1, 2, 15, 16, 17, 40}) {
        for (std::size_t n = 0; n + gap <= bytes.size(); n += n < 70 ? 1 : 23) {
            const char* p = bytes.data();
            std::size_t expected = n;
            for (std::size_t i = 0; i < n && expected == n; ++i) {
                if ((p[i] == 'a' || p[i] == 'A') && (p[i + gap] == '\xc3' || p[i + gap] == 'b'))
                    expected = i;
            }
            const char* found = byte_scan::FindPair(p, n, gap, 'a', 'A', '\xc3', 'b');
            ASSERT_EQ(found == nullptr ? n : static_cast<std::size_t>(found - p), expected)
                << "gap " << gap << " length " << n;
        }
    }
}
