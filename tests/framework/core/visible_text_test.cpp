// What a name looks like on the way to a terminal: control characters as \xNN, whether bytes
// (C0, DEL, lone C1 bytes) or C1 characters in UTF-8, and bidi controls likewise; other UTF-8
// and broken bytes as they should be.
#include "framework/core/visible_text.h"

#include <gtest/gtest.h>

TEST(VisibleText, ShowsControlCharactersAndKeepsTheRest) {
    struct TCase {
        std::string_view In;
        std::string_view Out;
    };
    const TCase cases[] = {
        {"brief.txt", "brief.txt"},
        {"Größe €.txt", "Größe €.txt"},
        {"a\x1b]0;t\x07z", "a\\x1B]0;t\\x07z"},
        {"a\nke: b", "a\\x0Ake: b"},
        {"\x7f\t", "\\x7F\\x09"},
        {"\x9b"
         "2J",
         "\\x9B2J"},  // an 8-bit CSI byte
        {"\xc2\x9b"
         "2J",
         "\\xC2\\x9B2J"},                                     // CSI as a UTF-8 character
        {"\xc3", "\\xC3"},                                    // cut short
        {"\xc0\xaf", "\\xC0\\xAF"},                           // over-long
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                  // a surrogate
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},             // four bytes
        {"bidi\u202Etxt.exe", "bidi\\xE2\\x80\\xAEtxt.exe"},  // right-to-left override
        {"\u2066a\u2069\u200E\u200F\u061C",
         "\\xE2\\x81\\xA6a\\xE2\\x81\\xA9\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xD8\\x9C"},
        {"\u2028\u200D", "\u2028\u200D"},  // other format characters
    };
    for (const TCase& c : cases)
        EXPECT_EQ(VisibleText(c.In), c.Out) << c.Out;
}
