// TEditor's cursor and selection: moving by characters, words and lines, by the mouse, the
// scroll bars and the go-to-line dialog, and keeping the cursor in view.
#include "framework/editor/editor.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "framework/editor/indicator.h"
#include "framework/editor/syntax/syntax_lines.h"
#include "framework/windows/scroll_bar.h"

namespace {

// Moves the cursor through SetCurPtr, which finds the other end of the block, and SetSelect, which
// stores both ends and calls Update. Update derives line, column and limits from the offset,
// brings the cursor into view and draws; bars and indicator are only marked out of date until
// UpdateShown sets them. While wrapping, the top of the view is a line in Delta.Y plus a row of
// that line in TopRow, and the functions on TRowPlace walk rows instead of lines. Counts are
// capped at half of INT_MAX, which leaves room for adding view sizes.
int ClampToInt(std::size_t value) {
    return value > static_cast<std::size_t>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(value);
}

}  // namespace

void TEditor::TrackMouse(TEvent& event) {
    std::uint8_t selectMode = event.Mouse.Double ? smDouble : smNone;
    if (event.Mouse.ControlKeyState & kbShift)
        selectMode |= smExtend;
    // A click ends the run of typing, so text typed at the new place is undone on its own.
    History.Boundary();
    KeepGoal = false;
    do {
        TPoint local = MakeLocal(event.Mouse.Where);
        if (event.What == evMouseAuto && Wrap) {
            if (local.Y < 0)
                ScrollRows(-1);
            else if (local.Y >= Size.Y)
                ScrollRows(1);
        } else if (event.What == evMouseAuto) {
            // Held outside the text: scroll towards the mouse.
            int x = Delta.X, y = Delta.Y;
            // The gutter counts as outside on the left, so holding the mouse over it scrolls left.
            if (local.X < GutterWidth())
                --x;
            else if (local.X >= Size.X)
                ++x;
            if (local.Y < 0)
                --y;
            else if (local.Y >= Size.Y)
                ++y;
            ScrollTo(x, y);
        }
        // Turns the point into a cell of the text and pulls it to the nearest visible one: with a
        // gutter of 5, X 3 gives cell 0. The inner max keeps clamp's upper bound from falling
        // below its lower one in a tiny view.
        local.X = std::clamp(local.X - GutterWidth(), 0, std::max(0, TextWidth() - 1));
        local.Y = std::clamp(local.Y, 0, std::max(0, Size.Y - 1));
        SetCurPtr(PosOfPoint(local), selectMode);
        // The first pass sets the anchor unless Shift was held; from here on the block stretches
        // from it to the mouse.
        selectMode |= smExtend;
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
}

void TEditor::ScrollBarsChanged() {
    // The bars report what UpdateShown just gave them, or a scroll by the user.
    if (SettingBars)
        return;
    // A view without one of the bars keeps its present offset in that direction.
    TPoint d{HScrollBar != nullptr ? HScrollBar->Value : Delta.X,
             VScrollBar != nullptr ? VScrollBar->Value : Delta.Y};
    if (Wrap)
        d.X = 0;
    if (d != Delta) {
        // The bar counts whole lines, so a new top line begins with its first row.
        if (d.Y != Delta.Y)
            TopRow = 0;
        Delta = d;
        // Only the view moves: CurPtr stays, and the cursor may end up out of sight.
        PlaceCursor();
        DrawView();
    }
}

// Takes the ends in either order and clamps them to the text. The anchor is the end away from the
// cursor: 30 and 10 with cursorAtStart give a block from 10 to 30, the cursor at 10 and the anchor
// at 30.
void TEditor::SetSelect(Pos from, Pos to, bool cursorAtStart) {
    const Pos size = Buffer.End();
    const Pos start = TextStart();
    from = std::clamp(from, start, size);
    to = std::clamp(to, start, size);
    if (from > to)
        std::swap(from, to);
    SelStart = from;
    SelEnd = to;
    CurPtr = cursorAtStart ? from : to;
    SelectAnchor = cursorAtStart ? to : from;
    // Wherever the cursor is placed, it is shown (also at an unchanged offset after an edit or
    // a scroll).
    Update(true);
}

void TEditor::SetCurPtr(Pos pos, std::uint8_t selectMode) {
    pos = std::clamp(pos, TextStart(), Buffer.End());
    Pos anchor = (selectMode & smExtend) ? SelectAnchor : pos;
    // Both ends grow to whole words. With the anchor at 12 in a word from 10 to 15 and pos at 3 in
    // one from 2 to 6, the block is 2 to 15 and 15 becomes the anchor. Dragging back to the right
    // still covers the first word, as WordStartAt(15) finds 10 again.
    if (selectMode & smDouble) {
        if (pos < anchor) {
            pos = WordStartAt(pos);
            anchor = WordEndAt(anchor);
        } else {
            anchor = WordStartAt(anchor);
            pos = WordEndAt(pos);
        }
    }
    if (pos < anchor)
        SetSelect(pos, anchor, true);
    else
        SetSelect(anchor, pos, false);
}

void TEditor::ScrollTo(int x, int y) {
    // While wrapping, a line given goes to the top with its first row, and any line may.
    x = Wrap ? 0 : std::clamp(x, 0, std::max(0, Limit.X - TextWidth()));
    y = std::clamp(y, 0, std::max(0, Wrap ? Limit.Y - 1 : Limit.Y - Size.Y));
    if (x != Delta.X || y != Delta.Y) {
        // Only a change of line resets the row, so that Update can call this with the present
        // Delta and not lose its place within a long wrapped line.
        if (y != Delta.Y)
            TopRow = 0;
        Delta = {x, y};
        DrawView();
    }
    // Marked even when the view did not move, since the limits or the cursor may have changed.
    ShownOutOfDate = true;
    PlaceCursor();
}

void TEditor::TrackCursor() {
    if (Wrap) {
        TrackCursorRows();
        return;
    }
    int x = Delta.X, y = Delta.Y;
    // Going left out of view shows as much of the line before the cursor as fits.
    const int width = TextWidth();
    // With 80 columns and x at 100, a cursor at 90 gives x 11, which puts it in the last column.
    // Leaving on the right, at 180, gives 101.
    if (CurPos.X < x)
        x = std::max(0, CurPos.X - width + 1);
    else if (CurPos.X >= x + width)
        x = CurPos.X - width + 1;
    if (CurPos.Y < y)
        y = CurPos.Y;
    else if (CurPos.Y >= y + Size.Y)
        y = CurPos.Y - Size.Y + 1;
    ScrollTo(x, y);
}

void TEditor::UpdateShown() {
    if (!ShownOutOfDate)
        return;
    ShownOutOfDate = false;
    // The bars are set one after the other. Without the flag, a report from the first would make
    // ScrollBarsChanged read the second's old value and scroll the view back.
    SettingBars = true;
    if (HScrollBar != nullptr)
        HScrollBar->SetParams(Delta.X, 0, Wrap ? 0 : std::max(0, Limit.X - TextWidth()),
                              std::max(1, TextWidth() / 2), 1);
    if (VScrollBar != nullptr)
        VScrollBar->SetParams(Delta.Y, 0, std::max(0, Wrap ? Limit.Y - 1 : Limit.Y - Size.Y),
                              std::max(1, Size.Y - 1), 1);
    SettingBars = false;
    if (Indicator != nullptr)
        Indicator->SetValue(static_cast<std::size_t>(CurPos.Y), static_cast<std::size_t>(CurPos.X),
                            Modified);
}

// Must follow every change of CurPtr or the text made here, as CurPos, Limit and the cursor's row
// are all derived from them. With moved false the view stays where it is, within its limits.
void TEditor::Update(bool moved) {
    CurPos.Y = ClampToInt(Buffer.LineOf(CurPtr));
    CurPos.X = ClampToInt(LineColumns().ColumnOf(Metrics, Buffer, CurPtr).Count());
    Limit.Y = ClampToInt(Buffer.LineCount());
    // Grows to make room for the cursor and is not reduced here when lines get shorter.
    Limit.X = std::max(Limit.X, CurPos.X + 1);
    if (Wrap) {
        // The top row within what is left of the text, and the cursor's row.
        Delta.Y = std::min(Delta.Y, Limit.Y - 1);
        TRowPlace top = TopPlace();
        // Takes top by reference and may correct it, which is why the row is read back afterwards.
        RowStartAt(top);
        TopRow = top.Row;
        // Also fills CursorRowStart, which PlaceCursor subtracts from the column; it has to be
        // current before the scrolling below.
        CursorRow =
            WrapRows().RowOf(Metrics, Buffer, Buffer.LineStart(CurPtr), CurPtr, CursorRowStart);
    }
    if (moved)
        TrackCursor();
    else
        ScrollTo(Delta.X, Delta.Y);  // keeps Delta within a shrunken text
    // The commands follow every key at once: the next key may be the hot key of one of them.
    if (GetState(sfActive))
        UpdateCommands();
    // ScrollTo draws only when the offset changes, but the text or the block may have changed
    // without that.
    DrawView();
}

TPoint TEditor::CursorOnScreen() const {
    return MakeGlobal(Cursor);
}

TEditor::Pos TEditor::LineMove(Pos pos, long lines, TColumnCount column) const {
    const long current = static_cast<long>(Buffer.LineOf(pos));
    const long last = static_cast<long>(Buffer.LineCount()) - 1;
    const long target = std::clamp(current + lines, 0L, last);
    return Metrics.PositionOfColumn(Buffer, Buffer.LineStartOf(static_cast<std::size_t>(target)),
                                    column);
}

TEditor::Pos TEditor::WordLeft(Pos pos) const {
    auto wordBefore = [&](Pos p) {
        return Metrics.IsWordChar(Buffer, Metrics.PrevChar(Buffer, p));
    };
    // Skips what lies between words, then the word itself: in "foo  bar", from 5 first to 3 and
    // then to 0. Line ends do not stop it.
    while (pos > Pos() && !wordBefore(pos))
        pos = Metrics.PrevChar(Buffer, pos);
    while (pos > Pos() && wordBefore(pos))
        pos = Metrics.PrevChar(Buffer, pos);
    return pos;
}

TEditor::Pos TEditor::WordRight(Pos pos) const {
    const Pos size = Buffer.End();
    auto wordAt = [&](Pos p) { return Metrics.IsWordChar(Buffer, p); };
    // The reverse order of WordLeft, so it ends at the start of the next word: in "foo  bar", from
    // 0 to 5.
    while (pos < size && wordAt(pos))
        pos = Metrics.NextChar(Buffer, pos);
    while (pos < size && !wordAt(pos))
        pos = Metrics.NextChar(Buffer, pos);
    return pos;
}

// A position just behind a word counts as belonging to it, and one with no word character before
// it is returned unchanged.
TEditor::Pos TEditor::WordStartAt(Pos pos) const {
    while (pos > Pos() && Metrics.IsWordChar(Buffer, Metrics.PrevChar(Buffer, pos)))
        pos = Metrics.PrevChar(Buffer, pos);
    return pos;
}

TEditor::Pos TEditor::WordEndAt(Pos pos) const {
    const Pos size = Buffer.End();
    while (pos < size && Metrics.IsWordChar(Buffer, pos))
        pos = Metrics.NextChar(Buffer, pos);
    return pos;
}

TEditor::Pos TEditor::PosOfPoint(TPoint local) {
    if (Wrap)
        return PositionAt(RowsDown(TopPlace(), static_cast<std::size_t>(std::max(0, local.Y))),
                          TColumnCount(static_cast<std::size_t>(std::max(0, local.X))));
    // A point below the text falls on its last line.
    const std::size_t line =
        std::min(static_cast<std::size_t>(Delta.Y + local.Y), Buffer.LineCount() - 1);
    return Metrics.PositionOfColumn(Buffer, Buffer.LineStartOf(line),
                                    TColumnCount(static_cast<std::size_t>(Delta.X + local.X)));
}

void TEditor::GotoLine() {
    // People count lines from 1, CurPos.Y from 0.
    std::size_t line = static_cast<std::size_t>(CurPos.Y) + 1;
    if (AskEditor<edGotoLine>(line) == cmCancel)
        return;
    const std::size_t last = Buffer.LineCount();
    line = std::clamp<std::size_t>(line, 1, last);
    Selecting = false;
    KeepGoal = false;
    // Kept because SetCurPtr scrolls just far enough to show the line; whether it was in view can
    // only be told from the old top.
    const TPoint before = Delta;
    const std::size_t beforeRow = TopRow;
    SetCurPtr(Buffer.LineStartOf(line - 1), smNone);
    // A line far away comes to the middle of the view, as a found text does.
    if (Wrap) {
        if (Delta != before || TopRow != beforeRow)
            ScrollToRow(RowsUp(CursorPlace(), static_cast<std::size_t>(Size.Y / 2)));
    } else if (CurPos.Y < before.Y || CurPos.Y >= before.Y + Size.Y) {
        ScrollTo(0, CurPos.Y - Size.Y / 2);
    }
}

void TEditor::PlaceCursor() {
    if (!Wrap) {
        // The result may lie outside the view after a scroll by the bars.
        SetCursor(GutterWidth() + CurPos.X - Delta.X, CurPos.Y - Delta.Y);
        return;
    }
    const TColumnCount cell =
        TColumnCount(static_cast<std::size_t>(CurPos.X)) - CursorRowStart.Column;
    SetCursor(GutterWidth() + static_cast<int>(cell.Count()), ScreenRowOf(CursorPlace(), Size.Y));
}

void TEditor::FollowTextChanges() {
    // One batch of changes is taken and shared, so that colours, rows and columns all describe the
    // same text. Anything else kept by line has to be fed from it here too.
    const TTextBuffer::TChanges changes = Buffer.TakeChanges();
    if (Syntax != nullptr)
        Syntax->Follow(Buffer, changes);
    Rows.Follow(changes);
    Columns.Follow(changes);
}

TLineColumns& TEditor::LineColumns() {
    FollowTextChanges();
    Columns.SetEncoding(Encoding());
    return Columns;
}

TWrapRows& TEditor::WrapRows() {
    // The kept rows must catch up with the text before they are asked for anything, and so must
    // the columns above.
    FollowTextChanges();
    Rows.SetWidth(
        TColumnCount(static_cast<std::size_t>(std::min(TextWidth(), TDrawBuffer::MaxWidth))),
        Encoding());
    return Rows;
}

// Clamps the line in the caller's place, so a place remembered from before a deletion can be
// passed.
TRowStart TEditor::RowStartAt(TRowPlace& place) {
    place.Line = std::min(place.Line, Buffer.LineCount() - 1);
    return WrapRows().RowStart(Metrics, Buffer, Buffer.LineStartOf(place.Line), place.Row);
}

// Needs start to be the start of place, as RowStartAt returns it; that call also brings the width
// read here up to date. At the text's last row it returns false and changes neither argument.
bool TEditor::StepRowDown(TRowPlace& place, TRowStart& start) {
    const TColumnCount width = Rows.Width();
    const Pos end = wrap_rows::LineEndNear(Buffer, start.At, wrap_rows::RowReach(width));
    if (const auto next = wrap_rows::NextRow(Metrics, Buffer, start, end, width)) {
        ++place.Row;
        start = *next;
        return true;
    }
    if (end >= Buffer.End())
        return false;
    ++place.Line;
    place.Row = 0;
    // Steps over the line break: a line ending at 40 is followed by one at 42 after "\r\n", or at
    // 41 after a single character.
    start = TRowStart{end + TByteCount(Buffer.At(end) == '\r' ? 2 : 1), TColumnCount()};
    return true;
}

TEditor::TRowPlace TEditor::RowsDown(TRowPlace place, std::size_t rows) {
    TRowStart start = RowStartAt(place);
    for (std::size_t i = 0; i < rows && StepRowDown(place, start); ++i) {
    }
    return place;
}

TEditor::TRowPlace TEditor::RowsUp(TRowPlace place, std::size_t rows) {
    // Called only to correct the place before counting back from it.
    RowStartAt(place);
    for (std::size_t i = 0; i < rows; ++i) {
        if (place.Row > 0) {
            --place.Row;
        } else if (place.Line > 0) {
            --place.Line;
            // Going up into a line enters it at its last row.
            place.Row = WrapRows().RowCount(Metrics, Buffer, Buffer.LineStartOf(place.Line)) - 1;
        } else {
            break;
        }
    }
    return place;
}

// Gives -1 for a place above the view, most for one at or beyond that many rows, and otherwise its
// row counted from the top. The walk is never longer than most rows, however far away the place
// is.
int TEditor::ScreenRowOf(TRowPlace place, int most) {
    TRowPlace at = TopPlace();
    if (place < at)
        return -1;
    if (place.Line - at.Line >= static_cast<std::size_t>(most))
        return most;  // every line takes a row at least
    TRowStart start = RowStartAt(at);
    int y = 0;
    while (at < place && y < most && StepRowDown(at, start))
        ++y;
    return at < place ? most : y;
}

TEditor::Pos TEditor::PositionAt(TRowPlace place, TColumnCount cell) {
    // Has to come before Rows.Width(), since it is what sets the width.
    const TRowStart start = RowStartAt(place);
    const TColumnCount width = Rows.Width();
    const Pos end = wrap_rows::LineEndNear(Buffer, start.At, wrap_rows::RowReach(width));
    const auto next = wrap_rows::NextRow(Metrics, Buffer, start, end, width);
    // The cell counts from the row's start, so the row's column is added to get one in the line.
    // Without a next row, the row reaches to the line's end.
    return wrap_rows::PositionInRow(Metrics, Buffer, start, next ? next->At : end, !next,
                                    start.Column + cell);
}

void TEditor::ScrollRows(long rows) {
    TRowPlace top = TopPlace();
    if (rows < 0) {
        top = RowsUp(top, static_cast<std::size_t>(-rows));
    } else {
        // Down by `rows`, or less where the text's last row would leave the bottom.
        std::vector<TRowPlace> walked{top};
        TRowStart start = RowStartAt(walked.back());
        // Enough rows to fill the view after the scroll. With 10 screen rows and a scroll by 3
        // that is 12 steps; if the text ends after 10, last is 10, room is 9 and the top moves by
        // just 1.
        const auto want = static_cast<std::size_t>(rows) + static_cast<std::size_t>(Size.Y) - 1;
        for (TRowPlace at = walked.back(); walked.size() <= want && StepRowDown(at, start);)
            walked.push_back(at);
        const std::size_t last = walked.size() - 1;
        const std::size_t room = static_cast<std::size_t>(std::max(0, Size.Y - 1));
        top = walked[std::min(static_cast<std::size_t>(rows), last > room ? last - room : 0)];
    }
    ScrollToRow(top);
}

// Takes the place as given, without clamping, so callers pass one that came from walking the rows
// or from the cursor.
void TEditor::ScrollToRow(TRowPlace top) {
    if (top != TopPlace()) {
        Delta = {0, static_cast<int>(top.Line)};
        TopRow = top.Row;
        DrawView();
    }
    ShownOutOfDate = true;
    PlaceCursor();
}

void TEditor::TrackCursorRows() {
    const TRowPlace cursor = CursorPlace();
    TRowPlace top = TopPlace();
    // Scrolls as little as possible: a cursor above the view becomes its top row, one below it the
    // bottom row.
    if (cursor < top)
        top = cursor;
    else if (ScreenRowOf(cursor, Size.Y) >= Size.Y)
        top = RowsUp(cursor, static_cast<std::size_t>(std::max(0, Size.Y - 1)));
    ScrollToRow(top);
}

// Returns true once it has made the move by rows. For other commands it returns false and touches
// nothing, and DoCommand goes on with its own case.
bool TEditor::WrapMove(TCommand command, std::uint8_t selectMode, TColumnCount cell) {
    const TRowPlace cursor = CursorPlace();
    switch (command) {
        case cmLineStart:
            // The row's start first, then the line's.
            SetCurPtr(CurPtr != CursorRowStart.At ? CursorRowStart.At : Buffer.LineStart(CurPtr),
                      selectMode);
            return true;
        case cmLineEnd: {
            // A cell beyond any row's end; half the largest value leaves room for the row's column
            // to be added without wrapping round.
            const Pos rowEnd = PositionAt(cursor, TColumnCount(static_cast<std::size_t>(-1) / 2));
            // Pressed again at the row's end, it goes on to the end of the line.
            SetCurPtr(CurPtr != rowEnd ? rowEnd : Buffer.LineEnd(CurPtr), selectMode);
            return true;
        }
        case cmLineUp:
            SetCurPtr(PositionAt(RowsUp(cursor, 1), cell), selectMode);
            return true;
        case cmLineDown:
            SetCurPtr(PositionAt(RowsDown(cursor, 1), cell), selectMode);
            return true;
        case cmPageUp:
        case cmPageDown: {
            const auto page = static_cast<std::size_t>(std::max(1, Size.Y - 1));
            const bool up = command == cmPageUp;
            ScrollRows(up ? -static_cast<long>(page) : static_cast<long>(page));
            // Counts from the place taken before the scroll, which ScrollRows leaves alone, so
            // view and cursor move by the same page.
            SetCurPtr(PositionAt(up ? RowsUp(cursor, page) : RowsDown(cursor, page), cell),
                      selectMode);
            return true;
        }
        case cmWindowStart:
        case cmWindowEnd: {
            const TRowPlace top = TopPlace();
            SetCurPtr(PositionAt(command == cmWindowStart
                                     ? top
                                     : RowsDown(top, static_cast<std::size_t>(Size.Y - 1)),
                                 cell),
                      selectMode);
            return true;
        }
        default:
            return false;
    }
}
