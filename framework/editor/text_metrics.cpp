// TextMetrics: each question handed to the metrics of the text's encoding.
#include "framework/editor/text_metrics.h"

#include "framework/core/code_page_437.h"
#include "framework/core/unicode_properties.h"
#include "framework/core/utf8.h"
#include "framework/editor/cp437_text_metrics.h"
#include "framework/editor/utf8_text_metrics.h"

// Answers how to step through a text and measure it by handing each question to the UTF-8 or the
// code page 437 functions, chosen by Encoding on every call. These methods keep no state of their
// own, so a changed Encoding counts from the next call. Glyph, IsWordChar and Encode do part of
// the work here, mainly for byte text. Positions are byte offsets in both modes.
TextMetrics::Pos TextMetrics::NextChar(const TextBuffer& text, Pos pos) const {
    return Encoding == TextEncoding::Utf8 ? Utf8TextMetrics::NextChar(text, pos)
                                          : Cp437TextMetrics::NextChar(text, pos);
}

TextMetrics::Pos TextMetrics::PrevChar(const TextBuffer& text, Pos pos) const {
    return Encoding == TextEncoding::Utf8 ? Utf8TextMetrics::PrevChar(text, pos)
                                          : Cp437TextMetrics::PrevChar(text, pos);
}

std::size_t TextMetrics::CharWidth(const TextBuffer& text, Pos pos, std::size_t column) const {
    return Encoding == TextEncoding::Utf8 ? Utf8TextMetrics::CharWidth(text, pos, column)
                                          : Cp437TextMetrics::CharWidth(text, pos, column);
}

std::size_t TextMetrics::ColumnOf(const TextBuffer& text, Pos pos) const {
    return Encoding == TextEncoding::Utf8 ? Utf8TextMetrics::ColumnOf(text, pos)
                                          : Cp437TextMetrics::ColumnOf(text, pos);
}

TextMetrics::Pos TextMetrics::PositionOfColumn(const TextBuffer& text, Pos lineStart,
                                               std::size_t column) const {
    return Encoding == TextEncoding::Utf8
               ? Utf8TextMetrics::PositionOfColumn(text, lineStart, column)
               : Cp437TextMetrics::PositionOfColumn(text, lineStart, column);
}

TextGlyph TextMetrics::Glyph(const TextBuffer& text, Pos pos, Pos next) const {
    if (Encoding == TextEncoding::Utf8)
        return Utf8TextMetrics::Glyph(text, pos, next);
    const char byte = text.At(pos);
    TextGlyph glyph;
    // A tab draws as a blank. The cast matters where char is signed: byte 0xC4 would otherwise
    // index the table at -60.
    glyph.Char = byte == '\t' ? U' ' : cp437::Glyphs[static_cast<unsigned char>(byte)];
    return glyph;
}

bool TextMetrics::IsWordChar(const TextBuffer& text, Pos pos) const {
    if (pos >= text.Size())
        return false;
    const auto byte = static_cast<unsigned char>(text.At(pos));
    // Bytes below 0x80 mean the same in UTF-8, so only longer sequences need decoding.
    if (Encoding != TextEncoding::Utf8 || byte < 0x80)
        return IsWordByte(byte);
    // CodePointAt requires this argument; the length is not used here.
    std::size_t length = 1;
    return unicode::IsWordChar(Utf8TextMetrics::CodePointAt(text, pos, length));
}

bool TextMetrics::Encode(char32_t ch, std::string& out) const {
    if (Encoding == TextEncoding::Utf8) {
        // Surrogates and values past 0x10FFFF have no UTF-8 form; out stays untouched.
        if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
            return false;
        utf8::Append(out, ch);
        return true;
    }
    const int byte = cp437::ByteOf(ch);
    // Results under 0x20, negative ones included, are refused before out changes; only a tab
    // passes.
    if (byte < 0x20 && ch != '\t')
        return false;
    out.push_back(static_cast<char>(byte));
    return true;
}
