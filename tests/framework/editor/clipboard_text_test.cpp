// A copied block as the system's clipboard gets it, from either kind of text.
#include <gtest/gtest.h>

#include "framework/editor/core/text_conversion.h"

// Runs ClipboardText over a table of blocks, each with its encoding, and compares the result with
// the UTF-8 text expected.
TEST(ClipboardText, Utf8WithLfLineEndsFromEitherEncoding) {
    struct TCase {
        const char* Name;
        std::string_view Block;
        TTextEncoding Encoding;
        std::string_view Text;
    };
    // Only a CR directly before an LF is dropped, so "a\r\nb" becomes "a\nb" while the CR in
    // "x\ry" stays. The umlaut literal is split after \xE1 because the following e would be read
    // as one more hex digit.
    const TCase cases[] = {
        {"ASCII", "plain text", TTextEncoding::Cp437, "plain text"},
        {"CR LF and LF", "a\r\nb\nc\r\n", TTextEncoding::Cp437, "a\nb\nc\n"},
        {"umlauts and box lines",
         "Gr\x94\xE1"
         "e \xC9\xCD\xBB",
         TTextEncoding::Cp437, "Größe ╔═╗"},
        {"control codes keep their byte, as between windows", "\tx\ry\x1B\r", TTextEncoding::Cp437,
         "\tx\ry\x1B\r"},
        {"UTF-8 as it is", "Köln €\r\n日本 😀", TTextEncoding::Utf8, "Köln €\n日本 😀"},
        {"a CR LF split from its LF at the end", "a\r", TTextEncoding::Utf8, "a\r"},
        {"empty", "", TTextEncoding::Cp437, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ClipboardText(c.Block, c.Encoding), c.Text) << c.Name;
}
