// Conversion between code page 437 and UTF-8 text.
#include "framework/editor/core/text_conversion.h"

#include "framework/core/code_page_437.h"
#include "framework/core/utf8.h"

namespace {

// Text is converted one character at a time and appended to the caller's string, and a failed
// conversion cuts that string back to its former length. Control codes bypass the glyph table in
// both directions, so line ends and tabs survive a round trip. The clipboard path converts to
// UTF-8 first and then drops each CR that precedes an LF.
bool IsControl(char32_t ch) {
    return ch < 0x20 || ch == 0x7F;
}

}  // namespace

bool ConvertText(std::string_view text, TTextEncoding from, TTextEncoding to, std::string& out,
                 char32_t& missing) {
    // Nothing is validated here: malformed UTF-8 passes through unchanged when both encodings are
    // UTF-8.
    if (from == to) {
        out.append(text);
        return true;
    }
    const std::size_t start = out.size();
    if (from == TTextEncoding::Cp437) {
        out.reserve(start + text.size() + text.size() / 2);
        for (char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80)
                out.push_back(c);
            else
                utf8::Append(out, cp437::Glyphs[b]);
        }
        return true;
    }
    out.reserve(start + text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t ch = utf8::Decode(text, i, length);
        const int byte = ch == utf8::Invalid ? -1
                         : IsControl(ch)     ? static_cast<int>(ch)
                                             : cp437::ByteOf(ch);
        // A glyph whose byte is below 0x20 counts as missing, since that byte would read back as a
        // control code.
        if (byte < 0 || (byte < 0x20 && !IsControl(ch))) {
            missing = ch == utf8::Invalid ? U'\uFFFD' : ch;
            out.resize(start);
            return false;
        }
        out.push_back(static_cast<char>(byte));
        i += length;
    }
    return true;
}

std::string ClipboardText(std::string_view block, TTextEncoding encoding) {
    std::string utf8;
    char32_t missing = 0;
    ConvertText(block, encoding, TTextEncoding::Utf8, utf8, missing);  // UTF-8 has every character
    std::size_t kept = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A lone CR stays, even as the last byte: "a\r\nb\r" becomes "a\nb\r". Compacting in place
        // works because kept never passes i.
        if (utf8[i] != '\r' || i + 1 == utf8.size() || utf8[i + 1] != '\n')
            utf8[kept++] = utf8[i];
    }
    utf8.resize(kept);
    return utf8;
}
