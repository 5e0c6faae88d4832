// TUndoHistory: steps over one list of records, in the order made; undone steps stay after the
// others until a new edit drops them. A step grows only while its run continues where it
// stopped or while a group is open; everything else starts a new step.
#include "framework/editor/core/undo_history.h"

#include <algorithm>
#include <new>
#include <utility>

void TSubstitution::Apply(TTextBuffer& text, bool forward) const {
    if (Offsets.empty())
        return;
    const std::size_t n = Offsets.size();
    const bool varying = !OldLengths.empty();
    auto oldLength = [&](std::size_t i) { return varying ? OldLengths[i] : OldLength; };
    auto newLength = [&](std::size_t i) { return varying ? NewLengths[i] : New.size(); };
    // Piece i starts at Offsets[i] in the old stretch, shifted by the pieces before it in the
    // new one; `shift` is that difference, `oldAt` and `newAt` where its bytes are kept.
    std::int64_t shift = 0;
    std::size_t oldAt = 0;
    std::size_t newAt = 0;
    std::string result;
    std::size_t copied = 0;
    std::size_t span = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at =
            forward ? Offsets[i] : static_cast<std::size_t>(std::int64_t{Offsets[i]} + shift);
        result += text.Text(Pos + TByteCount(copied), TByteCount(at - copied));
        if (forward)
            result.append(New, varying ? newAt : 0, newLength(i));
        else
            result.append(Old, oldAt, oldLength(i));
        copied = at + (forward ? oldLength(i) : newLength(i));
        span = copied;
        shift += static_cast<std::int64_t>(newLength(i)) - static_cast<std::int64_t>(oldLength(i));
        oldAt += oldLength(i);
        newAt += newLength(i);
    }
    // Inserting first: only it can run out of memory, and then nothing has changed yet.
    text.Insert(Pos, result);
    text.Delete(Pos + TByteCount(result.size()), TByteCount(span));
}

namespace {

// Records of fewer bytes go into the pool.
constexpr std::size_t PoolLimit = 4096;

// Room for n more elements, growing the store as appending one by one would.
template <class TStore>
void MakeRoom(TStore& store, std::size_t n) {
    if (store.capacity() - store.size() < n)
        store.reserve(std::max(store.size() + n, 2 * store.capacity()));
}

}  // namespace

void TUndoHistory::RecordInsert(TTextBuffer::Pos pos, std::string_view text,
                                const TEditState& before) {
    if (text.empty())
        return;
    const bool typed = text.size() == 1;
    if (!typed || !JoinTyping(pos, text))
        Add(Keep(Kind::Insert, pos, text, nullptr), before,
            typed ? TUndoRun::Typing : TUndoRun::None);
}

void TUndoHistory::RecordTyped(TTextBuffer::Pos pos, std::string_view text,
                               const TEditState& before) {
    // Byte by byte, the first byte joins the run of typing or starts a step of its own, and the
    // others follow it into the same step: the same as one record of all of them.
    if (!text.empty() && !JoinTyping(pos, text))
        Add(Keep(Kind::Insert, pos, text, nullptr), before, TUndoRun::Typing);
}

void TUndoHistory::RecordErased(TTextBuffer::Pos pos, std::string removed, const TEditState& before,
                                TUndoRun run) {
    if (removed.empty())
        return;
    DropUndone();
    if (GroupDepth == 0 && Done > 0 && Steps[Done - 1].Run == run) {
        const Record& last = Records.back();
        const bool joins =
            last.What == Kind::Delete &&
            (run == TUndoRun::BackSpace ? pos + TByteCount(removed.size()) == last.Pos
                                        : pos == last.Pos);
        if (joins) {
            // A record more in the open step: undone in reverse order, the bytes go back as
            // they stood.
            const Record record = Keep(Kind::Delete, pos, removed, &removed);
            try {
                Records.push_back(record);
            } catch (...) {
                Forget(record);
                throw;
            }
            // The saved state was this step as it stood; it is gone once the step grows.
            if (SavedSteps == Done)
                SavedSteps = Unreachable;
            return;
        }
    }
    Add(Keep(Kind::Delete, pos, removed, &removed), before, run);
}

void TUndoHistory::RecordRun(TTextBuffer::Pos pos, std::string_view text,
                             std::span<const TTypedPiece> pieces, const TEditState& before) {
    if (text.empty())
        return;
    DropUndone();
    // Outside a group, and not joining a record with bytes of its own, the run takes its room
    // at once, and its pieces then cannot fail: no allocation for each line of a burst.
    if (GroupDepth == 0 && (Records.empty() || !Records.back().Own)) {
        try {
            MakeRoom(Steps, pieces.size());
            MakeRoom(Records, pieces.size());
            MakeRoom(Pool, text.size());
        } catch (const std::bad_alloc&) {
            RecordPieces(pos, text, pieces, before);
            return;
        }
        RecordPiecesInRoom(pos, text, pieces, before);
        return;
    }
    RecordPieces(pos, text, pieces, before);
}

