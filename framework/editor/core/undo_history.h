// TUndoHistory: the edits made to one TTextBuffer since it was opened, in steps that Undo takes
// back one at a time and Redo brings back again, as far as undo went. Each record keeps the
// bytes it inserted or removed, each step the cursor and selection from before it. A run of
// typing (inserts at the advancing position), of Backspaces or of Deletes at one place joins
// one step until Boundary() is called or an edit of another kind comes; BeginGroup/EndGroup
// make a compound edit one step. A new edit after Undo ends the redo chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/editor/core/text_buffer.h"

// Cursor and selection of the view, restored when an edit is taken back.
struct TEditState {
    TTextBuffer::Pos Cursor;
    TTextBuffer::Pos SelStart;
    TTextBuffer::Pos SelEnd;
    friend bool operator==(const TEditState&, const TEditState&) = default;
};

// Many equal-length pieces of a stretch of text replaced by one text (replace all), kept
// compactly: where each piece was, what it held, and what took its place.
struct TSubstitution {
    TTextBuffer::Pos Pos;  // where the stretch starts
    // Bytes from Pos on, kept small: a replace all may hold millions.
    std::vector<std::uint32_t> Offsets;  // of the pieces in the old stretch, ascending
    std::size_t OldLength = 0;           // every piece's length in the old text
    std::string Old;                     // the pieces' old bytes, one after the other
    std::string New;                     // what replaces each piece
    // Pieces of differing lengths (a pattern's matches and their replacements): each piece's
    // old and new length, with New holding the new pieces one after the other. Empty when
    // every piece is OldLength long and replaced by the same New.
    std::vector<std::uint32_t> OldLengths;
    std::vector<std::uint32_t> NewLengths;

    // Replaces the pieces by New (forward) or puts the old pieces back (backward). Throws
    // std::bad_alloc with the text unchanged.
    void Apply(TTextBuffer& text, bool forward) const;
};

// The kind of run an edit joins: the edits of one run at one place are one step.
enum class TUndoRun : std::uint8_t {
    None,       // a step of its own
    Typing,     // inserted at the end of the last insert
    BackSpace,  // removed right before the last removal
    Delete,     // removed where the last removal was
};

// A piece of a run of keys recorded at once (RecordRun): where its bytes end in the run, and
// what gave them.
struct TTypedPiece {
    enum class TKind : std::uint8_t {
        Typed,  // characters, joining the run of typing
        Enter,  // a line end with its indentation, joining the run of typing and ending it
    };
    std::size_t End;
    TKind Kind;
};

class TUndoHistory {
  public:
    // Call after the buffer changed: `text` was inserted at `pos` / removed from `pos`.
    void RecordInsert(TTextBuffer::Pos pos, std::string_view text, const TEditState& before);
    void RecordDelete(TTextBuffer::Pos pos, std::string removed, const TEditState& before);
    // Typed text, of any length (a character, or a run of typing taken at once): joins the run
    // of typing, the same as RecordInsert for each byte in turn.
    void RecordTyped(TTextBuffer::Pos pos, std::string_view text, const TEditState& before);
    // A removal by Backspace or Delete (`run`), joining the run of its kind that ends or stands
    // where it removed.
    void RecordErased(TTextBuffer::Pos pos, std::string removed, const TEditState& before,
                      TUndoRun run);
    // The steps its keys give one by one for a run of them, `text` inserted at `pos` and cut
    // into `pieces`: a Typed piece as RecordTyped, an Enter as RecordTyped followed by a
    // boundary; `before` is the state before the first piece, the cursor sat after the bytes
    // before each other. A piece that finds no memory clears the history, as a half-recorded
    // step could not be taken back correctly.
    void RecordRun(TTextBuffer::Pos pos, std::string_view text, std::span<const TTypedPiece> pieces,
                   const TEditState& before);
    // Call after `change` was applied forward.
    void RecordSubstitution(TSubstitution change, const TEditState& before);

    // Ends the current run, so the next edit starts a new step.
    void Boundary();
    // Everything recorded between these is one step (they nest).
    void BeginGroup();
    void EndGroup();

