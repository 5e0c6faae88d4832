// Whether a text whose bytes are not all UTF-8 is still read as UTF-8: a file that is UTF-8 but
// for a stray byte (a log, a file cut in the middle of a character, a paste from elsewhere) is
// one, a code page 437 or ISO 8859-1 file, which almost never holds a well-formed sequence of
// two bytes or more, is not.
#pragma once

#include <cstddef>

#include "framework/editor/core/text_buffer.h"

struct TUtf8Reading {
    bool Utf8 = false;             // the text is read as UTF-8
    std::size_t InvalidBytes = 0;  // bytes that start no well-formed sequence
};

// The rule: UTF-8 when the text holds well-formed sequences of two bytes or more and no more
// bytes that start none than it holds such sequences.
bool IsMostlyUtf8(std::size_t multiByteSequences, std::size_t invalidBytes);

// The rule applied to the whole text.
TUtf8Reading ReadUtf8(const TTextBuffer& text);

// Whether every byte of the text is well-formed UTF-8 (fast: no counting).
bool IsAllUtf8(const TTextBuffer& text);
