// TTextBuffer: the bytes of one file in a single gap buffer, stored exactly as loaded, plus a
// sparse index of line starts. A line ends at LF; positions are byte offsets 0..End(). The
// buffer owns its storage; the index and the last-answer cache are kept in step with every edit.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/editor/core/byte_offset.h"

// Frees a TTextBuffer's storage the way it was obtained (large texts bypass the heap).
struct TStorageRelease {
    std::size_t Bytes = 0;
    bool Large = false;
    void operator()(char* data) const;
};

class TTextBuffer {
  public:
    using Pos = TByteOffset;
    static constexpr Pos NotFound = Pos(static_cast<std::size_t>(-1));

    TTextBuffer();
    explicit TTextBuffer(std::string_view text);
    TTextBuffer(const TTextBuffer&) = delete;
    TTextBuffer& operator=(const TTextBuffer&) = delete;
    TTextBuffer(TTextBuffer&&) noexcept;
    TTextBuffer& operator=(TTextBuffer&&) noexcept;
    ~TTextBuffer();

    // Bytes.
    TByteCount Size() const { return TByteCount(Bytes()); }
    Pos End() const { return Pos(Bytes()); }
    bool Empty() const { return Bytes() == 0; }
    char At(Pos pos) const {
        const std::size_t at = pos.Bytes();
        return at < GapStart ? Data[at] : Data[at + (GapEnd - GapStart)];
    }
    // The text of [from, from + count), clamped to the end.
    std::string Text(Pos from, TByteCount count) const;
    std::string Text() const { return Text(Pos(), Size()); }
    void CopyOut(Pos from, TByteCount count, char* dest) const;
    // The two contiguous halves of the text, before and after the gap (for fast scans and writes).
    std::pair<std::string_view, std::string_view> Halves() const;
    // The text of [from, to) as at most two contiguous pieces.
    std::pair<std::string_view, std::string_view> Pieces(Pos from, Pos to) const;

    // Edits; positions past the end are clamped. Throw std::bad_alloc when memory runs out, with
    // the buffer unchanged. The inserted text must not lie in this buffer's own storage.
    void Insert(Pos pos, std::string_view text);
    void Delete(Pos pos, TByteCount count);
    // [pos, pos + count) replaced by text, in the room the deleted bytes leave first.
    void Replace(Pos pos, TByteCount count, std::string_view text);
    void Clear();

    // Loading straight into the storage: BeginLoad discards the text and returns room for `size`
    // bytes (one allocation, plus a small gap); the caller fills it front to back, may report
    // progress with Loaded so the index is built while the bytes are hot in cache, and finishes
    // with EndLoad giving the number of bytes actually written (at most `size`).
    char* BeginLoad(std::size_t size);
    void Loaded(std::size_t filled);
    void EndLoad(std::size_t filled);

    // Lines. Line numbers count from 0; a CR before the LF belongs to the line end.
    Pos LineStart(Pos pos) const;      // first byte of the line holding pos
    Pos LineEnd(Pos pos) const;        // its CR LF or LF, or End() on the last line
    Pos NextLineStart(Pos pos) const;  // after the line's LF, or End() on the last line
    Pos PrevLineStart(Pos pos) const;  // start of the line before, or 0 on the first line
    std::size_t LineCount() const { return Newlines + 1; }
    std::size_t LineOf(Pos pos) const;        // number of LFs before pos
    Pos LineStartOf(std::size_t line) const;  // start of a line; the last line when beyond
    // Number of LF bytes in [from, to).
    std::size_t CountNewlines(Pos from, Pos to) const;

    // Where the text changed since the changes were last taken: every change lies in the bytes
    // [From, End() - Tail). A new buffer, a load and a clear count as changed throughout. Lets
    // a reader (the syntax colours) follow edits of every kind without being told of each.
    struct TChanges {
        Pos From = NotFound;
        TByteCount Tail;
        bool Any() const { return From != NotFound; }
    };
    TChanges TakeChanges() { return std::exchange(Changes, TChanges{}); }

    // Bytes kept in memory by the buffer (storage and index), for memory figures.
    std::size_t MemoryUsed() const;

  private:
    // Inside, the storage counts plain bytes: gap, checkpoints and scans are offsets into it.
    std::size_t Bytes() const { return Capacity - (GapEnd - GapStart); }

    struct Checkpoint {
        std::size_t Position;
        std::size_t Line;  // LFs before Position
    };

    // What an insert needs that can fail, got before the text changes: room for the bytes
    // beyond `freed` (those a deletion at pos is about to give), and the index's new entries.
    struct TPreparedInsert {
        std::vector<Checkpoint> Added;
        std::size_t Newlines = 0;
    };
    TPreparedInsert PrepareInsert(std::size_t pos, std::string_view text, std::size_t freed);
    void CommitInsert(std::size_t pos, std::string_view text,
                      const TPreparedInsert& prepared) noexcept;
    void DeleteBytes(std::size_t pos, std::size_t count);
    void MoveGap(std::size_t pos);
    void MakeRoom(std::size_t needed);
    std::pair<std::string_view, std::string_view> PiecesOf(std::size_t from, std::size_t to) const;
    std::size_t NewlinesIn(std::size_t from, std::size_t to) const;
    std::size_t FindNewlineForward(std::size_t from, std::size_t n) const;
    std::size_t FindNewlineBackward(std::size_t before) const;
    std::size_t LineStartAt(std::size_t pos) const;
    Checkpoint Nearest(std::size_t pos) const;
    void Swap(TTextBuffer& other) noexcept;
    void Remember(std::size_t pos, std::size_t line) const;
    // After an edit at pos that left `inserted` bytes there.
    void NoteChange(std::size_t pos, std::size_t inserted);

    using Storage = std::unique_ptr<char[], TStorageRelease>;
    static Storage Allocate(std::size_t size);

    Storage Data;
    std::size_t Capacity = 0;
    std::size_t GapStart = 0;
    std::size_t GapEnd = 0;
    std::size_t Newlines = 0;
    std::size_t LoadIndexed = 0;
    // Sorted by position, about one per IndexSpacing bytes; {0, 0} is implied before them.
    mutable std::vector<Checkpoint> Checkpoints;
    // The last answered pair, so that queries near the cursor cost only the distance.
    mutable Checkpoint LastAnswer{0, 0};
    TChanges Changes{Pos(), TByteCount()};
};
