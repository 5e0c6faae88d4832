// TTextMetrics: each question handed to the metrics of the text's encoding.
#include "framework/editor/core/text_metrics.h"

#include "framework/core/code_page_437.h"
#include "framework/core/unicode_properties.h"
#include "framework/core/utf8.h"
#include "framework/editor/core/cp437_text_metrics.h"
#include "framework/editor/core/single_byte_encodings.h"
#include "framework/editor/core/utf8_text_metrics.h"

// Answers questions about characters, columns, glyphs and word membership by branching on the one
// stored encoding. Stepping and measuring have just two paths: UTF-8 texts go to the
// grapheme-aware metrics, and the single-byte encodings share the code page 437 ones, since there
// each byte is one character whatever it shows. Glyph, IsWordChar and Encode depend on which
// character a byte means, so they tell the single-byte encodings apart as well.
TTextMetrics::Pos TTextMetrics::NextChar(const TTextBuffer& text, Pos pos) const {
    return Encoding == TTextEncoding::Utf8 ? TUtf8TextMetrics::NextChar(text, pos)
                                           : TCp437TextMetrics::NextChar(text, pos);
}

TTextMetrics::Pos TTextMetrics::PrevChar(const TTextBuffer& text, Pos pos) const {
    return Encoding == TTextEncoding::Utf8 ? TUtf8TextMetrics::PrevChar(text, pos)
                                           : TCp437TextMetrics::PrevChar(text, pos);
}

// The column matters because of tabs: one starting in column 5 reaches column 8 and is 3 wide, one
// starting in column 8 is 8 wide.
TColumnCount TTextMetrics::CharWidth(const TTextBuffer& text, Pos pos, TColumnCount column) const {
    return Encoding == TTextEncoding::Utf8 ? TUtf8TextMetrics::CharWidth(text, pos, column)
                                           : TCp437TextMetrics::CharWidth(text, pos, column);
}

TColumnCount TTextMetrics::ColumnOf(const TTextBuffer& text, Pos pos) const {
    return Encoding == TTextEncoding::Utf8 ? TUtf8TextMetrics::ColumnOf(text, pos)
                                           : TCp437TextMetrics::ColumnOf(text, pos);
}

TTextMetrics::Pos TTextMetrics::PositionOfColumn(const TTextBuffer& text, Pos lineStart,
                                                 TColumnCount column) const {
    return Encoding == TTextEncoding::Utf8
               ? TUtf8TextMetrics::PositionOfColumn(text, lineStart, column)
               : TCp437TextMetrics::PositionOfColumn(text, lineStart, column);
}

// `from` is passed on by reference, so the caller gets back the start of the character holding pos
// and can measure on from there instead of from the line's start.
TColumnCount TTextMetrics::ColumnFrom(const TTextBuffer& text, Pos& from, TColumnCount fromColumn,
                                      Pos pos) const {
    return Encoding == TTextEncoding::Utf8
               ? TUtf8TextMetrics::ColumnFrom(text, from, fromColumn, pos)
               : TCp437TextMetrics::ColumnFrom(text, from, fromColumn, pos);
}

TTextMetrics::Pos TTextMetrics::PositionOfColumnFrom(const TTextBuffer& text, Pos from,
                                                     TColumnCount fromColumn, Pos to,
                                                     TColumnCount column) const {
    return Encoding == TTextEncoding::Utf8
               ? TUtf8TextMetrics::PositionOfColumnFrom(text, from, fromColumn, to, column)
               : TCp437TextMetrics::PositionOfColumnFrom(text, from, fromColumn, to, column);
}

// pos must lie before End(), as the byte is read without a range check; `next` matters only for
// UTF-8, where a character may span several bytes.
TTextGlyph TTextMetrics::Glyph(const TTextBuffer& text, Pos pos, Pos next) const {
    if (Encoding == TTextEncoding::Utf8)
        return TUtf8TextMetrics::Glyph(text, pos, next);
    const auto byte = static_cast<unsigned char>(text.At(pos));
    TTextGlyph glyph;
    // Bytes below 0x20 borrow code page 437's glyphs in the other single-byte encodings too, so a
    // stray control code stays visible; only the tab becomes a blank.
    if (Encoding == TTextEncoding::Cp437 || byte < 0x20)
        glyph.Char = byte == '\t' ? U' ' : cp437::Glyphs[byte];
    else
        glyph.Char = single_byte::Chars(Encoding)[byte];
    return glyph;
}

bool TTextMetrics::IsWordChar(const TTextBuffer& text, Pos pos) const {
    // End() holds no byte to read, and answering false makes the end of the text a word boundary.
    if (pos >= text.End())
        return false;
    const auto byte = static_cast<unsigned char>(text.At(pos));
    // ASCII bytes mean the same in each encoding, so the byte test settles them without decoding,
    // in UTF-8 too.
    if (Encoding == TTextEncoding::Cp437 || byte < 0x80)
        return IsWordByte(byte);
    if (Encoding != TTextEncoding::Utf8)
        return unicode::IsWordChar(single_byte::Chars(Encoding)[byte]);
    TByteCount length;
    return unicode::IsWordChar(TUtf8TextMetrics::CodePointAt(text, pos, length));
}

bool TTextMetrics::Encode(char32_t ch, std::string& out) const {
    if (Encoding == TTextEncoding::Utf8) {
        // Surrogates and values above 0x10FFFF have no UTF-8 form: 0xDFFF is refused, 0xE000
        // accepted.
        if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
            return false;
        utf8::Append(out, ch);
        return true;
    }
    if (Encoding != TTextEncoding::Cp437) {
        const int byte = single_byte::ByteOf(Encoding, ch);
        if (byte < 0)
            return false;
        out.push_back(static_cast<char>(byte));
        return true;
    }
    const int byte = cp437::ByteOf(ch);
    // One test refuses both negative results and bytes in the control range, so a typed glyph
    // whose byte is below 0x20 cannot enter the text as a control code; the tab is let through.
    if (byte < 0x20 && ch != '\t')
        return false;
    out.push_back(static_cast<char>(byte));
    return true;
}
