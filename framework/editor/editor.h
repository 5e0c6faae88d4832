// TEditor: a view onto one TTextBuffer with a cursor, a selection, insert and overwrite modes,
// auto-indent, undo, find and replace, and cut, copy and paste through the Clipboard editor.
// The editor owns its text and history; the scroll bars and the indicator belong to the window
// and are only pointed at. Positions are byte offsets; columns and lines count from 0, and
// only the visible part of the text is ever measured or drawn. A text is code page 437 or
// UTF-8 (see TTextMetrics); typed, pasted and copied text is converted to the text's encoding,
// and a character the text's encoding lacks is refused whole, with edNoCodePageChar.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/view.h"
#include "framework/editor/core/line_columns.h"
#include "framework/editor/core/text_buffer.h"
#include "framework/editor/core/text_metrics.h"
#include "framework/editor/core/undo_history.h"
#include "framework/editor/core/wrap_rows.h"
#include "framework/editor/editor_dialog.h"
#include "framework/editor/syntax/syntax_class.h"

class TScrollBar;
class TIndicator;
class TLongWork;
class TSyntaxHighlighter;
class TSyntaxLines;

// How SetCurPtr treats the selection: collapse it to the cursor, or extend it to the cursor.
inline constexpr std::uint8_t smNone = 0;
inline constexpr std::uint8_t smExtend = 0x01;
inline constexpr std::uint8_t smDouble = 0x02;  // a double click: whole words

class TEditor : public TView {
  public:
    using Pos = TTextBuffer::Pos;

    TEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
            TIndicator* indicator);
    ~TEditor() override;

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    void ChangeBounds(const TRect& bounds) override;
    bool Valid(TCommand command) override;

    // The text
    const TTextBuffer& Text() const { return Buffer; }
    TTextEncoding Encoding() const { return Metrics.GetEncoding(); }
    // Takes the text's bytes as `encoding` from now on (loading decides it); invalidBytes: a
    // UTF-8 text holds bytes that are no UTF-8.
    void SetEncoding(TTextEncoding encoding, bool invalidBytes = false);
    // Where the text proper begins: after a UTF-8 text's byte order mark, which is kept but
    // never edited.
    Pos TextStart() const;
    // Replaces the whole text without undo; the cursor goes to the start and the text counts as
    // unmodified (loading).
    void SetText(std::string_view text);
    // Replaces the selection (or inserts at the cursor) with text as one undo step, or as part
    // of the run given; the new text is selected when selectText. False (and nothing changed)
    // when memory ran out.
    bool InsertText(std::string_view text, bool selectText, TUndoRun run = TUndoRun::None);
    // Inserts the selected text of another editor.
    bool InsertFrom(TEditor* editor);
    void DeleteSelect();
    std::string SelectedText() const;

    // Cursor and selection
    bool HasSelection() const { return SelStart != SelEnd; }
    void SetSelect(Pos from, Pos to, bool cursorAtStart);
    void SetCurPtr(Pos pos, std::uint8_t selectMode);
    // Scrolls as little as needed for the cursor to be visible.
    void TrackCursor();
    void ScrollTo(int x, int y);

    // Commands
    bool ClipCopy();
    void ClipCut();
    void ClipPaste();
    void Undo();
    // Makes the last undone step again.
    void Redo();
    // Asks for a line number (edGotoLine) and moves to the start of that line; beyond the
    // end, to the last line.
    void GotoLine();
    void Find();
    void Replace();
    // Searches (and replaces, with efDoReplace) with the program-wide settings below.
    void DoSearchReplace();
    // Asks for a pattern (a regular expression, see TPattern) and a replacement (edPatternSearch)
    // and finds or replaces it as DoPatternSearch does.
    void PatternSearch();
    // Asks for an encoding (edEncoding) and reads the text's bytes in it, or converts the text
    // to it (one undo step, which takes the encoding back too).
    void ChooseEncoding();
    // The same bytes read in another encoding; nothing changes on disk until a save.
    void ReadTextAs(TTextEncoding encoding);
    // The characters kept, their bytes in another encoding; false, the text as it was, when the
    // encoding lacks one of them (told with edNoEncodingChar) or memory ran out.
    bool ConvertTextTo(TTextEncoding encoding);
    // Finds the pattern after the cursor, or replaces it (prompting, all of it) as the options
    // say, with the program-wide pattern settings below.
    void DoPatternSearch(bool replace);
    // Completes the word before the cursor with a word of the open texts that begins with it,
    // the nearest first: this text outwards from the cursor, then the other editors, the one
    // active last first. Again at once, it replaces its offer with the next one, and after the
    // last gives back the word as it was typed. Nothing happens where nothing fits.
    void CompleteWord();
    // Enables or disables the editing commands for this editor's state.
    virtual void UpdateCommands();
    bool IsClipboard() const { return Clipboard == this; }

    // Screen position of the cursor, for the replace prompt.
    TPoint CursorOnScreen() const;

    // Line numbers (Alt-Z): a column of them left of the text, as wide as the last line's
    // number and a blank; the text's columns start after it.
    void ToggleLineNumbers();
    bool LineNumbersShown() const { return LineNumbers; }
    int GutterWidth() const;
    // Columns of the view that show text.
    int TextWidth() const { return std::max(1, Size.X - GutterWidth()); }

    // Soft wrap (Shift-F8): each line cut into rows of the text's width, no character split
    // (see TWrapRows) and nothing scrolled sideways. Up and Down go by rows, Home and End to the
    // row's ends first, PgUp and PgDn by rows; the vertical scroll bar still counts lines.
    void ToggleWrap();
    bool Wrapping() const { return Wrap; }

    // Syntax colours: the language of this text (nullptr: none), shown unless switched off
    // for this editor (F8) or for all (SyntaxColoursWanted).
    void SetSyntax(std::shared_ptr<TSyntaxHighlighter> highlighter);
    bool SyntaxShown() const;
    void ToggleSyntax();
    // A slice of putting right the states guessed after a far jump (cmIdleWork), redrawn
    // when they were wrong; more is set while some are left.
    void SettleSyntax(bool& more);
    // The language's name, "" when the text has none.
    std::string SyntaxName() const;
    // Each class's foreground on the background of the editor's normal colour (0: the normal
    // colour), as the program chose them for its palette; false turns colours off throughout.
    static std::array<std::uint8_t, SyntaxClassCount>& SyntaxForeground;
    static bool& SyntaxColoursWanted;

    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    TIndicator* Indicator;

    Pos CurPtr;
    Pos SelStart;
    Pos SelEnd;
    TPoint Delta;   // first column and first line shown
    TPoint Limit;   // columns and lines the scroll bars reach
    TPoint CurPos;  // cursor column and line
    bool Modified = false;
    bool Selecting = false;  // ^K^B: cursor movement extends the selection
    bool Overwrite = false;
    bool AutoIndent = false;
    bool CanUndo = true;
    bool IsValid = true;
    // The text's line ends are CR LF, so Enter inserts CR LF in every build.
    bool CrLfText = false;
    // < and > pair as brackets (C-like texts), for the bracket matching the one at the cursor,
    // which is shown and Alt-B jumps to.
    bool AngleBrackets = false;
    // A UTF-8 text that holds bytes that are no UTF-8: each shows as a cell of its own and is
    // kept as it is.
    bool InvalidBytes = false;

    // The encoding of new and empty texts: UTF-8 when the program runs on a Unicode screen under
    // a UTF-8 locale, else code page 437. Set by the program.
    static TTextEncoding& NewTextEncoding;

    // The clock that tells a pause in editing: a second or more ends a run of typing,
    // Backspaces or Deletes. Tests set their own.
    using TClock = std::chrono::steady_clock::time_point (*)();
    static TClock& Clock;

    // The last find and replace settings, shared by all editors (^L repeats them). They are
    // UTF-8 on a Unicode screen (see UnicodeScreen), else code page 437.
    static ShortString& FindStr;
    static ShortString& ReplaceStr;
    static std::uint32_t& EditorFlags;
    // The pattern search's own settings; ^L repeats the pattern search when it came last.
    static ShortString& PatternStr;
    static ShortString& PatternReplaceStr;
    static std::uint32_t& PatternFlags;
    static bool& PatternSearchedLast;
    static bool& PatternReplacedLast;

  protected:
    // Turns keys (with the ^Q and ^K prefixes) into editor commands; HandleEvent lets Shift
    // with a movement key extend the selection.
    void ConvertEvent(TEvent& event);
    // The editor's own commands; false when the command is not one of them.
    virtual bool DoCommand(TCommand command, std::uint8_t selectMode);
    // Disables every command an editor enables while focused.
    virtual void DisableEditCommands();
    // Replaces [from, to) by text, recording one undo step, or joining the run given when it
    // only inserts or only removes. False when memory ran out.
    bool ReplaceRange(Pos from, Pos to, std::string_view text, TUndoRun run = TUndoRun::None);
    // Recomputes the cursor's line and column, the view's position and the commands after a
    // change; scroll bars and indicator follow with UpdateShown.
    void Update(bool moved);
    // Brings scroll bars and indicator up to date; the program asks for it once the events
    // waiting are handled (cmUpdateShown), so a burst of keys sets them once.
    void UpdateShown();
    // Tells the window that the text's encoding or its bytes that are no UTF-8 changed.
    void EncodingChanged();
    // After Buffer was given a new text: cursor to the start, no history, unmodified.
    void TextReplaced(bool crLf);

    TTextBuffer Buffer;
    TTextMetrics Metrics;
    TUndoHistory History;

  private:
    enum class Prefix { None, Q, K };
    struct TTypedRun;

    // The bytes from p on, up to lineEnd and at most `cells` of them, that Draw shows as they
    // stand: printable ASCII, the last one not followed by a combining mark. At most the piece
    // of the text before its gap.
    std::string_view AsciiRun(Pos p, Pos lineEnd, TColumnCount cells) const;
    void NewLine();
    // Appends Enter's line end with the indentation auto-indent copies to `pending`, keys typed
    // ahead of the text with the cursor after them, whose line starts at `lineStart` in them
    // (npos: in the text). Returns where the new line starts in `pending`.
    std::size_t AppendNewLine(std::string& pending, std::size_t lineStart) const;
    // AppendNewLine for a cursor's line that starts in the text.
    std::size_t AppendNewLineInText(std::string& pending) const;
    // A typed key's bytes in this text's encoding; false, with the character, when it lacks it.
    bool EncodeTyped(const TKeyDownEvent& key, std::string& typed, char32_t& missing) const;
    // False when the character was refused or memory ran out.
    bool InsertTyped(const TKeyDownEvent& key);
    // Takes the characters and Enter keys waiting behind a typed character in one step, with
    // `first`, the bytes of that character when it is not in the text yet.
    void TypeWaitingKeys(std::string_view first = {});
    // Puts the keys typed ahead into the text at the cursor and moves the cursor after them;
    // false when memory ran out (after as many of them as fitted).
    bool InsertRun(TTypedRun& run);
    // Text from a paste ('\n' line ends), inserted with this text's line ends.
    void InsertPasted(std::string_view text, bool utf8);
    // Converts text given in `from` to this text's encoding; false after refusing a character
    // this encoding lacks.
    bool ConvertForText(std::string_view text, TTextEncoding from, std::string& out);
    // Says that ch cannot go into this text.
    void RefuseChar(char32_t ch);
    // Closes the undo step of a run of overwriting.
    void EndTypingGroup();
    // Deletes [from, to), or the selection instead when there is one and delSelect is set.
    void DeleteRange(Pos from, Pos to, bool delSelect, TUndoRun run = TUndoRun::None);
    // Ends the run of edits when the last one was a second or more ago.
    void EndRunAfterPause();
    Pos LineMove(Pos pos, long lines, TColumnCount column) const;
    Pos WordLeft(Pos pos) const;
    Pos WordRight(Pos pos) const;
    Pos WordStartAt(Pos pos) const;
    Pos WordEndAt(Pos pos) const;
    Pos PosOfPoint(TPoint local);
    void TrackMouse(TEvent& event);
    void ScrollBarsChanged();
    void TakeBack(bool undo);
    // The next match from `from` that starts before `limit`, searched in pieces; NotFound also
    // when Esc stopped it.
    Pos FindFrom(Pos from, std::string_view pattern, std::uint32_t options, TLongWork& work,
                 Pos limit = TTextBuffer::NotFound);
    // Selects the next match after the cursor that starts before `limit`.
    bool Search(std::string_view findStr, std::uint32_t options, TLongWork& work,
                Pos limit = TTextBuffer::NotFound);
    // Selects [from, to) found by a search, bringing it into the middle of the view when it was
    // out of sight.
    void ShowFound(Pos from, Pos to);
    // Replace all without prompting in [from, to): piece by piece, each piece one substitution
    // of the one undo step; Esc stops between pieces, keeping what was replaced. Returns how many
    // were replaced.
    std::size_t ReplaceAllAtOnce(std::uint32_t flags, std::string_view pattern,
                                 std::string_view replacement, Pos from, Pos to, TLongWork& work);
    // Applies one piece's substitution to the text, recorded for undo (the history cleared
    // when there is no room to record it). Throws std::bad_alloc with the text unchanged.
    void ApplySubstitution(TSubstitution change, const TEditState& before);
    // After a replace all: the cursor, no selection, after the last replacement (if any).
    void PlaceAfterReplacing(Pos lastEnd);
    // After replacing all from `start` on: when matches stand before it, asks whether to go on
    // from the text's start (edReplaceFromStart).
    bool ReplaceFromStart(Pos start, bool matchesBefore);
    // Says how many were replaced (edReplacedCount), or that nothing was found.
    void ReportReplaced(std::size_t count, bool stopped);
    struct TPatternReplace;
    // The pattern's replace all, prompting or not, in [from, to); returns how many.
    std::size_t PatternReplaceAll(TPatternReplace& replace, Pos from, Pos to, TLongWork& work);
    std::size_t PatternReplacePrompted(TPatternReplace& replace, Pos from, Pos to, TLongWork& work,
                                       bool& cancelled);

    // The words of this text within reach of `around` that begin with `prefix` and are
    // longer, the nearest first, in this text's encoding; the word at `skip` left out.
    void WordsAround(std::string_view prefix, Pos around, Pos skip,
                     std::vector<std::string>& words) const;
    // A completion whose offers go on while completing is all that is done.
    struct TCompletion {
        Pos WordStart;       // of the word being completed
        TByteCount Typed;    // bytes of it typed
        TByteCount Offered;  // bytes of the offer after them
        std::vector<std::string> Candidates;
        std::size_t Next = 0;
    };
    std::optional<TCompletion> Completing;

    std::unique_ptr<TSyntaxLines> Syntax;
    bool SyntaxOff = false;                // switched off for this editor
    std::vector<TSyntaxClass> RowClasses;  // the classes of the row being drawn
    // Draws the line numbers of the rows from `firstLine` on into the gutter.
    void DrawGutter(std::size_t firstLine, std::uint8_t normal);
    // One row of the gutter: the number of `line` (none below the text or on a row that goes
    // on with a line).
    void DrawGutterRow(int y, std::size_t line, bool numbered, std::uint8_t normal);
    // The terminal cursor where the text cursor stands, after the gutter.
    void PlaceCursor();

    // Where the text's changes go: the syntax states, the wrapped rows and the cursor line's
    // columns.
    void FollowTextChanges();
    // The cursor line's columns, up to date with the text and its encoding.
    TLineColumns& LineColumns();
    // A row of the wrapped text: line and row within it.
    struct TRowPlace {
        std::size_t Line = 0;
        std::size_t Row = 0;
        friend auto operator<=>(const TRowPlace&, const TRowPlace&) = default;
    };
    // The wrapped rows, up to date with the text and the view's width.
    TWrapRows& WrapRows();
    // The start of `place`'s row; a row beyond its line's last is taken as the last.
    TRowStart RowStartAt(TRowPlace& place);
    // Steps to the next row of the text; false on its last row.
    bool StepRowDown(TRowPlace& place, TRowStart& start);
    // `rows` rows down or up, stopping at the text's last or first row.
    TRowPlace RowsDown(TRowPlace place, std::size_t rows);
    TRowPlace RowsUp(TRowPlace place, std::size_t rows);
    // The screen row that shows `place`: -1 above the view, at most `most`.
    int ScreenRowOf(TRowPlace place, int most);
    // The character of `place`'s row in `cell` of it (see wrap_rows::PositionInRow).
    Pos PositionAt(TRowPlace place, TColumnCount cell);
    TRowPlace TopPlace() const { return {static_cast<std::size_t>(Delta.Y), TopRow}; }
    TRowPlace CursorPlace() const { return {static_cast<std::size_t>(CurPos.Y), CursorRow}; }
    // Scrolls by rows, down as far as the last row reaches the view's bottom.
    void ScrollRows(long rows);
    void ScrollToRow(TRowPlace top);
    void TrackCursorRows();
    // The commands of movement while wrapping; false for the others.
    bool WrapMove(TCommand command, std::uint8_t selectMode, TColumnCount cell);

    bool Wrap = false;
    std::size_t TopRow = 0;     // while wrapping: the first row of line Delta.Y shown
    std::size_t CursorRow = 0;  // and the cursor's row of its line, which starts there
    TRowStart CursorRowStart;
    TWrapRows Rows;
    TLineColumns Columns;

    Prefix KeyState = Prefix::None;
    bool LineNumbers = false;
    Pos SelectAnchor;         // the other end of the selection from the cursor
    TColumnCount GoalColumn;  // the column vertical movement aims for
    bool KeepGoal = false;
    bool TypingGroup = false;                        // an overwriting run's undo step is open
    std::chrono::steady_clock::time_point LastEdit;  // of the last typed key, Backspace or Delete
    bool ShownOutOfDate = true;  // scroll bars and indicator wait for UpdateShown
    bool SettingBars = false;    // UpdateShown is setting the bars
};
