// Byte scans: the run of printable ASCII ends at the first other byte wherever it lies in the
// blocks the scan takes at once, and at the end of the bytes.
#include "framework/editor/core/byte_scan.h"

#include <gtest/gtest.h>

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
