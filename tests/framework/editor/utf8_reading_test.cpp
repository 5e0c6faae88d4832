// Which texts are read as UTF-8: those that are UTF-8 but for a few bytes are, texts in the
// single-byte encodings are not; the count of bytes that are no UTF-8, whole and in pieces.
#include "framework/editor/core/utf8_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/utf8.h"

namespace {

TEST(Utf8Reading, MostlyUtf8TextsStayUtf8) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        bool Utf8;
        std::size_t Invalid;
    };
    const std::string german = "gültig: Größe, Straße\n";
    const TCase cases[] = {
        {"valid", german, true, 0},
        {"ASCII", "plain\n", true, 0},
        {"bad byte at the start", "\xff" + german, true, 1},
        {"bad byte in the middle", "gültig: Gr\xf6ße\n", true, 1},
        {"cut at the end", german + "\xe2\x82", true, 2},
        {"as many bad bytes as characters", "\x80\x81\x82\x83 äöüß", true, 4},
        {"more bad bytes than characters", "\x80\x81\x82\x83\x84 äöü", false, 5},
        {"one bad byte and no other character", "K\x94ln\n", false, 1},
        {"code page 437",
         "K\x94ln, Stra\xe1"
         "e \xc4\xc4\xc4\xb4 \x8e"
         "nderung\n",
         false, 5},
        {"ISO 8859-1",
         "K\xf6ln, Stra\xdf"
         "e, \xc4nderung, Gr\xfc\xdf"
         "e\n",
         false, 5},
        {"Windows-1252",
         "\x84Gr\xfc\xdf"
         "e\x93 \x80 5\n",
         false, 5},
        {"byte order mark", "\xef\xbb\xbf" + german, true, 0},
        {"CR LF", "gültig\r\nGröße\r\n", true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextBuffer text(c.Bytes);
        // Wherever the gap lies, a sequence cut by it included.
        for (std::size_t gap = 0; gap <= c.Bytes.size(); gap += 3) {
            text.Insert(TByteOffset(gap), "#");
            text.Delete(TByteOffset(gap), TByteCount(1));
            const TUtf8Reading reading = ReadUtf8(text);
            EXPECT_EQ(reading.Utf8, c.Utf8) << gap;
            // Every one in a UTF-8 text; in another the count may stop once it is decided.
            if (c.Utf8)
                EXPECT_EQ(reading.InvalidBytes, c.Invalid) << gap;
            else
                EXPECT_TRUE(reading.InvalidBytes > 0 && reading.InvalidBytes <= c.Invalid) << gap;
            EXPECT_EQ(IsAllUtf8(text), c.Invalid == 0) << gap;
        }
        utf8::Census byByte;  // and the census itself counts all of them
        for (char b : c.Bytes)
            byByte.Feed(&b, 1);
        byByte.Finish();
        EXPECT_EQ(byByte.InvalidBytes, c.Invalid) << "fed byte by byte";
    }
}

// Long texts are judged piece by piece, but only given up once what is still ahead could not
// change the answer: bad bytes at the start that many characters later outnumber stay UTF-8.
TEST(Utf8Reading, LongTextsAreJudgedOnTheWhole) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        bool Utf8;
    };
    const std::string umlauts = "Größe äöü\n";  // five characters of two bytes
    const std::string dos =
        "Gr\x94\xe1"
        "e \x84\x94\x81\n";
    auto times = [](const std::string& piece, std::size_t bytes) {
        std::string out;
        while (out.size() < bytes)
            out += piece;
        return out;
    };
    const TCase cases[] = {
        {"code page 437", times(dos, 3'000'000), false},
        {"bad bytes first, more characters later",
         times(dos, 1'500'000) + times(umlauts, 3'000'000), true},
        {"characters first, more bad bytes later",
         times(umlauts, 1'500'000) + times(dos, 3'000'000), false},
        {"UTF-8 with one bad byte", times(umlauts, 1'500'000) + "\xff" + times(umlauts, 1'500'000),
         true},
    };
    for (const TCase& c : cases) {
        const TTextBuffer text(c.Bytes);
        const TUtf8Reading reading = ReadUtf8(text);
        EXPECT_EQ(reading.Utf8, c.Utf8) << c.Name;
        utf8::Census all;
        all.Feed(c.Bytes.data(), c.Bytes.size());
        all.Finish();
        EXPECT_EQ(IsMostlyUtf8(all.MultiByte, all.InvalidBytes), c.Utf8) << c.Name << " (the rule)";
    }
}

}  // namespace
