// Control characters shown as "\xNN"; bytes that are no valid UTF-8 likewise, since a terminal
// may read a lone 0x9B as CSI.
#include "framework/core/visible_text.h"

#include "framework/core/shown_glyph.h"

namespace {

// The length of the valid UTF-8 character at the start of `text`, or 0 (for controls too).
std::size_t Utf8Length(std::string_view text) {
    auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                         : lead >= 0xE0                ? 3
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                                                       : 0;
    if (length == 0 || text.size() < length)
        return 0;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return (code >= 0x80 && code <= 0x9F) || IsBidiControl(code) ? 0 : length;
}

// Hands `emit` the text piece by piece, each control character or invalid byte as its escape.
template <typename TEmit>
void ForEachVisiblePiece(std::string_view text, TEmit emit) {
    constexpr char Hex[] = "0123456789ABCDEF";
    while (!text.empty()) {
        auto byte = static_cast<unsigned char>(text[0]);
        std::size_t length = byte < 0x80 ? 1 : Utf8Length(text);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            const char escaped[] = {'\\', 'x', Hex[byte >> 4], Hex[byte & 0x0F]};
            if (!emit(std::string_view(escaped, sizeof escaped)))
                return;
            length = 1;
        } else if (!emit(text.substr(0, length))) {
            return;
        }
        text.remove_prefix(length);
    }
}

}  // namespace

std::string VisibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachVisiblePiece(text, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

std::size_t WriteVisibleText(std::string_view text, char* out, std::size_t capacity) noexcept {
    std::size_t used = 0;
    ForEachVisiblePiece(text, [&](std::string_view piece) {
        if (capacity - used < piece.size())
            return false;
        for (char c : piece)
            out[used++] = c;
        return true;
    });
    return used;
}
