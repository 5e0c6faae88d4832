// Search over the two halves of the gap buffer: each half is searched in place, and a match
// that straddles the gap is looked for in a small copy of the bytes on both sides of it.
// Case-sensitive search uses the C library's memmem; folded search scans for both cases of the
// pattern's rarest byte and compares the rest through the fold table. In UTF-8 texts only ASCII
// folds byte by byte; an umlaut's second byte folds when it follows the umlauts' lead byte.
#include "framework/editor/core/text_search.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/editor/core/byte_scan.h"
#include "framework/editor/core/text_metrics.h"

namespace {

constexpr std::array<unsigned char, 256> FoldTable = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = static_cast<unsigned char>(c + 32);
    // Code page 437 upper case to lower case: Ç ü..., É, Ä, Å, Æ, Ö, Ü, Ñ.
    constexpr std::pair<int, int> pairs[] = {{0x80, 0x87}, {0x90, 0x82}, {0x8E, 0x84},
                                             {0x8F, 0x86}, {0x92, 0x91}, {0x99, 0x94},
                                             {0x9A, 0x81}, {0xA5, 0xA4}};
    for (auto [upper, lower] : pairs)
        table[upper] = static_cast<unsigned char>(lower);
    return table;
}();

// The other case of a folded byte, or the byte itself.
constexpr std::array<unsigned char, 256> OtherCase = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (int c = 0; c < 256; ++c) {
        if (FoldTable[c] != c)
            table[FoldTable[c]] = static_cast<unsigned char>(c);
    }
    return table;
}();

constexpr unsigned char Utf8UmlautLead = 0xC3;

constexpr std::array<unsigned char, 256> Utf8FoldTable = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = static_cast<unsigned char>(c + 32);
    return table;
}();

// The second bytes of Ä Ö Ü after 0xC3, and of ä ö ü.
bool IsUpperUmlautTail(unsigned char byte) {
    return byte == 0x84 || byte == 0x96 || byte == 0x9C;
}
bool IsLowerUmlautTail(unsigned char byte) {
    return byte == 0xA4 || byte == 0xB6 || byte == 0xBC;
}

// The byte at p[i] folded; an umlaut's second byte needs the byte before it.
unsigned char FoldUtf8(const char* p, std::size_t i) {
    const auto byte = static_cast<unsigned char>(p[i]);
    if (byte < 0x80)
        return Utf8FoldTable[byte];
    if (i > 0 && static_cast<unsigned char>(p[i - 1]) == Utf8UmlautLead && IsUpperUmlautTail(byte))
        return static_cast<unsigned char>(byte + 0x20);
    return byte;
}

// How common a folded byte is in ordinary text, higher is more common; the search anchors on
// the rarest byte of the pattern so that few candidates need a full comparison.
int Commonness(unsigned char folded, bool utf8) {
    if (utf8 && folded >= 0x80) {
        // Umlauts are rare; continuation bytes and the leads of East Asian scripts are not.
        if (folded == Utf8UmlautLead)
            return 8;
        return folded < 0xC0 || folded >= 0xE0 ? 30 : 10;
    }
    constexpr std::string_view byFrequency = "enisratdhulcgmobwfkzpvjyxq";
    if (folded == ' ')
        return 100;
    if (folded == '\n' || folded == '\r')
        return 40;
    std::size_t rank = byFrequency.find(static_cast<char>(folded));
    if (rank != std::string_view::npos)
        return 90 - static_cast<int>(rank * 3);
    if (folded >= '0' && folded <= '9')
        return 15;
    if (folded < 0x80)
        return 12;
    return 5;
}

