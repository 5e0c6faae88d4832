// Character properties for builds without utf8proc (Windows): there every text is code page
// 437, whose characters are all one cell wide and stand alone.
#include "framework/core/unicode_properties.h"

namespace unicode {

TWidthDoubt WidthDoubt(char32_t) {
    return TWidthDoubt::None;
}

int Width(char32_t) {
    return 1;
}

bool IsClusterBreak(char32_t prev, char32_t next, std::int32_t& state) {
    state = 0;
    return !(prev == '\r' && next == '\n');
}

bool StartsEmoji(char32_t) {
    return false;
}

bool IsWordChar(char32_t ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
           ch == '_' || (ch >= 0xC0 && ch <= 0x24F && ch != 0xD7 && ch != 0xF7);
}

// The Latin and Greek letters code page 437 holds.
char32_t FoldCase(char32_t ch) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) ||
        (ch >= 0x391 && ch <= 0x3A9 && ch != 0x3A2))
        return ch + 0x20;
    return ch;
}

}  // namespace unicode
