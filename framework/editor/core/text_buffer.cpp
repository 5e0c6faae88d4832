// TTextBuffer: gap buffer and line index. The index holds checkpoints (a position and the number
// of LFs before it) about every IndexSpacing bytes; every query counts from the nearest
// checkpoint or the last answer, so its cost is bounded by the spacing or by the distance moved.
#include "framework/editor/core/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/editor/core/byte_scan.h"
#include "framework/host/large_memory.h"

namespace {

// Also the size above which an inserted text brings checkpoints of its own, and half the distance
// Remember wants to be free of them on both sides.
constexpr std::size_t IndexSpacing = 64 * 1024;
// Room left after a load: enough for a session of typing without moving 100 MB.
constexpr std::size_t LoadGap = 64 * 1024;
// Room made when the gap runs out: as much as the text holds up to GrowthGap, so a text being
// typed grows in few steps, and at least MinGap; a sixteenth of the text when that is more, so
// a big text gains little room it may never use.
constexpr std::size_t MinGap = 16 * 1024;
// The sixteenth overtakes this once the text passes 4 MB.
constexpr std::size_t GrowthGap = 256 * 1024;

// Sizes are unsigned, so the smaller is taken from the larger; a plain a - b could wrap to a huge
// distance.
std::size_t Distance(std::size_t a, std::size_t b) {
    return a < b ? b - a : a - b;
}

}  // namespace

// The deleter carries the size and the kind of its block, because the two kinds are freed in
// different ways and the large one needs its size to be released.
void TStorageRelease::operator()(char* data) const {
    if (Large)
        ReleaseLargeMemory(data, Bytes);
    else
        ::operator delete(data);
}

// The size is that of the whole block, gap included, so a text a little under the limit may
// already get large memory.
TTextBuffer::Storage TTextBuffer::Allocate(std::size_t size) {
    // Large texts bypass the heap: freed, they go back to the system at once, and the system
    // may give them large pages, which a load of many megabytes mostly waits for.
    constexpr std::size_t Large = 4 * 1024 * 1024;
    if (size >= Large)
        return Storage(AllocateLargeMemory(size), TStorageRelease{size, true});
    // Smaller ones have their pages made ready now, in one step: typing into the room left
    // then never waits for a page, as a burst of it would, page by page.
    auto* data = static_cast<char*>(::operator new(size));
    PrepareMemory(data, size);
    return Storage(data, TStorageRelease{size, false});
}

TTextBuffer::TTextBuffer() = default;

TTextBuffer::TTextBuffer(std::string_view text) : TTextBuffer() {
    Insert(Pos(), text);
}

// A moved-from buffer is empty and usable, like a new one.
TTextBuffer::TTextBuffer(TTextBuffer&& other) noexcept {
    Swap(other);
}

// The content goes through a temporary: other is left empty at once, and the old storage is freed
// when taken goes out of scope. Assigning a buffer to itself keeps its text, as it moves out and
// back.
TTextBuffer& TTextBuffer::operator=(TTextBuffer&& other) noexcept {
    TTextBuffer taken(std::move(other));
    Swap(taken);
    return *this;
}

// The storage, the gap and the index describe one another, so they change hands together. A new
// member has to be added here too, since both moves rest on this.
void TTextBuffer::Swap(TTextBuffer& other) noexcept {
    std::swap(Data, other.Data);
    std::swap(Capacity, other.Capacity);
    std::swap(GapStart, other.GapStart);
    std::swap(GapEnd, other.GapEnd);
    std::swap(Newlines, other.Newlines);
    std::swap(LoadIndexed, other.LoadIndexed);
    std::swap(Checkpoints, other.Checkpoints);
    std::swap(LastAnswer, other.LastAnswer);
    std::swap(Changes, other.Changes);
}