void TUndoHistory::RecordPieces(TTextBuffer::Pos pos, std::string_view text,
                                std::span<const TTypedPiece> pieces, const TEditState& before) {
    using TKind = TTypedPiece::TKind;
    TEditState state = before;
    std::size_t from = 0;
    for (const TTypedPiece& piece : pieces) {
        const std::string_view bytes = text.substr(from, piece.End - from);
        try {
            RecordTyped(pos + TByteCount(from), bytes, state);
        } catch (const std::bad_alloc&) {
            Clear();  // a half-recorded step could not be taken back correctly
        }
        // Enter with its line end and indentation ends the run it joined.
        if (piece.Kind == TKind::Enter)
            Boundary();
        from = piece.End;
        const TTextBuffer::Pos after = pos + TByteCount(from);
        state = {after, after, after};
    }
}

void TUndoHistory::RecordPiecesInRoom(TTextBuffer::Pos pos, std::string_view text,
                                      std::span<const TTypedPiece> pieces,
                                      const TEditState& before) {
    // What RecordPieces does, in the room taken: the bytes go into the pool at once, as typed
    // one by one they would, right after those of the last record, which the first piece may
    // join; a piece after an Enter starts a step.
    using TKind = TTypedPiece::TKind;
    const std::size_t base = Pool.size();
    Pool += text;
    std::size_t from = 0;
    for (const TTypedPiece& piece : pieces) {
        const std::size_t at = from;
        from = piece.End;
        if (from == at)
            continue;
        const bool enter = piece.Kind == TKind::Enter;
        const TTextBuffer::Pos place = pos + TByteCount(at);
        const TByteCount length(from - at);
        if (Done > 0 && Steps[Done - 1].Run == TUndoRun::Typing) {
            Record& last = Records.back();
            if (last.What == Kind::Insert && last.Pos + last.Length == place) {
                // The saved state was this step as it stood; it is gone once the step grows.
                if (SavedSteps == Done)
                    SavedSteps = Unreachable;
                last.Length += length;
                if (enter)
                    Boundary();
                continue;
            }
        }
        const TEditState state = at == 0 ? before : TEditState{place, place, place};
        Steps.push_back({Records.size(), state, enter ? TUndoRun::None : TUndoRun::Typing});
        Records.push_back({Kind::Insert, false, place, base + at, length});
        if (SavedSteps != Unreachable && Done < SavedSteps)
            SavedSteps = Unreachable;
        ++Done;
    }
}

void TUndoHistory::RecordDelete(TTextBuffer::Pos pos, std::string removed,
                                const TEditState& before) {
    if (!removed.empty())
        Add(Keep(Kind::Delete, pos, removed, &removed), before, TUndoRun::None);
}

void TUndoHistory::RecordSubstitution(TSubstitution change, const TEditState& before) {
    if (change.Offsets.empty())
        return;
    DropUndone();
    const Record record{Kind::Substitute, false, change.Pos, Changes.size(), TByteCount()};
    Changes.push_back(std::make_unique<TSubstitution>(std::move(change)));
    Add(record, before, TUndoRun::None);
}

TUndoHistory::Record TUndoHistory::Keep(Kind what, TTextBuffer::Pos pos, std::string_view bytes,
                                        std::string* owned) {
    DropUndone();
    const TByteCount length(bytes.size());
    if (bytes.size() < PoolLimit) {
        const Record record{what, false, pos, Pool.size(), length};
        Pool += bytes;
        return record;
    }
    const Record record{what, true, pos, Owned.size(), length};
    if (owned != nullptr)
        Owned.push_back(std::move(*owned));
    else
        Owned.emplace_back(bytes);
    return record;
}

bool TUndoHistory::JoinTyping(TTextBuffer::Pos pos, std::string_view text) {
    if (Done == 0 || Steps[Done - 1].Run != TUndoRun::Typing)
        return false;
    Record& last = Records[RecordsEnd(Done - 1) - 1];
    if (last.What != Kind::Insert || last.Pos + last.Length != pos)
        return false;
    DropUndone();
    // The saved state was this step as it stood; it is gone once the step grows.
    if (SavedSteps == Done)
        SavedSteps = Unreachable;
    // The last record's bytes are the last ones kept.
    if (last.Own)
        Owned[last.At] += text;
    else
        Pool += text;
    last.Length += TByteCount(text.size());
    return true;
}

void TUndoHistory::Add(const Record& record, const TEditState& before, TUndoRun run) {
    const bool intoGroup = Done > 0 && GroupDepth > 0 && GroupOpen;
    try {
        if (!intoGroup)
            Steps.push_back({Records.size(), before, GroupDepth == 0 ? run : TUndoRun::None});
        try {
            Records.push_back(record);
        } catch (...) {
            if (!intoGroup)
                Steps.pop_back();
            throw;
        }
    } catch (...) {
        Forget(record);
        throw;
    }
    if (intoGroup) {
        // The saved state was this step as it stood; it is gone once the step grows.
        if (SavedSteps == Done)
            SavedSteps = Unreachable;
        Steps[Done - 1].Run = TUndoRun::None;
        return;
    }
    if (SavedSteps != Unreachable && Done < SavedSteps)
        SavedSteps = Unreachable;
    ++Done;
    if (GroupDepth > 0)
        GroupOpen = true;
}

