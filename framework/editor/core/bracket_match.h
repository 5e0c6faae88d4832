// Bracket matching: the bracket at or just before a position and the one that matches it,
// () [] {} and, in C-like texts, <>. Brackets are ASCII, and no character of several bytes
// holds an ASCII byte in any encoding of a text, so the search goes byte by byte; it looks at
// most a bounded distance away, so that a huge text never holds up the drawing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "framework/editor/core/text_buffer.h"

struct TBracketPair {
    TTextBuffer::Pos At;     // the bracket at or before the cursor
    TTextBuffer::Pos Match;  // the one that matches it
    friend bool operator==(const TBracketPair&, const TBracketPair&) = default;
};

// How far the search for a match looks, in bytes.
inline constexpr TByteCount BracketSearchLimit(std::size_t{1} << 20);

// The bracket at `cursor`, or else the one right before it, with its match; nothing when
// neither is a bracket or no match stands within `limit` bytes. Only brackets of the same kind
// nest; with `angles`, < and > are brackets too, but not the > of ->.
std::optional<TBracketPair> FindBracketPair(const TTextBuffer& text, TTextBuffer::Pos cursor,
                                            bool angles, TByteCount limit = BracketSearchLimit);

// Whether < and > pair in a file of this name: C and the languages that took its brackets.
bool AnglesPairIn(std::string_view fileName);
