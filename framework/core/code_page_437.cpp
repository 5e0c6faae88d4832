// Conversion of code page 437 bytes to UTF-8 for terminals and test output.
#include "framework/core/code_page_437.h"

#include <algorithm>
#include <utility>

#include "framework/core/utf8.h"

namespace cp437 {

namespace {

// The glyphs of the bytes 0x80-0xFF and of the control codes, by code point.
struct TByteIndex {
    std::array<std::pair<char32_t, std::uint8_t>, 256> Entries{};
    std::size_t Count = 0;
};

constexpr TByteIndex MakeIndex() {
    TByteIndex index;
    for (int b = 1; b < 256; ++b) {
        char32_t ch = Glyphs[static_cast<std::size_t>(b)];
        if (ch >= 0x80 && FromUnicode(ch) == b)
            index.Entries[index.Count++] = {ch, static_cast<std::uint8_t>(b)};
    }
    std::sort(index.Entries.begin(), index.Entries.begin() + static_cast<long>(index.Count));
    return index;
}

constexpr TByteIndex Index = MakeIndex();

// Frames, shades and blocks, the glyphs drawn most, at once: their bytes by code point from
// U+2500 on (-1: none).
constexpr char32_t BoxFirst = 0x2500;
constexpr std::size_t BoxCount = 0x100;

constexpr std::array<std::int16_t, BoxCount> MakeBoxBytes() {
    std::array<std::int16_t, BoxCount> bytes{};
    bytes.fill(-1);
    for (std::size_t i = 0; i < Index.Count; ++i) {
        const auto [ch, byte] = Index.Entries[i];
        if (ch >= BoxFirst && ch < BoxFirst + BoxCount)
            bytes[ch - BoxFirst] = byte;
    }
    return bytes;
}

constexpr std::array<std::int16_t, BoxCount> BoxBytes = MakeBoxBytes();

}  // namespace

int ByteOf(char32_t ch) {
    if (ch < 0x80)
        return static_cast<int>(ch);
    if (ch >= BoxFirst && ch < BoxFirst + BoxCount)
        return BoxBytes[ch - BoxFirst];
    auto end = Index.Entries.begin() + static_cast<long>(Index.Count);
    auto at =
        std::lower_bound(Index.Entries.begin(), end, std::pair<char32_t, std::uint8_t>{ch, 0});
    return at != end && at->first == ch ? at->second : -1;
}

void AppendUtf8(std::string& out, char32_t ch) {
    utf8::Append(out, ch);
}

std::string ToUtf8(std::string_view bytes, bool keepControls) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (keepControls && b < 0x20) {
            out.push_back(c);
        } else {
            AppendUtf8(out, Glyphs[b]);
        }
    }
    return out;
}

}  // namespace cp437