void TUndoHistory::Forget(const Record& record) {
    if (record.What == Kind::Substitute)
        Changes.pop_back();
    else if (record.Own)
        Owned.pop_back();
    else
        Pool.resize(record.At);
}

void TUndoHistory::TagLastStep(std::uint16_t tag) {
    if (Done > 0 && Done == Steps.size())
        Steps[Done - 1].Tag = tag;
}

void TUndoHistory::DropUndone() {
    if (Done == Steps.size())
        return;
    const std::size_t first = Steps[Done].First;
    // The first dropped record of each store is where what is kept there ends.
    bool pool = false;
    bool owned = false;
    bool changes = false;
    for (std::size_t i = first; i < Records.size() && !(pool && owned && changes); ++i) {
        const Record& record = Records[i];
        if (record.What == Kind::Substitute) {
            if (!std::exchange(changes, true))
                Changes.resize(record.At);
        } else if (record.Own) {
            if (!std::exchange(owned, true))
                Owned.resize(record.At);
        } else if (!std::exchange(pool, true)) {
            Pool.resize(record.At);
        }
    }
    Records.resize(first);
    Steps.resize(Done);
}

std::size_t TUndoHistory::RecordsEnd(std::size_t step) const {
    return step + 1 < Steps.size() ? Steps[step + 1].First : Records.size();
}

std::string_view TUndoHistory::BytesOf(const Record& record) const {
    if (record.Own)
        return Owned[record.At];
    return std::string_view(Pool).substr(record.At, record.Length.Count());
}

void TUndoHistory::Boundary() {
    if (Done > 0)
        Steps[Done - 1].Run = TUndoRun::None;
}

void TUndoHistory::BeginGroup() {
    if (GroupDepth++ == 0)
        GroupOpen = false;
    Boundary();
}

void TUndoHistory::EndGroup() {
    if (GroupDepth > 0 && --GroupDepth == 0)
        GroupOpen = false;
    Boundary();
}

void TUndoHistory::Apply(TTextBuffer& text, const Record& record, bool forward) const {
    switch (record.What) {
        case Kind::Insert:
        case Kind::Delete:
            if ((record.What == Kind::Insert) == forward)
                text.Insert(record.Pos, BytesOf(record));
            else
                text.Delete(record.Pos, record.Length);
            break;
        case Kind::Substitute:
            Changes[record.At]->Apply(text, forward);
            break;
    }
}

void TUndoHistory::ApplyStep(TTextBuffer& text, std::size_t first, std::size_t end, bool forward) {
    std::size_t applied = 0;
    try {
        for (; applied < end - first; ++applied)
            Apply(text, Records[forward ? first + applied : end - 1 - applied], forward);
    } catch (const std::bad_alloc&) {
        // A record that fails leaves the text as it was; after others of its step, the text
        // is between steps, and no step could be taken back correctly from there.
        if (applied > 0)
            Clear();
        throw;
    }
}

std::optional<TEditState> TUndoHistory::Undo(TTextBuffer& text) {
    if (Done == 0)
        return std::nullopt;
    Step& step = Steps[Done - 1];
    ApplyStep(text, step.First, RecordsEnd(Done - 1), false);
    step.Run = TUndoRun::None;
    --Done;
    GroupOpen = false;
    Boundary();
    return step.Before;
}

std::optional<TEditState> TUndoHistory::Redo(TTextBuffer& text) {
    if (Done == Steps.size())
        return std::nullopt;
    const std::size_t end = RecordsEnd(Done);
    ApplyStep(text, Steps[Done].First, end, true);
    const Record& last = Records[end - 1];
    TTextBuffer::Pos cursor = last.Pos;
    if (last.What == Kind::Insert) {
        cursor += last.Length;
    } else if (last.What == Kind::Substitute) {
        const TSubstitution& c = *Changes[last.At];
        const std::size_t n = c.Offsets.size();
        cursor += TByteCount(c.Offsets.back() - (n - 1) * c.OldLength + n * c.New.size());
    }
    ++Done;
    GroupOpen = false;
    return TEditState{cursor, cursor, cursor};
}

void TUndoHistory::Clear() {
    // Given back whole: a long session's lists need not outlive it.
    Records = std::vector<Record>();
    Steps = std::vector<Step>();
    Pool = std::string();
    Owned = std::vector<std::string>();
    Changes = std::vector<std::unique_ptr<TSubstitution>>();
    Done = 0;
    GroupOpen = false;
    SavedSteps = 0;
}

void TUndoHistory::MarkUnsaved() {
    SavedSteps = Unreachable;
}

void TUndoHistory::MarkSaved() {
    Boundary();
    SavedSteps = Done;
}