class Matcher {
  public:
    Matcher(std::string_view pattern, bool fold, bool utf8)
        : Pattern(pattern), Fold(fold), Utf8(utf8) {
        if (!Fold)
            return;
        Folded.resize(pattern.size());
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            Folded[i] = static_cast<char>(Utf8 ? FoldUtf8(pattern.data(), i)
                                               : FoldTable[static_cast<unsigned char>(pattern[i])]);
            if (Commonness(static_cast<unsigned char>(Folded[i]), Utf8) <
                Commonness(static_cast<unsigned char>(Folded[Anchor]), Utf8)) {
                Anchor = i;
            }
        }
        auto anchor = static_cast<unsigned char>(Folded[Anchor]);
        AnchorA = static_cast<char>(anchor);
        if (!Utf8)
            AnchorB = static_cast<char>(OtherCase[anchor]);
        else if (anchor < 0x80)
            AnchorB = static_cast<char>(OtherCase[anchor]);
        else if (IsLowerUmlautTail(anchor) && Anchor > 0 &&
                 static_cast<unsigned char>(Folded[Anchor - 1]) == Utf8UmlautLead)
            AnchorB = static_cast<char>(anchor - 0x20);
        else
            AnchorB = AnchorA;
    }

    // Offset of the first match inside [p, p + n), or NotFound.
    std::size_t In(const char* p, std::size_t n) const {
        const std::size_t m = Pattern.size();
        if (n < m)
            return TTextBuffer::NotFound;
        if (!Fold) {
            const char* at = byte_scan::FindSubstring(p, n, Pattern.data(), m);
            return at ? static_cast<std::size_t>(at - p) : TTextBuffer::NotFound;
        }
        // Anchor bytes can only be at [Anchor, n - m + Anchor].
        const char* scan = p + Anchor;
        const char* last = p + (n - m) + Anchor;
        while (scan <= last) {
            const char* hit = byte_scan::FindEither(scan, static_cast<std::size_t>(last - scan) + 1,
                                                    AnchorA, AnchorB);
            if (hit == nullptr)
                break;
            const char* start = hit - Anchor;
            if (Equal(start))
                return static_cast<std::size_t>(start - p);
            scan = hit + 1;
        }
        return TTextBuffer::NotFound;
    }

    std::size_t Size() const { return Pattern.size(); }

  private:
    bool Equal(const char* start) const {
        if (Utf8) {
            // The first byte of a pattern never continues a character, so start[-1] is not needed.
            for (std::size_t i = 0; i < Folded.size(); ++i) {
                if (FoldUtf8(start, i) != static_cast<unsigned char>(Folded[i]))
                    return false;
            }
            return true;
        }
        for (std::size_t i = 0; i < Folded.size(); ++i) {
            if (FoldTable[static_cast<unsigned char>(start[i])] !=
                static_cast<unsigned char>(Folded[i])) {
                return false;
            }
        }
        return true;
    }

    std::string_view Pattern;
    bool Fold;
    bool Utf8;
    std::string Folded;
    std::size_t Anchor = 0;
    char AnchorA = 0;
    char AnchorB = 0;
};

// The first match lying wholly in [from, end).
TTextBuffer::Pos FindAny(const TTextBuffer& text, const Matcher& matcher, TTextBuffer::Pos from,
                         TTextBuffer::Pos end) {
    const std::size_t m = matcher.Size();
    auto [front, back] = text.Halves();
    if (end < front.size()) {
        front = front.substr(0, end);
        back = {};
    } else {
        back = back.substr(0, end - front.size());
    }
    if (from < front.size()) {
        std::size_t at = matcher.In(front.data() + from, front.size() - from);
        if (at != TTextBuffer::NotFound)
            return from + at;
        if (m > 1 && !back.empty()) {
            // Starts in the last m - 1 bytes before the gap, ends after it.
            std::size_t tail = std::min(m - 1, front.size() - from);
            std::string joined(front.substr(front.size() - tail));
            joined.append(back.substr(0, m - 1));
            at = matcher.In(joined.data(), joined.size());
            if (at != TTextBuffer::NotFound)
                return front.size() - tail + at;
        }
        from = front.size();
    }
    std::size_t skip = from - front.size();
    if (skip >= back.size())
        return TTextBuffer::NotFound;
    std::size_t at = matcher.In(back.data() + skip, back.size() - skip);
    return at == TTextBuffer::NotFound ? at : from + at;
}

bool IsWholeWord(const TTextBuffer& text, TTextBuffer::Pos at, std::size_t length,
                 const TTextMetrics& metrics) {
    bool before = at == 0 || !metrics.IsWordChar(text, metrics.PrevChar(text, at));
    bool after = at + length >= text.Size() || !metrics.IsWordChar(text, at + length);
    return before && after;
}

}  // namespace

unsigned char FoldCase(unsigned char byte) {
    return FoldTable[byte];
}

TTextBuffer::Pos FindForward(const TTextBuffer& text, std::string_view pattern,
                             TTextBuffer::Pos from, std::uint32_t options, TTextEncoding encoding,
                             TTextBuffer::Pos before) {
    if (pattern.empty() || pattern.size() > text.Size())
        return TTextBuffer::NotFound;
    const bool utf8 = encoding == TTextEncoding::Utf8;
    const TTextMetrics metrics(encoding);
    const Matcher matcher(pattern, (options & efCaseSensitive) == 0, utf8);
    const TTextBuffer::Pos lastStart = std::min(text.Size() - pattern.size(), before - 1);
    const TTextBuffer::Pos end =
        before == TTextBuffer::NotFound ? text.Size() : lastStart + pattern.size();
    while (from <= lastStart && before != 0) {
        TTextBuffer::Pos at = FindAny(text, matcher, from, end);
        if (at == TTextBuffer::NotFound)
            return at;
        if ((options & efWholeWordsOnly) == 0 || IsWholeWord(text, at, pattern.size(), metrics))
            return at;
        from = at + 1;
    }
    return TTextBuffer::NotFound;
}
