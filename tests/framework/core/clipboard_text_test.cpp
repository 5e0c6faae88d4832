// A copied block as the system's clipboard gets it, from either kind of text.
#include "framework/core/clipboard_text.h"

#include <gtest/gtest.h>

// Runs ClipboardText over a table of blocks and compares the UTF-8 result. CR LF becomes LF in
// both encodings, but a CR without LF turns into a glyph in code page 437 and stays a CR in UTF-8.
TEST(ClipboardText, UnicodeWithLfLineEndsFromEitherEncoding) {
    struct TCase {
        const char* Name;
        std::string_view Block;
        TTextEncoding Encoding;
        std::string_view Text;
    };
    // The explicit length 4 keeps the NUL, expected as a space; "\xE1" is split from "e", which
    // the escape would swallow.
    const TCase cases[] = {
        {"ASCII", "plain text", TTextEncoding::Cp437, "plain text"},
        {"CR LF and LF", "a\r\nb\nc\r\n", TTextEncoding::Cp437, "a\nb\nc\n"},
        {"umlauts and box lines",
         "Gr\x94\xE1"
         "e \xC9\xCD\xBB",
         TTextEncoding::Cp437, "Größe ╔═╗"},
        {"a tab stays, a lone CR is its glyph", "\tx\ry\r", TTextEncoding::Cp437, "\tx♪y♪"},
        {"control bytes and NUL as shown", std::string_view("\x01\x1B\x7F\x00", 4),
         TTextEncoding::Cp437, "☺←⌂ "},
        {"UTF-8 as it is", "Köln €\r\n日本", TTextEncoding::Utf8, "Köln €\n日本"},
        {"UTF-8 keeps a lone CR", "a\rb", TTextEncoding::Utf8, "a\rb"},
        {"empty", "", TTextEncoding::Cp437, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ClipboardText(c.Block, c.Encoding), c.Text) << c.Name;
}
