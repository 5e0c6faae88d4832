// TEditor's commands: carrying one out, and the state of those an editor enables while its
// window is active.
#include "framework/editor/editor.h"

#include <algorithm>

#include "framework/editor/core/bracket_match.h"

#include "framework/core/text_mode.h"

namespace {

// Each command passes through three stages: the undo history is split or left running, a wrapped
// view gets the first chance to make the move, and the switch does whatever is left. The column
// aimed for is worked out before any move, because moves overwrite CurPos, and it survives only
// vertical commands. UpdateCommands enables or disables each command of the set below by the state
// of block, history and clipboard, while DisableEditCommands turns the whole set off. Both name
// the same twelve commands, so one added to either belongs in both.
const TCommandSet& EditCommands() {
    static const TCommandSet commands{cmCut,         cmCopy,     cmPaste,         cmUndo,
                                      cmRedo,        cmClear,    cmFind,          cmReplace,
                                      cmSearchAgain, cmGotoLine, cmPatternSearch, cmEncoding};
    return commands;
}

}  // namespace

// Returns true for a command the switch knows, even if nothing changed, as with a cut without a
// selection. An unknown one returns false early: the history has had its first boundary by then,
// but KeepGoal and GoalColumn are untouched.
bool TEditor::DoCommand(TCommand command, std::uint8_t selectMode) {
    // Every command is a step of its own; only typed characters, Enter, Backspaces and Deletes
    // run together.
    const bool run = command == cmNewLine || command == cmBackSpace || command == cmDelChar;
    if (run)
        EndRunAfterPause();
    else
        History.Boundary();
    // While wrapping, the column aimed for counts in the row, and the moves by lines go by rows.
    const TColumnCount column =
        KeepGoal ? GoalColumn
        : Wrap   ? TColumnCount(static_cast<std::size_t>(CurPos.X)) - CursorRowStart.Column
                 : TColumnCount(static_cast<std::size_t>(CurPos.X));
    // When this is true the cursor has already moved, and the cases below that test byRows must
    // not move it again. It has to follow the reading of column: with CurPos.X at 95 in a row that
    // starts at column 80, column is 15.
    const bool byRows = Wrap && WrapMove(command, selectMode, column);
    switch (command) {
        case cmCut:
            ClipCut();
            break;
        case cmCopy:
            ClipCopy();
            break;
        case cmPaste:
            ClipPaste();
            break;
        case cmUndo:
            Undo();
            break;
        case cmRedo:
            Redo();
            break;
        case cmGotoLine:
            GotoLine();
            break;
        case cmSyntaxColours:
            ToggleSyntax();
            break;
        case cmCompleteWord:
            CompleteWord();
            break;
        case cmMatchBracket:
            if (const auto pair = FindBracketPair(Buffer, CurPtr, AngleBrackets))
                SetCurPtr(pair->Match, selectMode);
            break;
        case cmClear:
            DeleteSelect();
            break;
        case cmCharLeft:
            SetCurPtr(Metrics.PrevChar(Buffer, CurPtr), selectMode);
            break;
        case cmCharRight:
            SetCurPtr(Metrics.NextChar(Buffer, CurPtr), selectMode);
            break;
        case cmWordLeft:
            SetCurPtr(WordLeft(CurPtr), selectMode);
            break;
        case cmWordRight:
            SetCurPtr(WordRight(CurPtr), selectMode);
            break;
        case cmLineStart:
            if (!byRows)
                SetCurPtr(Buffer.LineStart(CurPtr), selectMode);
            break;
        case cmLineEnd:
            if (!byRows)
                SetCurPtr(Buffer.LineEnd(CurPtr), selectMode);
            break;
        case cmLineUp:
        case cmLineDown:
            if (!byRows)
                SetCurPtr(LineMove(CurPtr, command == cmLineUp ? -1 : 1, column), selectMode);
            break;
        case cmPageUp:
        case cmPageDown: {
            if (byRows)
                break;
            // In a view of 25 rows a page is 24 lines, so one line stays visible as a link; a view
            // of one row still moves by one.
            const long page = std::max(1, Size.Y - 1);
            const long lines = command == cmPageUp ? -page : page;
            // Scrolling before the move keeps the cursor on its screen row. Near the text's end
            // ScrollTo stops early, and the cursor still goes on to the last line.
            ScrollTo(Delta.X, static_cast<int>(std::max(0L, Delta.Y + lines)));
            SetCurPtr(LineMove(CurPtr, lines, column), selectMode);
            break;
        }
        case cmTextStart:
            // SetCurPtr raises this to TextStart(), the lowest offset the cursor may take.
            SetCurPtr(Pos(), selectMode);
            break;
        case cmTextEnd:
            SetCurPtr(Buffer.End(), selectMode);
            break;
        case cmWindowStart:
        case cmWindowEnd: {
            if (byRows)
                break;
            const long line = command == cmWindowStart ? Delta.Y : Delta.Y + Size.Y - 1;
            SetCurPtr(LineMove(CurPtr, line - CurPos.Y, column), selectMode);
            break;
        }
        case cmNewLine:
            NewLine();
            break;
        case cmBackSpace:
            DeleteRange(Metrics.PrevChar(Buffer, CurPtr), CurPtr, true, TUndoRun::BackSpace);
            break;
        case cmDelChar:
            DeleteRange(CurPtr, Metrics.NextChar(Buffer, CurPtr), true, TUndoRun::Delete);
            break;
        case cmDelWord:
            DeleteRange(CurPtr, WordRight(CurPtr), false);
            break;
        case cmDelStart:
            DeleteRange(Buffer.LineStart(CurPtr), CurPtr, false);
            break;
        case cmDelEnd:
            DeleteRange(CurPtr, Buffer.LineEnd(CurPtr), false);
            break;
        case cmDelLine:
            // Ending at the next line's start takes the line break along, which cmDelEnd leaves in
            // place.
            DeleteRange(Buffer.LineStart(CurPtr), Buffer.NextLineStart(CurPtr), false);
            break;
        case cmInsMode:
            Overwrite = !Overwrite;
            SetState(sfCursorIns, Overwrite);
            break;
        case cmIndentMode:
            AutoIndent = !AutoIndent;
            break;
        case cmStartSelect:
            Selecting = true;
            // Collapses the block at the cursor, which becomes the anchor that later extending
            // moves start from.
            SetCurPtr(CurPtr, smNone);
            break;
        case cmEndSelect:
            // Without a selection in progress the present block stays as it is.
            if (Selecting)
                SetCurPtr(CurPtr, smExtend);
            Selecting = false;
            break;
        case cmHideSelect:
            Selecting = false;
            SetCurPtr(CurPtr, smNone);
            break;
        case cmSelectAll:
            SetSelect(Pos(), Buffer.End(), false);
            break;
        case cmFind:
            Find();
            break;
        case cmReplace:
            Replace();
            break;
        case cmSearchAgain:
            // Repeats whichever kind of search ran last, a pattern search with or without
            // replacing as before.
            if (PatternSearchedLast)
                DoPatternSearch(PatternReplacedLast);
            else
                DoSearchReplace();
            break;
        case cmPatternSearch:
            PatternSearch();
            break;
        case cmLineNumbers:
            ToggleLineNumbers();
            break;
        case cmSoftWrap:
            ToggleWrap();
            break;
        case cmEncoding:
            ChooseEncoding();
            break;
        default:
            return false;
    }
    // Closes the step, so that typing after this command is undone apart from it.
    if (!run)
        History.Boundary();
    // Going down from column 40 across a line of 10 characters, the goal stays 40 and the next
    // long line gets the cursor back there. Any other known command drops the goal.
    KeepGoal = command == cmLineUp || command == cmLineDown || command == cmPageUp ||
               command == cmPageDown || command == cmWindowStart || command == cmWindowEnd;
    if (KeepGoal)
        GoalColumn = column;
    return true;
}

void TEditor::UpdateCommands() {
    auto set = [](TCommand command, bool enable) {
        if (enable)
            EnableCommand(command);
        else
            DisableCommand(command);
    };
    set(cmUndo, CanUndo && History.CanUndo());
    set(cmRedo, CanUndo && History.CanRedo());
    set(cmGotoLine, true);
    // In the clipboard's own editor these three stay as they were, since ClipCopy and ClipPaste
    // refuse to work on it. Paste depends on a selection in the clipboard because the selected
    // block there is what InsertFrom takes.
    if (!IsClipboard()) {
        set(cmCut, HasSelection());
        set(cmCopy, HasSelection());
        set(cmPaste, Clipboard != nullptr && Clipboard->HasSelection());
    }
    set(cmClear, HasSelection());
    set(cmFind, true);
    set(cmReplace, true);
    set(cmSearchAgain, true);
    set(cmPatternSearch, true);
    // Other encodings than code page 437 are shown only on a Unicode screen.
    set(cmEncoding, UnicodeScreen());
}

void TEditor::DisableEditCommands() {
    DisableCommands(EditCommands());
}
