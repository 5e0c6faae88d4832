// TSyntaxLines: one text's syntax states at line starts, kept for a stretch of lines and
// brought up to date lazily. An edit makes the states below it doubtful; they are recomputed
// from the edited line down only until a line starts in the state it had before. The states
// known right every CheckpointEvery lines from the text's start are kept as well. A line far
// from what is known starts from a resynchronisation point a bounded way above it: a checkpoint
// when one lies there, else a guess (the initial state) that Settle puts right later, a slice
// at a time, so that no jump scans the whole text.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/editor/core/text_buffer.h"
#include "framework/editor/syntax/syntax_highlighter.h"

class TSyntaxLines {
  public:
    using Pos = TTextBuffer::Pos;
    using TState = TSyntaxHighlighter::TState;

    // How far above a line the resynchronisation point lies at most, in lines and in bytes.
    static constexpr std::size_t ResyncLines = 1000;
    static constexpr TByteCount ResyncBytes{256 * 1024};
    // Longer lines are left uncoloured and keep the state they start in.
    static constexpr TByteCount LongLine{64 * 1024};
    // States kept at most; beyond, the first half is given up.
    static constexpr std::size_t MaxKept = 1 << 22;
    // Lines between two checkpoints: less than ResyncLines, so a checkpoint always lies within
    // a resynchronisation's reach.
    static constexpr std::size_t CheckpointEvery = 512;

    explicit TSyntaxLines(std::shared_ptr<TSyntaxHighlighter> highlighter);

    TSyntaxHighlighter& Highlighter() const { return *Engine; }
    // The classes of line `line` (starting at lineStart, its bytes before lineEnd, the line
    // end not included) into classes, resized to the line's length.
    void Colour(const TTextBuffer& text, std::size_t line, Pos lineStart, Pos lineEnd,
                std::vector<TSyntaxClass>& classes);
    // The state at the start of line `line`.
    TState StateAt(const TTextBuffer& text, std::size_t line);
    // Lines [line, line + removed] of before an edit are now [line, line + inserted].
    void Edited(std::size_t line, std::size_t removed, std::size_t inserted);
    // Follows the changes the text took (TTextBuffer::TakeChanges) since the last call.
    void Follow(const TTextBuffer& text, const TTextBuffer::TChanges& changes);
    // The text was replaced as a whole.
    void Reset();
    // Whether the states kept are known right (not guessed after a far jump).
    bool Settled() const { return Certain || States.empty(); }
    // Works out the right state at the start of a guessed stretch, from the last checkpoint
    // on, for about `bytes` bytes of text at most; true when that showed the guess wrong (the
    // states changed: what is drawn of them is to be drawn again).
    bool Settle(const TTextBuffer& text, TByteCount bytes);

    // Lines run through the state machine so far (a measure of work for tests and benches).
    std::size_t LinesScanned() const { return Scanned; }
    // Lines Colour took from the rows coloured before.
    std::size_t RowsKept() const { return Kept; }

  private:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    // How many kept states from First on are known to be right.
    std::size_t ValidCount() const;
    // The end state of the line at [from, to) that starts in state start, classes when given.
    TState Run(const TTextBuffer& text, Pos from, Pos to, TState start, TSyntaxClass* classes);
    // Takes `end`, the state line `line` ends in, where `line` is the last right one; after an
    // edit, a state equal to the one from before makes the rest right again.
    void Record(std::size_t line, TState end);
    void Resync(const TTextBuffer& text, std::size_t line);
    // The stretch given up; the checkpoints stay.
    void ForgetStretch();
    // The checkpoints that the stretch's right states carry on.
    void TakeCheckpoints();
    // Makes the states up to line `line` right, going down from the last right one.
    void Advance(const TTextBuffer& text, std::size_t line);

    std::shared_ptr<TSyntaxHighlighter> Engine;
    std::size_t First = 0;         // the line States[0] is the start of
    std::vector<TState> States;    // states at line starts from First on
    std::size_t DirtyFrom = None;  // States past this line hold states from before an edit
    std::size_t DirtyTo = 0;       // the last line an edit touched
    std::size_t KnownLines = 0;    // the text's line count when its changes were last followed
    bool Certain = true;           // States[0] is known right (else guessed)
    std::vector<TState> Checkpoints{TSyntaxHighlighter::Initial};  // line k * CheckpointEvery
    std::size_t CarryLine = 0;  // how far Settle got: the start of CarryLine is in CarryState
    TState CarryState = TSyntaxHighlighter::Initial;
    std::string Scratch;  // a line that lies across the buffer's gap
    std::size_t Scanned = 0;
    std::size_t Kept = 0;

    // Rows coloured lately, a slot by line number, taken again when their bytes and start state
    // are the same: a redraw after a keystroke colours only the row that changed. Lines up to
    // RowBytes long are kept.
    static constexpr std::size_t RowSlots = 128;
    static constexpr std::size_t RowBytes = 1024;
    struct TRow {
        std::string Bytes;
        TState Start = 0;
        TState End = 0;
        std::vector<TSyntaxClass> Classes;
        bool Used = false;
    };
    std::vector<TRow> Rows;
};