// Widens the recorded span to cover one more edit; called after the gap has its new bounds, as
// Bytes() must be the new length. The tail is counted from the end of the text, so edits that
// change its length stay comparable. Inserting 5 bytes at 20 into 100 gives From 20 and Tail 80;
// deleting 10 at 50 then gives Tail 45, so bytes 20 to 50 of the 95 left are in doubt.
void TTextBuffer::NoteChange(std::size_t pos, std::size_t inserted) {
    const TByteCount tail(Bytes() - (pos + inserted));
    Changes.Tail = Changes.Any() ? std::min(Changes.Tail, tail) : tail;
    Changes.From = Changes.Any() ? std::min(Changes.From, Pos(pos)) : Pos(pos);
}
TTextBuffer::~TTextBuffer() = default;

// The text before and after the gap. The views point into the storage and hold only until the next
// edit or load.
std::pair<std::string_view, std::string_view> TTextBuffer::Halves() const {
    return {std::string_view(Data.get(), GapStart),
            std::string_view(Data.get() + GapEnd, Capacity - GapEnd)};
}

std::pair<std::string_view, std::string_view> TTextBuffer::Pieces(Pos from, Pos to) const {
    return PiecesOf(from.Bytes(), to.Bytes());
}

// Turns a range of text positions into the one or two stretches of memory that hold it; positions
// from GapStart on lie a gap's length further in memory. With the gap at 10 to 30, the range 5 to
// 15 gives memory 5 to 10 and 30 to 35. Positions beyond the text are cut to its end, and the
// first piece is the empty one only when the whole range is empty.
std::pair<std::string_view, std::string_view> TTextBuffer::PiecesOf(std::size_t from,
                                                                    std::size_t to) const {
    to = std::min(to, Bytes());
    from = std::min(from, to);
    const char* base = Data.get();
    const std::size_t gap = GapEnd - GapStart;
    if (to <= GapStart)
        return {std::string_view(base + from, to - from), {}};
    if (from >= GapStart)
        return {std::string_view(base + from + gap, to - from), {}};
    return {std::string_view(base + from, GapStart - from),
            std::string_view(base + GapEnd, to - GapStart)};
}

void TTextBuffer::CopyOut(Pos pos, TByteCount count, char* dest) const {
    const std::size_t from = pos.Bytes();
    // The count is cut before it is added to from, so that a huge one can't overflow the sum.
    auto [first, second] =
        PiecesOf(from, from + std::min(count.Count(), Bytes() - std::min(from, Bytes())));
    // An empty piece may have a null pointer, which memcpy must not be given even for no bytes.
    if (!first.empty())
        std::memcpy(dest, first.data(), first.size());
    if (!second.empty())
        std::memcpy(dest + first.size(), second.data(), second.size());
}

std::string TTextBuffer::Text(Pos pos, TByteCount bytes) const {
    // Cut to the text before the string is made, so asking for more than there is allocates only
    // what is there.
    const std::size_t from = std::min(pos.Bytes(), Bytes());
    const std::size_t count = std::min(bytes.Count(), Bytes() - from);
    std::string out(count, '\0');
    CopyOut(Pos(from), TByteCount(count), out.data());
    return out;
}

// Moves only the bytes between the gap and pos, so typing in one place costs next to nothing. With
// the gap at 10 to 30 and pos 4, bytes 4 to 10 go to 24 to 30 and the gap becomes 4 to 24. Text
// positions, and with them the checkpoints, stay as they are. pos must not exceed Bytes().
void TTextBuffer::MoveGap(std::size_t pos) {
    char* base = Data.get();
    if (pos < GapStart) {
        std::size_t n = GapStart - pos;
        // memmove, because source and target overlap when more bytes move than the gap is long.
        std::memmove(base + GapEnd - n, base + pos, n);
        GapStart -= n;
        GapEnd -= n;
    } else if (pos > GapStart) {
        std::size_t n = pos - GapStart;
        std::memmove(base + GapStart, base + GapEnd, n);
        GapStart += n;
        GapEnd += n;
    }
}

