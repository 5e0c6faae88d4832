// UndoHistory: steps of records, newest last. A step grows only while typing continues at its
// end or while a group is open; everything else starts a new step.
#include "framework/editor/undo_history.h"

#include <utility>

// Keeps edits as a stack of steps, each a list of inserts and deletes that Undo reverses together.
// The Record methods go through Add, which extends the newest step or opens another, depending on
// Typing and GroupOpen. SavedSteps is the step count at the last save, or Unreachable once undoing
// cannot lead back to that text. Edits must be recorded in the order they were made, because each
// position refers to the text as it then stood.
void UndoHistory::RecordInsert(TextBuffer::Pos pos, std::string_view text,
                               const EditState& before) {
    if (text.empty())
        return;
    Add({true, pos, std::string(text), before}, text.size() == 1);
}

void UndoHistory::RecordTyped(TextBuffer::Pos pos, std::string_view text, const EditState& before) {
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        // Only the first byte has the caller's state; later ones get a state built from their own
        // position.
        const EditState at = i == 0 ? before : EditState{pos + i, pos + i, pos + i};
        Add({true, pos + i, std::string(1, text[i]), at}, true);
        // Once a step is open for typing, the rest of the bytes join it.
        const Step& top = Steps.back();
        // Inside a group Typing stays false, so there every byte becomes its own record.
        if (top.Typing && top.Records.back().Pos + top.Records.back().Bytes.size() == pos + i + 1)
            break;
    }
    if (i + 1 < text.size())
        Steps.back().Records.back().Bytes.append(text.substr(i + 1));
}

void UndoHistory::RecordDelete(TextBuffer::Pos pos, std::string_view removed,
                               const EditState& before) {
    if (removed.empty())
        return;
    Add({false, pos, std::string(removed), before}, false);
}

void UndoHistory::Add(Record record, bool typed) {
    if (!Steps.empty()) {
        Step& top = Steps.back();
        Record& last = top.Records.back();
        bool joinsTyping =
            typed && top.Typing && last.IsInsert && last.Pos + last.Bytes.size() == record.Pos;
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
    // Saved at 3 steps and undone to 2, a new step would bring the count back to 3 with different
    // text.
    if (SavedSteps != Unreachable && Steps.size() < SavedSteps)
        SavedSteps = Unreachable;
    Steps.push_back({{std::move(record)}, typed && GroupDepth == 0});
    if (GroupDepth > 0)
        GroupOpen = true;
}

void UndoHistory::Boundary() {
    if (!Steps.empty())
        Steps.back().Typing = false;
}

void UndoHistory::BeginGroup() {
    // Only the outermost group resets GroupOpen; nested ones share its step.
    if (GroupDepth++ == 0)
        GroupOpen = false;
    Boundary();
}

void UndoHistory::EndGroup() {
    if (GroupDepth > 0 && --GroupDepth == 0)
        GroupOpen = false;
    Boundary();
}

std::optional<EditState> UndoHistory::Undo(TextBuffer& text) {
    if (Steps.empty())
        return std::nullopt;
    Step step = std::move(Steps.back());
    Steps.pop_back();
    // Newest first, so each position is valid again when its record is reversed.
    for (auto it = step.Records.rbegin(); it != step.Records.rend(); ++it) {
        if (it->IsInsert) {
            text.Delete(it->Pos, it->Bytes.size());
        } else {
            text.Insert(it->Pos, it->Bytes);
        }
    }
    // Later edits must not join the step now on top, which was finished earlier.
    GroupOpen = false;
    Boundary();
    return step.Records.front().Before;
}

void UndoHistory::Clear() {
    Steps.clear();
    GroupOpen = false;
    SavedSteps = 0;
}

void UndoHistory::MarkSaved() {
    // Typing after a save then opens a new step, and the saved state stays reachable by undo.
    Boundary();
    SavedSteps = Steps.size();
}
