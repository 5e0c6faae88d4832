// Literals written in UTF-8 become code page 437 bytes; bytes become the screen's glyphs.
#include "framework/core/code_page_437.h"

#include <gtest/gtest.h>

TEST(CodePage437, LiteralsConvertToBytes) {
    EXPECT_EQ("Datei Ö~f~fnen"_cp, "Datei \x99~f~fnen");
    EXPECT_EQ("≡KE≡"_cp, "\xF0KE\xF0");
    EXPECT_EQ("~KE~ │"_cp, "~KE~ \xB3");
    EXPECT_EQ("äöüÄÖÜß"_cp, "\x84\x94\x81\x8E\x99\x9A\xE1");
    EXPECT_EQ("plain"_cp, "plain");
}

TEST(CodePage437, EveryHighByteRoundTripsThroughUnicode) {
    for (int b = 0x80; b < 0x100; ++b) {
        EXPECT_EQ(cp437::FromUnicode(cp437::Glyphs[static_cast<std::size_t>(b)]), b) << b;
    }
    EXPECT_EQ(cp437::ToUtf8("\xC9\xCD\xBB"), "╔═╗");
    EXPECT_EQ(cp437::FromUtf8("Größe"),
              "Gr\x94\xE1"
              "e");
    EXPECT_EQ(cp437::FromUtf8("€"), "?");
}

// The run-time lookup (a table for frames and blocks, a search for the rest) answers as the
// definition does, for the characters code page 437 has and those it lacks.
TEST(CodePage437, ByteOfAgreesWithFromUnicode) {
    for (char32_t ch = 0; ch < 0x2700; ++ch)
        ASSERT_EQ(cp437::ByteOf(ch), cp437::FromUnicode(ch)) << static_cast<unsigned>(ch);
    for (char32_t ch : {U'\uFFFD', U'\U0001F600', char32_t{0x10FFFF}})
        EXPECT_EQ(cp437::ByteOf(ch), -1) << static_cast<unsigned>(ch);
}

TEST(CodePage437, MalformedUtf8DecodesByteByByte) {
    std::string_view broken = "\xC3(\xE2\x82";
    std::size_t i = 0;
    EXPECT_EQ(cp437::DecodeUtf8(broken, i), 0xC3u);
    EXPECT_EQ(i, 1u);
    std::size_t j = 2;
    EXPECT_EQ(cp437::DecodeUtf8(broken, j), 0xE2u);
    EXPECT_EQ(j, 3u);
}