// Leaves a gap of at least needed bytes at the same text position. A new block holds the text, the
// bytes needed and spare room: 16 KB for a text of 1000 bytes, 256 KB for one of 1 MB, 1 MB for
// one of 16 MB.
void TTextBuffer::MakeRoom(std::size_t needed) {
    if (GapEnd - GapStart >= needed)
        return;
    const std::size_t newSize = Bytes() + needed;
    const std::size_t newCapacity =
        newSize + std::max({MinGap, std::min(newSize, GrowthGap), newSize / 16});
    // Allocated before any member changes: if this throws, the buffer is as it was.
    auto fresh = Allocate(newCapacity);
    const std::size_t tail = Capacity - GapEnd;
    if (GapStart > 0)
        std::memcpy(fresh.get(), Data.get(), GapStart);
    // The tail goes to the very end of the new block, so that all the new room joins the gap.
    if (tail > 0)
        std::memcpy(fresh.get() + newCapacity - tail, Data.get() + GapEnd, tail);
    Data = std::move(fresh);
    GapEnd = newCapacity - tail;
    Capacity = newCapacity;
}

// Everything that can fail is in PrepareInsert. text must not view this buffer's own storage,
// which may be replaced or shifted before the bytes are copied.
void TTextBuffer::Insert(Pos at, std::string_view text) {
    const std::size_t pos = std::min(at.Bytes(), Bytes());
    if (text.empty())
        return;
    const TPreparedInsert prepared = PrepareInsert(pos, text, 0);
    CommitInsert(pos, text, prepared);
}

void TTextBuffer::Replace(Pos at, TByteCount bytes, std::string_view text) {
    const std::size_t pos = std::min(at.Bytes(), Bytes());
    const std::size_t count = std::min(bytes.Count(), Bytes() - pos);
    if (text.empty()) {
        DeleteBytes(pos, count);
        return;
    }
    // Deleting cannot fail and leaves the lines before pos as they are: what the insert needs
    // is got first, so that running out of memory changes nothing.
    const TPreparedInsert prepared = PrepareInsert(pos, text, count);
    DeleteBytes(pos, count);
    CommitInsert(pos, text, prepared);
}

// Gets the room, counts the LFs and works out the new checkpoints while the text is still
// unchanged. freed is what a deletion will add to the gap before the commit: replacing 10 bytes by
// 25 needs only 15 more.
TTextBuffer::TPreparedInsert TTextBuffer::PrepareInsert(std::size_t pos, std::string_view text,
                                                        std::size_t freed) {
    TPreparedInsert prepared;
    if (text.size() > freed)
        MakeRoom(text.size() - freed);
    if (text.size() > IndexSpacing) {
        // LineOf may itself add a checkpoint, so it has to run before the reserve below.
        const std::size_t base = LineOf(Pos(pos));
        for (std::size_t off = 0; off < text.size();) {
            std::size_t end = std::min(text.size(), off + IndexSpacing);
            prepared.Newlines += byte_scan::Count(text.data() + off, end - off, '\n');
            off = end;
            // No checkpoint at the very end of the text inserted: 150000 bytes get two, at 65536
            // and 131072 bytes after pos.
            if (off < text.size())
                prepared.Added.push_back({pos + off, base + prepared.Newlines});
        }
    } else {
        prepared.Newlines = byte_scan::Count(text.data(), text.size(), '\n');
    }
    Checkpoints.reserve(Checkpoints.size() + prepared.Added.size());
    return prepared;
}

// Needs the gap and the checkpoint capacity that PrepareInsert got for the same text, as nothing
// here may throw.
void TTextBuffer::CommitInsert(std::size_t pos, std::string_view text,
                               const TPreparedInsert& prepared) noexcept {
    MoveGap(pos);
    std::memcpy(Data.get() + GapStart, text.data(), text.size());
    GapStart += text.size();
    Newlines += prepared.Newlines;

    // A checkpoint exactly at pos stays, because it counts the LFs before pos, which the insert
    // doesn't touch. Those after it shift by the bytes and lines added, which keeps the list
    // sorted for the binary searches.
    auto after =
        std::upper_bound(Checkpoints.begin(), Checkpoints.end(), pos,
                         [](std::size_t p, const Checkpoint& c) { return p < c.Position; });
    for (auto it = after; it != Checkpoints.end(); ++it) {
        it->Position += text.size();
        it->Line += prepared.Newlines;
    }
    // Within the room reserved: no allocation.
    Checkpoints.insert(after, prepared.Added.begin(), prepared.Added.end());
    if (LastAnswer.Position > pos) {
        LastAnswer.Position += text.size();
        LastAnswer.Line += prepared.Newlines;
    }
    NoteChange(pos, text.size());
}

