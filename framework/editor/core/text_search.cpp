// Search over the two halves of the gap buffer: each half is searched in place, and a match
// that straddles the gap is looked for in a small copy of the bytes on both sides of it.
// The search scans for the pattern's two rarest bytes at once, at their distance in the
// pattern (both cases of each when folding), and compares the rest where both are found: as fast
// for a word with umlauts as for one of ASCII. Each single-byte encoding folds through its own
// table; in UTF-8 texts ASCII folds byte by byte, and a Latin letter's second byte folds when it
// follows the lead byte they share.
#include "framework/editor/core/text_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "framework/editor/core/byte_scan.h"
#include "framework/editor/core/single_byte_encodings.h"
#include "framework/editor/core/text_metrics.h"

namespace {

using TFold = std::array<unsigned char, 256>;

constexpr TFold FoldTable = [] {
    TFold table{};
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

constexpr TFold AsciiFoldTable = [] {
    TFold table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = static_cast<unsigned char>(c + 32);
    return table;
}();

// The small letter of the capitals the ISO 8859 and Windows-1252 texts have, or ch.
char32_t LowerLatin(char32_t ch) {
    if ((ch >= U'A' && ch <= U'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7))
        return ch + 0x20;
    switch (ch) {
        case U'Š':
        case U'Ž':
        case U'Œ':
            return ch + 1;
        case U'Ÿ':
            return U'ÿ';
        default:
            return ch;
    }
}

TFold MakeFoldTable(TTextEncoding encoding) {
    TFold table{};
    const auto& chars = single_byte::Chars(encoding);
    for (std::size_t b = 0; b < 256; ++b) {
        const int lower = single_byte::ByteOf(encoding, LowerLatin(chars[b]));
        table[b] = static_cast<unsigned char>(lower < 0 ? b : static_cast<std::size_t>(lower));
    }
    return table;
}

// The other case of each folded byte, or the byte itself.
TFold OtherCaseOf(const TFold& fold) {
    TFold table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (int c = 0; c < 256; ++c) {
        if (fold[c] != c)
            table[fold[c]] = static_cast<unsigned char>(c);
    }
    return table;
}

struct TFolding {
    explicit TFolding(const TFold& fold) : Fold(fold), Other(OtherCaseOf(fold)) {}
    TFold Fold;
    TFold Other;
};

// How a text's bytes fold; UTF-8 texts fold ASCII by the table.
const TFolding& FoldingOf(TTextEncoding encoding) {
    static const TFolding cp437(FoldTable);
    static const TFolding ascii(AsciiFoldTable);
    static const TFolding latin1(MakeFoldTable(TTextEncoding::Latin1));
    static const TFolding latin9(MakeFoldTable(TTextEncoding::Latin9));
    static const TFolding cp1252(MakeFoldTable(TTextEncoding::Cp1252));
    switch (encoding) {
        case TTextEncoding::Utf8:
            return ascii;
        case TTextEncoding::Latin1:
            return latin1;
        case TTextEncoding::Latin9:
            return latin9;
        case TTextEncoding::Cp1252:
            return cp1252;
        case TTextEncoding::Cp437:
            break;
    }
    return cp437;
}

// The letters of ISO 8859-1 are two bytes in UTF-8, 0xC3 and a second byte whose capitals are
// 0x80..0x9E (but 0x97, ×) and small letters 0x20 above.
constexpr unsigned char Utf8LatinLead = 0xC3;

bool IsUpperLatinTail(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9E && byte != 0x97;
}
bool IsLowerLatinTail(unsigned char byte) {
    return byte >= 0xA0 && byte <= 0xBE && byte != 0xB7;
}

// The byte at p[i] folded; a letter's second byte needs the byte before it.
unsigned char FoldUtf8(const char* p, std::size_t i) {
    const auto byte = static_cast<unsigned char>(p[i]);
    if (byte < 0x80)
        return AsciiFoldTable[byte];
    if (i > 0 && static_cast<unsigned char>(p[i - 1]) == Utf8LatinLead && IsUpperLatinTail(byte))
        return static_cast<unsigned char>(byte + 0x20);
    return byte;
}

// How common a folded byte is in ordinary text, higher is more common; the search anchors on
// the two rarest bytes of the pattern so that few candidates need a full comparison.
int Commonness(unsigned char folded, bool utf8) {
    if (utf8 && folded >= 0x80) {
        // The lead of European letters is common in German text, continuation bytes and the
        // leads of East Asian scripts more so.
        if (folded == Utf8LatinLead)
            return 60;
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
    Matcher(std::string_view pattern, bool fold, TTextEncoding encoding)
        : Pattern(pattern),
          Fold(fold),
          Utf8(encoding == TTextEncoding::Utf8),
          Table(FoldingOf(encoding).Fold),
          Other(FoldingOf(encoding).Other) {
        Folded.resize(pattern.size());
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const auto byte = static_cast<unsigned char>(pattern[i]);
            Folded[i] = static_cast<char>(!Fold  ? byte
                                          : Utf8 ? FoldUtf8(pattern.data(), i)
                                                 : Table[byte]);
        }
        // The two rarest bytes, the first wherever it is, the second apart from it.
        auto rarity = [&](std::size_t i) {
            return Commonness(static_cast<unsigned char>(Folded[i]), Utf8);
        };
        std::size_t first = 0;
        for (std::size_t i = 1; i < pattern.size(); ++i) {
            if (rarity(i) < rarity(first))
                first = i;
        }
        std::size_t second = first == 0 ? pattern.size() - 1 : 0;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (i != first && rarity(i) < rarity(second))
                second = i;
        }
        AnchorAt = std::min(first, second);
        Gap = std::max(first, second) - AnchorAt;
        Anchor1 = Cases(AnchorAt);
        Anchor2 = Cases(AnchorAt + Gap);
    }

    // Offset of the first match inside [p, p + n), or npos.
    std::size_t In(const char* p, std::size_t n) const {
        const std::size_t m = Pattern.size();
        if (n < m)
            return std::string_view::npos;
        // Anchor bytes can only be at [AnchorAt, n - m + AnchorAt].
        const char* scan = p + AnchorAt;
        const char* last = p + (n - m) + AnchorAt;
        while (scan <= last) {
            const auto span = static_cast<std::size_t>(last - scan) + 1;
            const char* hit =
                m == 1 ? byte_scan::FindEither(scan, span, Anchor1.first, Anchor1.second)
                       : byte_scan::FindPair(scan, span, Gap, Anchor1.first, Anchor1.second,
                                             Anchor2.first, Anchor2.second);
            if (hit == nullptr)
                break;
            const char* start = hit - AnchorAt;
            if (Equal(start))
                return static_cast<std::size_t>(start - p);
            scan = hit + 1;
        }
        return std::string_view::npos;
    }

    std::size_t Size() const { return Pattern.size(); }

  private:
    // The bytes the text may hold where the pattern has its byte at i.
    std::pair<char, char> Cases(std::size_t i) const {
        const auto byte = static_cast<unsigned char>(Folded[i]);
        if (!Fold)
            return {Folded[i], Folded[i]};
        if (!Utf8 || byte < 0x80)
            return {Folded[i], static_cast<char>(Other[byte])};
        if (IsLowerLatinTail(byte) && i > 0 &&
            static_cast<unsigned char>(Folded[i - 1]) == Utf8LatinLead)
            return {Folded[i], static_cast<char>(byte - 0x20)};
        return {Folded[i], Folded[i]};
    }

    bool Equal(const char* start) const {
        if (!Fold)
            return std::memcmp(start, Pattern.data(), Pattern.size()) == 0;
        if (Utf8) {
            // The first byte of a pattern never continues a character, so start[-1] is not needed.
            for (std::size_t i = 0; i < Folded.size(); ++i) {
                if (FoldUtf8(start, i) != static_cast<unsigned char>(Folded[i]))
                    return false;
            }
            return true;
        }
        for (std::size_t i = 0; i < Folded.size(); ++i) {
            if (Table[static_cast<unsigned char>(start[i])] !=
                static_cast<unsigned char>(Folded[i])) {
                return false;
            }
        }
        return true;
    }

    std::string_view Pattern;
    bool Fold;
    bool Utf8;
    const TFold& Table;
    const TFold& Other;
    std::string Folded;
    std::size_t AnchorAt = 0;
    std::size_t Gap = 0;
    std::pair<char, char> Anchor1;
    std::pair<char, char> Anchor2;
};

// The first match lying wholly in [fromPos, endPos).
TTextBuffer::Pos FindAny(const TTextBuffer& text, const Matcher& matcher, TTextBuffer::Pos fromPos,
                         TTextBuffer::Pos endPos) {
    // The halves are plain memory: offsets into them are counted as plain numbers here.
    std::size_t from = fromPos.Bytes();
    const std::size_t end = endPos.Bytes();
    constexpr std::size_t none = std::string_view::npos;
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
        if (at != none)
            return TTextBuffer::Pos(from + at);
        if (m > 1 && !back.empty()) {
            // Starts in the last m - 1 bytes before the gap, ends after it.
            std::size_t tail = std::min(m - 1, front.size() - from);
            std::string joined(front.substr(front.size() - tail));
            joined.append(back.substr(0, m - 1));
            at = matcher.In(joined.data(), joined.size());
            if (at != none)
                return TTextBuffer::Pos(front.size() - tail + at);
        }
        from = front.size();
    }
    std::size_t skip = from - front.size();
    if (skip >= back.size())
        return TTextBuffer::NotFound;
    std::size_t at = matcher.In(back.data() + skip, back.size() - skip);
    return at == none ? TTextBuffer::NotFound : TTextBuffer::Pos(from + at);
}

bool IsWholeWord(const TTextBuffer& text, TTextBuffer::Pos at, TByteCount length,
                 const TTextMetrics& metrics) {
    bool before = at == TTextBuffer::Pos() || !metrics.IsWordChar(text, metrics.PrevChar(text, at));
    bool after = at + length >= text.End() || !metrics.IsWordChar(text, at + length);
    return before && after;
}

}  // namespace

unsigned char FoldCase(unsigned char byte) {
    return FoldTable[byte];
}

TTextBuffer::Pos FindForward(const TTextBuffer& text, std::string_view pattern,
                             TTextBuffer::Pos from, std::uint32_t options, TTextEncoding encoding,
                             TTextBuffer::Pos before) {
    const TByteCount length(pattern.size());
    if (pattern.empty() || length > text.Size())
        return TTextBuffer::NotFound;
    const TTextMetrics metrics(encoding);
    const Matcher matcher(pattern, (options & efCaseSensitive) == 0, encoding);
    const TByteCount one(1);
    const TTextBuffer::Pos lastStart = std::min(text.End() - length, before - one);
    const TTextBuffer::Pos end = before == TTextBuffer::NotFound ? text.End() : lastStart + length;
    while (from <= lastStart && before != TTextBuffer::Pos()) {
        TTextBuffer::Pos at = FindAny(text, matcher, from, end);
        if (at == TTextBuffer::NotFound)
            return at;
        if ((options & efWholeWordsOnly) == 0 || IsWholeWord(text, at, length, metrics))
            return at;
        from = at + one;
    }
    return TTextBuffer::NotFound;
}
