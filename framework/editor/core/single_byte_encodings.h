// The encodings in which every byte is one character: code page 437, ISO 8859-1, ISO 8859-15 and
// Windows-1252. Each has the Unicode character of every byte (control codes as themselves, code
// page 437's upper half as its glyphs) and the way back; and every encoding its short name, as
// the window's status field shows it.
#pragma once

#include <array>
#include <string_view>

#include "framework/editor/core/text_metrics.h"

namespace single_byte {

// The character of every byte of a single-byte encoding (code page 437's upper half as its
// glyphs; its lower half and the other encodings' control codes as themselves).
const std::array<char32_t, 256>& Chars(TTextEncoding encoding);

// The byte of ch in a single-byte encoding, or -1 when it has none.
int ByteOf(TTextEncoding encoding, char32_t ch);

}  // namespace single_byte

inline bool IsSingleByte(TTextEncoding encoding) {
    return encoding != TTextEncoding::Utf8;
}

// "UTF-8", "CP437", "LATIN1", "ISO-8859-15", "CP1252".
std::string_view EncodingName(TTextEncoding encoding);