void TTextBuffer::Delete(Pos at, TByteCount bytes) {
    const std::size_t pos = std::min(at.Bytes(), Bytes());
    DeleteBytes(pos, std::min(bytes.Count(), Bytes() - pos));
}

// The bytes are not erased: the gap is moved to pos and then widened over them. Nothing is
// allocated, which Replace relies on. The caller has cut count to the text.
void TTextBuffer::DeleteBytes(std::size_t pos, std::size_t count) {
    if (count == 0)
        return;
    const std::size_t end = pos + count;
    // Counted first, while the bytes are still part of the text.
    const std::size_t newlines = NewlinesIn(pos, end);

    MoveGap(pos);
    GapEnd += count;
    Newlines -= newlines;

    auto first =
        std::upper_bound(Checkpoints.begin(), Checkpoints.end(), pos,
                         [](std::size_t p, const Checkpoint& c) { return p < c.Position; });
    // Checkpoints strictly inside the deleted range go. One exactly at end is kept and lands on
    // pos: after deleting 100 to 150, a checkpoint at 150 stands at 100, with the deleted lines
    // taken off.
    auto kept = std::lower_bound(first, Checkpoints.end(), end,
                                 [](const Checkpoint& c, std::size_t p) { return c.Position < p; });
    for (auto it = kept; it != Checkpoints.end(); ++it) {
        it->Position -= count;
        it->Line -= newlines;
    }
    Checkpoints.erase(first, kept);
    if (LastAnswer.Position >= end) {
        LastAnswer.Position -= count;
        LastAnswer.Line -= newlines;
    } else if (LastAnswer.Position > pos) {
        // An answer from inside the deleted range has no place any more; the start of the text,
        // with no LF before it, is a known point for any text.
        LastAnswer = {0, 0};
    }
    NoteChange(pos, 0);
}

void TTextBuffer::Clear() {
    *this = TTextBuffer();
}

// Starts a load in three steps: the caller writes up to size bytes at the pointer returned,
// reports progress through Loaded and finishes with EndLoad. An edit in between could move the
// bytes or replace the block under that pointer.
char* TTextBuffer::BeginLoad(std::size_t size) {
    // Allocated before the old text is dropped, so a failure keeps it.
    auto fresh = Allocate(size + LoadGap);
    Data = std::move(fresh);
    Capacity = size + LoadGap;
    GapStart = 0;
    GapEnd = Capacity;
    Newlines = 0;
    LoadIndexed = 0;
    Checkpoints.clear();
    LastAnswer = {0, 0};
    // From the first byte with no unchanged tail: the whole text counts as changed.
    Changes = {Pos(), TByteCount()};
    return Data.get();
}

// filled is the total from the start, not the last portion. Each call indexes only what is new and
// makes it part of the text, so the lines read so far can be queried while the rest arrives.
void TTextBuffer::Loaded(std::size_t filled) {
    filled = std::min(filled, Capacity - LoadGap);
    while (LoadIndexed < filled) {
        // Measured from the last checkpoint and not from LoadIndexed, so the spacing doesn't
        // depend on the portions. After 100000 bytes there is one checkpoint at 65536; a later
        // call counts on from 100000 to 131072 and sets the next there.
        const std::size_t next =
            (Checkpoints.empty() ? 0 : Checkpoints.back().Position) + IndexSpacing;
        const std::size_t end = std::min(filled, next);
        Newlines += byte_scan::Count(Data.get() + LoadIndexed, end - LoadIndexed, '\n');
        LoadIndexed = end;
        if (end == next)
            Checkpoints.push_back({end, Newlines});
    }
    GapStart = LoadIndexed;
}

// When fewer bytes came than were announced, the unused room simply stays in the gap.
void TTextBuffer::EndLoad(std::size_t filled) {
    Loaded(filled);
    GapStart = LoadIndexed;
    GapEnd = Capacity;
}

