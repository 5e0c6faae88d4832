// Conversion between the encodings of texts, character by character through Unicode.
#include "framework/editor/core/text_conversion.h"

#include "framework/core/code_page_437.h"
#include "framework/core/utf8.h"
#include "framework/editor/core/single_byte_encodings.h"

namespace {

// Carries text between encodings by turning each character into a Unicode code point and that into
// the target's bytes. The clipboard path runs the same conversion towards UTF-8, then takes the CR
// out of each CR LF. Output is appended to the caller's string, and a conversion that fails midway
// cuts it back to its old length.
bool IsControl(char32_t ch) {
    return ch < 0x20 || ch == 0x7F;
}

}  // namespace

bool ConvertText(std::string_view text, TTextEncoding from, TTextEncoding to, std::string& out,
                 char32_t& missing) {
    // Equal encodings copy the bytes unchecked, so even invalid UTF-8 passes; past this point a
    // UTF-8 source means a single-byte target.
    if (from == to) {
        out.append(text);
        return true;
    }
    const std::size_t start = out.size();
    out.reserve(start + text.size() + (to == TTextEncoding::Utf8 ? text.size() / 2 : 0));
    const auto& fromChars = single_byte::Chars(from);
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t ch = b;
        if (b >= 0x80)
            ch = from == TTextEncoding::Utf8 ? utf8::Decode(text, i, length) : fromChars[b];
        i += length;
        if (to == TTextEncoding::Utf8) {
            utf8::Append(out, ch);  // UTF-8 has every character of the single-byte encodings
            continue;
        }
        // Control codes bypass the table and keep their value, so LF stays 0x0A in each target.
        int byte = ch == utf8::Invalid ? -1
                   : IsControl(ch)     ? static_cast<int>(ch)
                                       : single_byte::ByteOf(to, ch);
        // Code page 437's glyphs of control codes stand for the codes, never for the glyphs.
        if (byte < 0 || (byte < 0x20 && !IsControl(ch))) {
            missing = ch == utf8::Invalid ? InvalidByteGlyph : ch;
            out.resize(start);
            return false;
        }
        out.push_back(static_cast<char>(byte));
    }
    return true;
}

std::string ClipboardText(std::string_view block, TTextEncoding encoding) {
    std::string utf8;
    char32_t missing = 0;
    ConvertText(block, encoding, TTextEncoding::Utf8, utf8, missing);  // UTF-8 has every character
    std::size_t kept = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A CR goes only when LF follows directly: "a\r\nb" shrinks from 4 bytes to 3, a lone or
        // final CR stays. kept never passes i, so no unread byte is overwritten.
        if (utf8[i] != '\r' || i + 1 == utf8.size() || utf8[i + 1] != '\n')
            utf8[kept++] = utf8[i];
    }
    utf8.resize(kept);
    return utf8;
}
