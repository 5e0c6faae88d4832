// TUndoHistory: steps of records, newest last, and the undone steps for redo. A step grows only
// while typing continues at its end or while a group is open; everything else starts a new step.
#include "framework/editor/core/undo_history.h"

#include <utility>

void TSubstitution::Apply(TTextBuffer& text, bool forward) const {
    if (Offsets.empty())
        return;
    const std::size_t from = forward ? OldLength : New.size();
    const std::size_t n = Offsets.size();
    // Piece i starts at Offsets[i] in the old stretch, shifted by the pieces before it in the
    // new one.
    auto start = [&](std::size_t i) -> std::size_t {
        return forward ? Offsets[i] : Offsets[i] - i * OldLength + i * New.size();
    };
    const std::size_t span = start(n - 1) + from;
    const std::size_t to = forward ? New.size() : OldLength;
    std::string result;
    result.reserve(span - n * from + n * to);
    std::size_t copied = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = start(i);
        result += text.Text(Pos + copied, at - copied);
        if (forward)
            result += New;
        else
            result.append(Old, i * OldLength, OldLength);
        copied = at + from;
    }
    // Inserting first: only it can run out of memory, and then nothing has changed yet.
    text.Insert(Pos, result);
    text.Delete(Pos + result.size(), span);
}

void TUndoHistory::RecordInsert(TTextBuffer::Pos pos, std::string_view text,
                                const TEditState& before) {
    if (text.empty())
        return;
    Add({Kind::Insert, pos, std::string(text), before, nullptr}, text.size() == 1);
}

void TUndoHistory::RecordTyped(TTextBuffer::Pos pos, std::string_view text,
                               const TEditState& before) {
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const TEditState at = i == 0 ? before : TEditState{pos + i, pos + i, pos + i};
        Add({Kind::Insert, pos + i, std::string(1, text[i]), at, nullptr}, true);
        // Once a step is open for typing, the rest of the bytes join it.
        const Step& top = Steps.back();
        if (top.Typing && top.Records.back().Pos + top.Records.back().Bytes.size() == pos + i + 1)
            break;
    }
    if (i + 1 < text.size())
        Steps.back().Records.back().Bytes.append(text.substr(i + 1));
}

void TUndoHistory::RecordDelete(TTextBuffer::Pos pos, std::string_view removed,
                                const TEditState& before) {
    if (removed.empty())
        return;
    Add({Kind::Delete, pos, std::string(removed), before, nullptr}, false);
}

void TUndoHistory::RecordSubstitution(TSubstitution change, const TEditState& before) {
    if (change.Offsets.empty())
        return;
    const TTextBuffer::Pos pos = change.Pos;
    Add({Kind::Substitute, pos, {}, before, std::make_unique<TSubstitution>(std::move(change))},
        false);
}

void TUndoHistory::Add(Record record, bool typed) {
    Undone.clear();
    if (!Steps.empty()) {
        Step& top = Steps.back();
        Record& last = top.Records.back();
        bool joinsTyping = typed && top.Typing && last.What == Kind::Insert &&
                           last.Pos + last.Bytes.size() == record.Pos;
        if (joinsTyping || (GroupDepth > 0 && GroupOpen)) {
            // The saved state was this step as it stood; it is gone once the step grows.
            if (SavedSteps == Steps.size())
                SavedSteps = Unreachable;
            if (joinsTyping) {
                last.Bytes += record.Bytes;
            } else {
                top.Records.push_back(std::move(record));
                top.Typing = false;
            }
            return;
        }
    }
    if (SavedSteps != Unreachable && Steps.size() < SavedSteps)
        SavedSteps = Unreachable;
    // Moved, not copied from a list: the record's bytes keep their memory.
    Step step;
    step.Records.push_back(std::move(record));
    step.Typing = typed && GroupDepth == 0;
    Steps.push_back(std::move(step));
    if (GroupDepth > 0)
        GroupOpen = true;
}

void TUndoHistory::Boundary() {
    if (!Steps.empty())
        Steps.back().Typing = false;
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

void TUndoHistory::Apply(TTextBuffer& text, const Record& record, bool forward) {
    switch (record.What) {
        case Kind::Insert:
        case Kind::Delete:
            if ((record.What == Kind::Insert) == forward)
                text.Insert(record.Pos, record.Bytes);
            else
                text.Delete(record.Pos, record.Bytes.size());
            break;
        case Kind::Substitute:
            record.Change->Apply(text, forward);
            break;
    }
}

std::optional<TEditState> TUndoHistory::Undo(TTextBuffer& text) {
    if (Steps.empty())
        return std::nullopt;
    Step step = std::move(Steps.back());
    Steps.pop_back();
    for (auto it = step.Records.rbegin(); it != step.Records.rend(); ++it)
        Apply(text, *it, false);
    GroupOpen = false;
    Boundary();
    const TEditState before = step.Records.front().Before;
    step.Typing = false;
    Undone.push_back(std::move(step));
    return before;
}

std::optional<TEditState> TUndoHistory::Redo(TTextBuffer& text) {
    if (Undone.empty())
        return std::nullopt;
    Step step = std::move(Undone.back());
    Undone.pop_back();
    for (const Record& record : step.Records)
        Apply(text, record, true);
    const Record& last = step.Records.back();
    TTextBuffer::Pos cursor = last.Pos;
    if (last.What == Kind::Insert) {
        cursor += last.Bytes.size();
    } else if (last.What == Kind::Substitute) {
        const TSubstitution& c = *last.Change;
        const std::size_t n = c.Offsets.size();
        cursor += c.Offsets.back() - (n - 1) * c.OldLength + n * c.New.size();
    }
    Steps.push_back(std::move(step));
    GroupOpen = false;
    return TEditState{cursor, cursor, cursor};
}

void TUndoHistory::Clear() {
    Steps.clear();
    Undone.clear();
    GroupOpen = false;
    SavedSteps = 0;
}

void TUndoHistory::MarkSaved() {
    Boundary();
    SavedSteps = Steps.size();
}
