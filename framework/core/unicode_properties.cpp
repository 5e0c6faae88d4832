// Character properties from utf8proc (Unicode 15). ASCII is answered without a call.
#include "framework/core/unicode_properties.h"

#include <utf8proc.h>

#include <array>

#include "framework/core/code_page_437.h"
#include "framework/core/east_asian_ambiguous.h"

namespace unicode {

namespace {

int LookUpWidth(char32_t ch) {
    const auto cp = static_cast<utf8proc_int32_t>(ch);
    const utf8proc_category_t category = utf8proc_category(cp);
    // Format characters take no cell inside a cluster; on their own their stand-in takes one.
    if (category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME ||
        category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_CF ||
        category == UTF8PROC_CATEGORY_ZL || category == UTF8PROC_CATEGORY_ZP) {
        return 0;
    }
    const int width = utf8proc_charwidth(cp);
    return width >= 2 ? 2 : 1;
}

bool IsVariationSelector(char32_t ch) {
    return (ch >= 0xFE00 && ch <= 0xFE0F) || (ch >= 0xE0100 && ch <= 0xE01EF);
}

TWidthDoubt LookUpDoubt(char32_t ch) {
    const auto cp = static_cast<utf8proc_int32_t>(ch);
    switch (utf8proc_category(cp)) {
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
            return TWidthDoubt::Invisible;
        case UTF8PROC_CATEGORY_CN:
        case UTF8PROC_CATEGORY_CS:
            return TWidthDoubt::NoCharacter;
        case UTF8PROC_CATEGORY_CO:
            return TWidthDoubt::Varies;
        default:
            break;
    }
    // Hangul fillers show nothing and are counted as nothing by some terminals.
    if (IsVariationSelector(ch) || ch == 0x115F || ch == 0x3164 || ch == 0xFFA0)
        return TWidthDoubt::Invisible;
    // The PC's own characters (frames, arrows, card suits, umlauts) are one cell wherever KE
    // can be shown at all.
    if (cp437::ByteOf(ch) >= 0)
        return TWidthDoubt::None;
    const int boundClass = utf8proc_get_property(cp)->boundclass;
    if (boundClass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC ||
        boundClass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR || (ch >= 0x1F3FB && ch <= 0x1F3FF))
        return TWidthDoubt::Varies;
    if (IsEastAsianAmbiguous(ch))
        return TWidthDoubt::Varies;
    return TWidthDoubt::None;
}

bool IsInvisible(char32_t ch) {
    return ch >= 0xAD && WidthDoubt(ch) == TWidthDoubt::Invisible;
}

// Kept in the state beside utf8proc's own: the run so far is an emoji sequence.
constexpr std::int32_t InEmoji = 1 << 24;

}  // namespace

TWidthDoubt WidthDoubt(char32_t ch) {
    if (ch < 0xA0)
        return TWidthDoubt::None;
    if (ch > 0xFFFF)
        return ch > 0x10FFFF ? TWidthDoubt::None : LookUpDoubt(ch);
    static std::array<std::int8_t, 0x10000> known = [] {
        std::array<std::int8_t, 0x10000> unknown;
        unknown.fill(-1);
        return unknown;
    }();
    std::int8_t& doubt = known[ch];
    if (doubt < 0)
        doubt = static_cast<std::int8_t>(LookUpDoubt(ch));
    return static_cast<TWidthDoubt>(doubt);
}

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

bool StartsEmoji(char32_t ch) {
    if ((ch >= '0' && ch <= '9') || ch == '#' || ch == '*')
        return true;  // keycaps
    if (ch < 0xA9)
        return false;
    const int boundClass = utf8proc_get_property(static_cast<utf8proc_int32_t>(ch))->boundclass;
    return boundClass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC ||
           boundClass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
}

bool IsClusterBreak(char32_t prev, char32_t next, std::int32_t& state) {
    if (prev < 0x300 && next < 0x300 && !(prev == '\r' && next == '\n')) {
        state = 0;
        return true;
    }
    bool emoji = (state & InEmoji) != 0 || StartsEmoji(prev);
    std::int32_t rules = state & ~InEmoji;
    bool breaks = utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(prev),
                                                   static_cast<utf8proc_int32_t>(next), &rules);
    // A skin tone after anything but an emoji is a swatch of its own.
    const bool modifier = next >= 0x1F3FB && next <= 0x1F3FF;
    if (!breaks && !emoji && (IsInvisible(prev) || IsInvisible(next) || modifier)) {
        breaks = true;
        rules = 0;
    }
    state = rules | (breaks || !emoji ? 0 : InEmoji);
    return breaks;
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
