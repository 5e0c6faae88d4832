// Finding text in a TTextBuffer, and the editor's find and replace option bits. The pattern is in
// the text's encoding. Letters match either case unless efCaseSensitive is set: ASCII and the
// umlauts in both encodings, and code page 437's other letter pairs; with efWholeWordsOnly the
// characters around a match must not be word characters (see TTextMetrics::IsWordChar).
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/editor/core/text_buffer.h"
#include "framework/editor/core/text_metrics.h"

inline constexpr std::uint32_t efCaseSensitive = 0x0001;
inline constexpr std::uint32_t efWholeWordsOnly = 0x0002;
inline constexpr std::uint32_t efPromptOnReplace = 0x0004;
inline constexpr std::uint32_t efReplaceAll = 0x0008;
inline constexpr std::uint32_t efDoReplace = 0x0010;
inline constexpr std::uint32_t efBackupFiles = 0x0100;

// The byte with letters folded to lower case (A-Z and the code page 437 pairs such as Ä/ä).
unsigned char FoldCase(unsigned char byte);

// The first match of pattern starting at or after from (and before `before`), or
// TTextBuffer::NotFound. A match may straddle the gap. An empty pattern is never found.
TTextBuffer::Pos FindForward(const TTextBuffer& text, std::string_view pattern,
                             TTextBuffer::Pos from, std::uint32_t options,
                             TTextEncoding encoding = TTextEncoding::Cp437,
                             TTextBuffer::Pos before = TTextBuffer::NotFound);