std::size_t TTextBuffer::CountNewlines(Pos from, Pos to) const {
    return NewlinesIn(from.Bytes(), to.Bytes());
}

std::size_t TTextBuffer::NewlinesIn(std::size_t from, std::size_t to) const {
    auto [first, second] = PiecesOf(from, to);
    return byte_scan::Count(first.data(), first.size(), '\n') +
           byte_scan::Count(second.data(), second.size(), '\n');
}

// The position of the n-th LF at or after from, with n at least 1, or Bytes() when there are
// fewer. Whole blocks are counted and skipped while the LF sought lies beyond them: with n 100 and
// 30 in a block, 70 remain. Only the block that holds it is searched LF by LF.
std::size_t TTextBuffer::FindNewlineForward(std::size_t from, std::size_t n) const {
    constexpr std::size_t Block = 4096;
    auto [first, second] = PiecesOf(from, Bytes());
    std::size_t logical = std::min(from, Bytes());
    for (std::string_view piece : {first, second}) {
        for (std::size_t off = 0; off < piece.size();) {
            std::size_t len = std::min(Block, piece.size() - off);
            const char* block = piece.data() + off;
            // For a single LF counting first would read the block twice, so memchr gets it
            // directly.
            std::size_t found = n > 1 ? byte_scan::Count(block, len, '\n') : 1;
            if (found < n) {
                n -= found;
            } else {
                for (const char* at = block;
                     (at = static_cast<const char*>(std::memchr(at, '\n', block + len - at)));
                     ++at) {
                    if (--n == 0)
                        return logical + off + static_cast<std::size_t>(at - block);
                }
            }
            off += len;
        }
        logical += piece.size();
    }
    return Bytes();
}

// The last LF strictly before the given position, or npos. The piece behind the gap is searched
// first, as it holds the later bytes; its positions start at first.size() because the range starts
// at 0.
std::size_t TTextBuffer::FindNewlineBackward(std::size_t before) const {
    auto [first, second] = PiecesOf(0, before);
    if (const char* at = byte_scan::FindLast(second.data(), second.size(), '\n')) {
        return first.size() + static_cast<std::size_t>(at - second.data());
    }
    if (const char* at = byte_scan::FindLast(first.data(), first.size(), '\n')) {
        return static_cast<std::size_t>(at - first.data());
    }
    return std::string::npos;
}

// An LF at pos itself is not looked at, so it belongs to the line it ends.
std::size_t TTextBuffer::LineStartAt(std::size_t pos) const {
    const std::size_t lf = FindNewlineBackward(std::min(pos, Bytes()));
    return lf == std::string::npos ? 0 : lf + 1;
}

TTextBuffer::Pos TTextBuffer::LineStart(Pos pos) const {
    return Pos(LineStartAt(pos.Bytes()));
}

TTextBuffer::Pos TTextBuffer::LineEnd(Pos pos) const {
    const std::size_t lf = FindNewlineForward(pos.Bytes(), 1);
    // The CR of a CR LF is part of the line's end: "ab\r\n" ends at 2. Without an LF after it, a
    // CR at the end of the text is content.
    if (lf < Bytes() && lf > 0 && At(Pos(lf - 1)) == '\r')
        return Pos(lf - 1);
    return Pos(lf);
}

TTextBuffer::Pos TTextBuffer::NextLineStart(Pos pos) const {
    const std::size_t lf = FindNewlineForward(pos.Bytes(), 1);
    return Pos(lf < Bytes() ? lf + 1 : Bytes());
}

TTextBuffer::Pos TTextBuffer::PrevLineStart(Pos pos) const {
    const std::size_t start = LineStartAt(pos.Bytes());
    // start - 1 is the LF that ends the previous line, and searching before it finds that line's
    // start: in "ab\ncd" position 4 gives start 3, then 0. On the first line the answer is 0.
    return Pos(start == 0 ? 0 : LineStartAt(start - 1));
}

