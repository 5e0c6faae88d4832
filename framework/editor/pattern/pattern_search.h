// Finding a TPattern in a TTextBuffer: all alternatives of the program run side by side over the
// text, one character at a time, each keeping its own group positions; the first alternative to
// match in the pattern's order wins, at the leftmost place. Stretches where no match can begin
// are skipped a byte at a time without running the program. The text's encoding comes in as a
// reading: how its bytes stand for characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/editor/core/text_buffer.h"
#include "framework/editor/core/text_metrics.h"
#include "framework/editor/pattern/pattern.h"

// How a text's bytes stand for characters.
struct TPatternReading {
    // The character at pos (pos < text.End()) and its length in bytes; a byte that stands for
    // no character is NoCharacter with length 1, matched by . and negated classes only.
    char32_t (*Decode)(const TTextBuffer& text, TTextBuffer::Pos pos, TByteCount& length);
    TByteCount MaxLength;  // of the longest character
    // The character of a byte that starts a character of one byte, for skipping; NoCharacter
    // for a byte that may start a longer one.
    char32_t (*SingleByte)(unsigned char byte);

    static constexpr char32_t NoCharacter = 0xFFFFFFFF;
};

extern const TPatternReading Cp437PatternReading;
extern const TPatternReading Utf8PatternReading;
// The reading of a text in `encoding`.
const TPatternReading& PatternReadingOf(TTextEncoding encoding);

struct TPatternMatch {
    TTextBuffer::Pos Start;
    TTextBuffer::Pos End;
    // Start and end of each group (group 0 is the whole match); NotFound for a group that took
    // no part in the match.
    std::vector<TTextBuffer::Pos> Groups;

    TTextBuffer::Pos GroupStart(std::size_t group) const { return Groups[2 * group]; }
    TTextBuffer::Pos GroupEnd(std::size_t group) const { return Groups[2 * group + 1]; }
};

// A search of one pattern in one text, keeping its working room from one match to the next
// (a replace of every match asks a million times). The pattern and the text must outlive it.
class TPatternSearch {
  public:
    TPatternSearch(const TPattern& pattern, const TTextBuffer& text,
                   const TPatternReading& reading);

    // The leftmost match that starts at or after from and ends at or before `limit` (the
    // text's end when NotFound), or nothing. An empty match counts: a caller that goes on after
    // one must step past it.
    std::optional<TPatternMatch> Find(TTextBuffer::Pos from,
                                      TTextBuffer::Pos limit = TTextBuffer::NotFound);

  private:
    struct TThreads {
        std::vector<std::uint32_t> Pcs;
        std::vector<TTextBuffer::Pos> Slots;  // a row of SlotCount per thread
        std::vector<std::uint32_t> Mark;      // per instruction: Generation when listed
        std::uint32_t Generation = 0;
        void Clear();
    };
    struct TJob {
        std::uint32_t Pc;
        std::int32_t RestoreSlot;  // >= 0: put RestoreValue back into this slot
        TTextBuffer::Pos RestoreValue;
    };
    struct TPlace;

    void AddThread(TThreads& list, std::uint32_t pc, const TPlace& place,
                   const TTextBuffer::Pos* slots);
    bool Consumes(const TPatternInstruction& inst, char32_t ch) const;
    TTextBuffer::Pos NextCandidate(TTextBuffer::Pos pos, TTextBuffer::Pos end) const;
    char32_t CharAt(TTextBuffer::Pos pos, TTextBuffer::Pos end, TByteCount& length) const;
    char32_t CharBefore(TTextBuffer::Pos pos) const;

    const TPattern& Pattern;
    const TTextBuffer& Text;
    const TPatternReading& Reading;
    std::size_t SlotCount;
    std::array<bool, 256> MayStart{};
    int OnlyStartByte = -1;  // the one byte a match can begin with, if there is one
    bool StartsAnywhere = false;
    TThreads Current;
    TThreads Next;
    std::vector<TJob> Jobs;
    std::vector<TTextBuffer::Pos> Work;
};

// One search, for a single question.
std::optional<TPatternMatch> FindPattern(const TPattern& pattern, const TTextBuffer& text,
                                         const TPatternReading& reading, TTextBuffer::Pos from,
                                         TTextBuffer::Pos limit = TTextBuffer::NotFound);
