// TUndoHistory: the edits made to one TTextBuffer since it was opened, in steps that Undo takes
// back one at a time and Redo brings back again, as far as undo went. Each record keeps the
// bytes it inserted or removed and the cursor and selection from before it. Consecutive one-byte
// inserts at the advancing position (typing) join one step until Boundary() is called;
// BeginGroup/EndGroup make a compound edit one step. A new edit after Undo ends the redo chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/editor/core/text_buffer.h"

// Cursor and selection of the view, restored when an edit is taken back.
struct TEditState {
    TTextBuffer::Pos Cursor = 0;
    TTextBuffer::Pos SelStart = 0;
    TTextBuffer::Pos SelEnd = 0;
    friend bool operator==(const TEditState&, const TEditState&) = default;
};

// Many equal-length pieces of a stretch of text replaced by one text (replace all), kept
// compactly: where each piece was, what it held, and what took its place.
struct TSubstitution {
    TTextBuffer::Pos Pos = 0;            // where the stretch starts
    std::vector<std::uint32_t> Offsets;  // of the pieces in the old stretch, ascending
    std::size_t OldLength = 0;           // every piece's length in the old text
    std::string Old;                     // the pieces' old bytes, one after the other
    std::string New;                     // what replaces each piece

    // Replaces the pieces by New (forward) or puts the old pieces back (backward). Throws
    // std::bad_alloc with the text unchanged.
    void Apply(TTextBuffer& text, bool forward) const;
};

class TUndoHistory {
  public:
    // Call after the buffer changed: `text` was inserted at `pos` / removed from `pos`.
    void RecordInsert(TTextBuffer::Pos pos, std::string_view text, const TEditState& before);
    void RecordDelete(TTextBuffer::Pos pos, std::string_view removed, const TEditState& before);
    // The same steps as RecordInsert for each byte of `text` in turn (a run of typing taken at
    // once); the cursor sat after the bytes before each.
    void RecordTyped(TTextBuffer::Pos pos, std::string_view text, const TEditState& before);
    // Call after `change` was applied forward.
    void RecordSubstitution(TSubstitution change, const TEditState& before);

    // Ends the current run of typing, so the next edit starts a new step.
    void Boundary();
    // Everything recorded between these is one step (they nest).
    void BeginGroup();
    void EndGroup();

    bool CanUndo() const { return !Steps.empty(); }
    bool CanRedo() const { return !Undone.empty(); }
    std::size_t StepCount() const { return Steps.size(); }
    // Takes back the last step on `text` and returns the cursor and selection from before it,
    // or nothing when there is no step.
    std::optional<TEditState> Undo(TTextBuffer& text);
    // Makes the last undone step again and returns the cursor at the end of its last change.
    std::optional<TEditState> Redo(TTextBuffer& text);
    void Clear();

    // The saved state: whether undoing (or editing) has brought the text back to it.
    void MarkSaved();
    bool AtSavePoint() const { return SavedSteps == Steps.size(); }

  private:
    enum class Kind : std::uint8_t { Insert, Delete, Substitute };
    struct Record {
        Kind What;
        TTextBuffer::Pos Pos;
        std::string Bytes;
        TEditState Before;
        std::unique_ptr<TSubstitution> Change;  // only replace all has one; typing stays small
    };
    struct Step {
        std::vector<Record> Records;
        bool Typing = false;  // open for more typed bytes
    };

    void Add(Record record, bool typed);
    static void Apply(TTextBuffer& text, const Record& record, bool forward);

    std::vector<Step> Steps;
    std::vector<Step> Undone;  // newest last
    int GroupDepth = 0;
    bool GroupOpen = false;  // the current group already has its step
    // Steps at the last save; Unreachable once the saved state was undone and edited over.
    static constexpr std::size_t Unreachable = static_cast<std::size_t>(-1);
    std::size_t SavedSteps = 0;
};
