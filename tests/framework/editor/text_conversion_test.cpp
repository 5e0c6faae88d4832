// Converting between the encodings of texts, against the C library's iconv as an independent
// model: every byte of each single-byte encoding to UTF-8 and back, a German text to each of them
// and back, and the characters an encoding lacks refused by both.
#include "framework/editor/core/text_conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "framework/core/utf8.h"
#include "framework/editor/core/single_byte_encodings.h"
#include "tests/framework/iconv_oracle.h"

namespace {

struct TCharset {
    TTextEncoding Encoding;
    const char* IconvName;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in TCharset's namespace.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const TCharset& charset, std::ostream* out) {
    *out << charset.IconvName;
}

class TextConversion : public testing::TestWithParam<TCharset> {
  protected:
    // A skip in SetUp keeps the test body from running, so a platform whose iconv lacks the name
    // reports a skip, not a failure.
    void SetUp() override {
        if (!IconvKnows(GetParam().IconvName))
            GTEST_SKIP() << "iconv has no " << GetParam().IconvName;
    }
};

TEST_P(TextConversion, EveryByteToUtf8AndBackAsIconvHasIt) {
    const TTextEncoding encoding = GetParam().Encoding;
    // An int, because an unsigned char would wrap at 255 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::optional<std::string> expected = Iconv(GetParam().IconvName, "UTF-8", byte);
        if (!expected)
            continue;  // a byte iconv leaves undefined (Windows-1252's five)
        // Declared anew for each byte, since ConvertText appends to its output.
        std::string utf8;
        char32_t missing = 0;
        ASSERT_TRUE(ConvertText(byte, encoding, TTextEncoding::Utf8, utf8, missing));
        EXPECT_EQ(utf8, *expected) << "byte " << b;
        std::string back;
        EXPECT_TRUE(ConvertText(utf8, TTextEncoding::Utf8, encoding, back, missing));
        EXPECT_EQ(back, byte) << "byte " << b;
    }
}

// No expected results are listed: iconv decides for each encoding whether a text converts. The
// euro text, for instance, is refused by Latin-1 and taken by Latin-9.
TEST_P(TextConversion, TextsConvertAndRefuseAsIconvDoes) {
    const TTextEncoding encoding = GetParam().Encoding;
    const std::string texts[] = {
        "Größe, Straße, Änderung: äöü ÄÖÜ ß\r\n\tEnde\n",
        "café £5 ±1 ½ µ ¿qué?",
        "Preis: 5 €",
        "„Anführung“ – Gedankenstrich … ‰",
        "Œuvre Šibenik Žilina Ÿ",
        "─┤ ░▒▓ α≤π ∞",
        "中文",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::optional<std::string> expected = Iconv("UTF-8", GetParam().IconvName, text);
        // The filled output shows both rules: a successful conversion appends after "kept", and a
        // refused one leaves it untouched, without a partial result.
        std::string converted = "kept";
        char32_t missing = 0;
        const bool ok = ConvertText(text, TTextEncoding::Utf8, encoding, converted, missing);
        EXPECT_EQ(ok, expected.has_value());
        if (!ok) {
            EXPECT_EQ(converted, "kept") << "refused whole";
            // The reported character is turned back into UTF-8 and given to iconv by itself. If
            // iconv can convert it, the wrong character was named.
            std::string one;
            utf8::Append(one, missing);
            EXPECT_FALSE(Iconv("UTF-8", GetParam().IconvName, one)) << "names a lacking one";
            continue;
        }
        EXPECT_EQ(converted, "kept" + *expected);
        // Read back (the same bytes reinterpreted as UTF-8 would be others): the text again.
        std::string back;
        // Starts from iconv's bytes, as converted still carries the "kept" prefix.
        EXPECT_TRUE(ConvertText(*expected, encoding, TTextEncoding::Utf8, back, missing));
        EXPECT_EQ(back, text);
    }
}

INSTANTIATE_TEST_SUITE_P(Charsets, TextConversion,
                         testing::Values(TCharset{TTextEncoding::Cp437, "IBM437"},
                                         TCharset{TTextEncoding::Latin1, "ISO-8859-1"},
                                         TCharset{TTextEncoding::Latin9, "ISO-8859-15"},
                                         TCharset{TTextEncoding::Cp1252, "CP1252"}),
                         [](const testing::TestParamInfo<TCharset>& info) {
                             // GoogleTest allows only letters, digits and underscores in parameter
                             // names, so the hyphens must go.
                             std::string name(EncodingName(info.param.Encoding));
                             std::erase(name, '-');
                             return name;
                         });

TEST(TextConversion, BytesThatAreNoUtf8AreNamedAsTheInvalidByteGlyph) {
    std::string out;
    char32_t missing = 0;
    EXPECT_FALSE(
        ConvertText("G\xfcltig", TTextEncoding::Utf8, TTextEncoding::Latin1, out, missing));
    // A stray byte has no code point to report, so the glyph that stands for such bytes is given
    // instead.
    EXPECT_EQ(missing, InvalidByteGlyph);
    // With the same encoding on both sides nothing is refused. As out is not cleared in between,
    // the exact match below also shows that the refused call wrote nothing.
    EXPECT_TRUE(ConvertText("G\xfcltig", TTextEncoding::Utf8, TTextEncoding::Utf8, out, missing));
    EXPECT_EQ(out, "G\xfcltig") << "kept byte for byte in its own encoding";
}

}  // namespace
