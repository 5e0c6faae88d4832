// Character properties from utf8proc (Unicode 15). ASCII is answered without a call.
#include "framework/core/unicode_properties.h"

#include <utf8proc.h>

#include <array>

namespace unicode {

namespace {

int LookUpWidth(char32_t ch) {
    const auto cp = static_cast<utf8proc_int32_t>(ch);
    const utf8proc_category_t category = utf8proc_category(cp);
    if (category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME ||
        category == UTF8PROC_CATEGORY_MC || ch == 0x200B || ch == 0x200C || ch == 0x200D ||
        ch == 0xFEFF) {
        return 0;
    }
    const int width = utf8proc_charwidth(cp);
    return width >= 2 ? 2 : 1;
}

}  // namespace

int Width(char32_t ch) {
    if (ch < 0x300)
        return 1;
    if (ch > 0xFFFF)
        return LookUpWidth(ch);
    // The answers for the Basic Multilingual Plane are kept as they are first asked: a long line
    // of East Asian text asks for the same few thousand characters millions of times.
    static std::array<std::int8_t, 0x10000> known = [] {
        std::array<std::int8_t, 0x10000> unknown;
        unknown.fill(-1);
        return unknown;
    }();
    std::int8_t& width = known[ch];
    if (width < 0)
        width = static_cast<std::int8_t>(LookUpWidth(ch));
    return width;
}

bool IsClusterBreak(char32_t prev, char32_t next, std::int32_t& state) {
    if (prev < 0x300 && next < 0x300 && !(prev == '\r' && next == '\n')) {
        state = 0;
        return true;
    }
    return utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(prev),
                                            static_cast<utf8proc_int32_t>(next), &state);
}

bool IsWordChar(char32_t ch) {
    if (ch < 0x80)
        return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
               ch == '_';
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(ch))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_NL:
        case UTF8PROC_CATEGORY_NO:
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_MC:
            return true;
        default:
            return false;
    }
}

char32_t FoldCase(char32_t ch) {
    if (ch < 0x80)
        return ch >= 'A' && ch <= 'Z' ? ch + 0x20 : ch;
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(ch)));
}

}  // namespace unicode