    // A number the owner gives the last step (0: none), kept with it: what the step changed
    // besides the bytes, for the owner to change back with it.
    void TagLastStep(std::uint16_t tag);
    // The tag of the step Undo would take back / Redo would make again; 0 without one.
    std::uint16_t TagToUndo() const { return Done > 0 ? Steps[Done - 1].Tag : 0; }
    std::uint16_t TagToRedo() const { return Done < Steps.size() ? Steps[Done].Tag : 0; }

    bool CanUndo() const { return Done > 0; }
    bool CanRedo() const { return Done < Steps.size(); }
    std::size_t StepCount() const { return Done; }
    // Takes back the last step on `text` and returns the cursor and selection from before it,
    // or nothing when there is no step.
    std::optional<TEditState> Undo(TTextBuffer& text);
    // Makes the last undone step again and returns the cursor at the end of its last change.
    // Both throw std::bad_alloc when the text has no room for the step; the history is cleared
    // when part of the step was applied.
    std::optional<TEditState> Redo(TTextBuffer& text);
    void Clear();

    // The saved state: whether undoing (or editing) has brought the text back to it.
    void MarkSaved();
    bool AtSavePoint() const { return SavedSteps == Done; }
    // No state of the history is the saved one: the text differs from its file.
    void MarkUnsaved();

  private:
    enum class Kind : std::uint8_t { Insert, Delete, Substitute };
    struct Record {
        Kind What;
        bool Own;  // an insert's or delete's bytes have a string of their own in Owned
        TTextBuffer::Pos Pos;
        std::size_t At;     // where its bytes start in Pool, or its index in Owned or Changes
        TByteCount Length;  // bytes inserted or removed
    };
    struct Step {
        std::size_t First;  // its first record in Records
        TEditState Before;
        TUndoRun Run = TUndoRun::None;  // open for more edits of this run
        std::uint16_t Tag = 0;
    };

    // RecordRun piece by piece, and when the room for all its pieces is taken.
    void RecordPieces(TTextBuffer::Pos pos, std::string_view text,
                      std::span<const TTypedPiece> pieces, const TEditState& before);
    void RecordPiecesInRoom(TTextBuffer::Pos pos, std::string_view text,
                            std::span<const TTypedPiece> pieces, const TEditState& before);
    // Grows the last record when a typed insert at `pos` continues the open run of typing.
    bool JoinTyping(TTextBuffer::Pos pos, std::string_view text);
    // Keeps the bytes of a new record (moved from `owned` when given) and returns the record.
    Record Keep(Kind what, TTextBuffer::Pos pos, std::string_view bytes, std::string* owned);
    // Adds a record whose bytes are kept already, to the open step or as a new one.
    void Add(const Record& record, const TEditState& before, TUndoRun run);
    // Gives back what Keep kept for a record that could not be added.
    void Forget(const Record& record);
    void DropUndone();
    std::size_t RecordsEnd(std::size_t step) const;
    std::string_view BytesOf(const Record& record) const;
    void Apply(TTextBuffer& text, const Record& record, bool forward) const;
    // Applies the records [first, end) of one step, backward in reverse order.
    void ApplyStep(TTextBuffer& text, std::size_t first, std::size_t end, bool forward);

    // Every step in the order made, those from Done on undone (Redo brings back the one at
    // Done), and the records of all of them one after the other: a step is the stretch from its
    // First to the next step's, so a step costs no list of its own.
    std::vector<Record> Records;
    std::vector<Step> Steps;
    std::size_t Done = 0;
    // The bytes of the records, in their order: the small ones one after the other in Pool, so
    // that a burst of typed lines costs no allocation per line; large ones in strings of their
    // own, so that a big cut keeps its memory and no pool grows around it; the changes of
    // replace all.
    std::string Pool;
    std::vector<std::string> Owned;
    std::vector<std::unique_ptr<TSubstitution>> Changes;
    int GroupDepth = 0;
    bool GroupOpen = false;  // the current group already has its step
    // Steps at the last save; Unreachable once the saved state was undone and edited over.
    static constexpr std::size_t Unreachable = static_cast<std::size_t>(-1);
    std::size_t SavedSteps = 0;
};