// The known point closest to pos on either side, out of the checkpoints, the start of the text and
// the last answer. With checkpoints at 65536 and 131072, position 120000 gets the later one, 11072
// bytes away.
TTextBuffer::Checkpoint TTextBuffer::Nearest(std::size_t pos) const {
    auto after =
        std::upper_bound(Checkpoints.begin(), Checkpoints.end(), pos,
                         [](std::size_t p, const Checkpoint& c) { return p < c.Position; });
    Checkpoint best = after == Checkpoints.begin() ? Checkpoint{0, 0} : *(after - 1);
    if (after != Checkpoints.end() && after->Position - pos < pos - best.Position) {
        best = *after;
    }
    if (Distance(LastAnswer.Position, pos) < Distance(best.Position, pos)) {
        best = LastAnswer;
    }
    return best;
}

// Called by const queries, yet it changes the index: concurrent readers of one buffer need a lock.
// Callers hold checkpoints by value, as the insert here can move the list.
void TTextBuffer::Remember(std::size_t pos, std::size_t line) const {
    LastAnswer = {pos, line};
    // A long stretch without checkpoints (much typing in one place) gets one where it was asked.
    auto after =
        std::upper_bound(Checkpoints.begin(), Checkpoints.end(), pos,
                         [](std::size_t p, const Checkpoint& c) { return p < c.Position; });
    const std::size_t before = after == Checkpoints.begin() ? 0 : (after - 1)->Position;
    // Both sides must be far, so queries can't crowd the index: with no checkpoints, asking at
    // 300000 adds one, while asking at 100000 doesn't.
    bool farBefore = pos - before > 2 * IndexSpacing;
    bool farAfter = after == Checkpoints.end() || after->Position - pos > 2 * IndexSpacing;
    if (farBefore && farAfter && pos < Bytes()) {
        try {
            Checkpoints.insert(after, {pos, line});
        } catch (const std::bad_alloc&) {
            // The index only gets sparser; answers stay right.
        }
    }
}

// The number of LFs before the position, which is its line counted from 0. The end of the text is
// answered from the total, without a scan.
std::size_t TTextBuffer::LineOf(Pos at) const {
    const std::size_t pos = std::min(at.Bytes(), Bytes());
    if (pos == Bytes())
        return Newlines;
    const Checkpoint from = Nearest(pos);
    std::size_t line = from.Position <= pos ? from.Line + NewlinesIn(from.Position, pos)
                                            : from.Line - NewlinesIn(pos, from.Position);
    Remember(pos, line);
    return line;
}

TTextBuffer::Pos TTextBuffer::LineStartOf(std::size_t line) const {
    // A line past the last one gives the last line's start, and the LF sought therefore exists.
    line = std::min(line, Newlines);
    if (line == 0)
        return Pos();
    // The start of line N follows the N-th LF. From a known point with L LFs before it, that LF
    // is the (N - L)-th after it or the (L - N + 1)-th before it; take the shorter way.
    auto next = std::lower_bound(Checkpoints.begin(), Checkpoints.end(), line,
                                 [](const Checkpoint& c, std::size_t l) { return c.Line < l; });
    Checkpoint from = next == Checkpoints.begin() ? Checkpoint{0, 0} : *(next - 1);
    // Measured in LFs to pass and not in bytes. A point with the same number of LFs costs 1, since
    // it may lie anywhere in the line and its start has to be looked for backward.
    auto cost = [line](const Checkpoint& c) {
        return c.Line < line ? line - c.Line : c.Line - line + 1;
    };
    if (next != Checkpoints.end() && cost(*next) < cost(from))
        from = *next;
    if (cost(LastAnswer) < cost(from))
        from = LastAnswer;

    std::size_t start;
    if (from.Line < line) {
        start = FindNewlineForward(from.Position, line - from.Line) + 1;
    } else {
        std::size_t at = from.Position;
        for (std::size_t k = from.Line - line + 1; k > 0; --k)
            at = FindNewlineBackward(at);
        start = at + 1;
    }
    Remember(start, line);
    return Pos(start);
}

// The gap and the reserved checkpoint slots count too, so this is what is held and not the length
// of the text.
std::size_t TTextBuffer::MemoryUsed() const {
    return Capacity + Checkpoints.capacity() * sizeof(Checkpoint);
}
