// The block as the system's clipboard takes it. Code page 437 control bytes become their
// screen glyphs, as the user saw them: pasted back, each turns into its byte again, and no
// escape byte reaches another program's clipboard.
#include "framework/core/clipboard_text.h"

#include "framework/core/code_page_437.h"

std::string ClipboardText(std::string_view block, TTextEncoding encoding) {
    std::string out;
    out.reserve(block.size() + (encoding == TTextEncoding::Cp437 ? block.size() / 4 : 0));
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char c = block[i];
        if (c == '\r' && i + 1 < block.size() && block[i + 1] == '\n')
            continue;
        if (encoding == TTextEncoding::Utf8 || c == '\n' || c == '\t')
            out.push_back(c);
        else
            cp437::AppendUtf8(out, cp437::Glyphs[static_cast<unsigned char>(c)]);
    }
    return out;
}
