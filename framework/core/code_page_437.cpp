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

}  // namespace

int ByteOf(char32_t ch) {
    if (ch < 0x80)
        return static_cast<int>(ch);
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
