// TEditor's cursor and selection: moving by characters, words and lines, by the mouse, the
// scroll bars and the go-to-line dialog, and keeping the cursor in view.
#include "framework/editor/editor.h"

#include <algorithm>
#include <climits>

#include "framework/editor/indicator.h"
#include "framework/windows/scroll_bar.h"

namespace {

int ClampToInt(std::size_t value) {
    return value > static_cast<std::size_t>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(value);
}

}  // namespace

void TEditor::TrackMouse(TEvent& event) {
    std::uint8_t selectMode = event.Mouse.Double ? smDouble : smNone;
    if (event.Mouse.ControlKeyState & kbShift)
        selectMode |= smExtend;
    History.Boundary();
    KeepGoal = false;
    do {
        TPoint local = MakeLocal(event.Mouse.Where);
        if (event.What == evMouseAuto) {
            // Held outside the text: scroll towards the mouse.
            int x = Delta.X, y = Delta.Y;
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
        local.X = std::clamp(local.X - GutterWidth(), 0, std::max(0, TextWidth() - 1));
        local.Y = std::clamp(local.Y, 0, std::max(0, Size.Y - 1));
        SetCurPtr(PosOfPoint(local), selectMode);
        selectMode |= smExtend;
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
}

void TEditor::ScrollBarsChanged() {
    // The bars report what UpdateShown just gave them, or a scroll by the user.
    if (SettingBars)
        return;
    TPoint d{HScrollBar != nullptr ? HScrollBar->Value : Delta.X,
             VScrollBar != nullptr ? VScrollBar->Value : Delta.Y};
    if (d != Delta) {
        Delta = d;
        PlaceCursor();
        DrawView();
    }
}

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
    x = std::clamp(x, 0, std::max(0, Limit.X - TextWidth()));
    y = std::clamp(y, 0, std::max(0, Limit.Y - Size.Y));
    if (x != Delta.X || y != Delta.Y) {
        Delta = {x, y};
        DrawView();
    }
    ShownOutOfDate = true;
    PlaceCursor();
}

void TEditor::TrackCursor() {
    int x = Delta.X, y = Delta.Y;
    // Going left out of view shows as much of the line before the cursor as fits.
    const int width = TextWidth();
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
    SettingBars = true;
    if (HScrollBar != nullptr)
        HScrollBar->SetParams(Delta.X, 0, std::max(0, Limit.X - TextWidth()),
                              std::max(1, TextWidth() / 2), 1);
    if (VScrollBar != nullptr)
        VScrollBar->SetParams(Delta.Y, 0, std::max(0, Limit.Y - Size.Y), std::max(1, Size.Y - 1),
                              1);
    SettingBars = false;
    if (Indicator != nullptr)
        Indicator->SetValue(static_cast<std::size_t>(CurPos.Y), static_cast<std::size_t>(CurPos.X),
                            Modified);
}

void TEditor::Update(bool moved) {
    CurPos.Y = ClampToInt(Buffer.LineOf(CurPtr));
    CurPos.X = ClampToInt(Metrics.ColumnOf(Buffer, CurPtr).Count());
    Limit.Y = ClampToInt(Buffer.LineCount());
    Limit.X = std::max(Limit.X, CurPos.X + 1);
    if (moved)
        TrackCursor();
    else
        ScrollTo(Delta.X, Delta.Y);  // keeps Delta within a shrunken text
    // The commands follow every key at once: the next key may be the hot key of one of them.
    if (GetState(sfActive))
        UpdateCommands();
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
    while (pos > Pos() && !wordBefore(pos))
        pos = Metrics.PrevChar(Buffer, pos);
    while (pos > Pos() && wordBefore(pos))
        pos = Metrics.PrevChar(Buffer, pos);
    return pos;
}

TEditor::Pos TEditor::WordRight(Pos pos) const {
    const Pos size = Buffer.End();
    auto wordAt = [&](Pos p) { return Metrics.IsWordChar(Buffer, p); };
    while (pos < size && wordAt(pos))
        pos = Metrics.NextChar(Buffer, pos);
    while (pos < size && !wordAt(pos))
        pos = Metrics.NextChar(Buffer, pos);
    return pos;
}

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

TEditor::Pos TEditor::PosOfPoint(TPoint local) const {
    const std::size_t line =
        std::min(static_cast<std::size_t>(Delta.Y + local.Y), Buffer.LineCount() - 1);
    return Metrics.PositionOfColumn(Buffer, Buffer.LineStartOf(line),
                                    TColumnCount(static_cast<std::size_t>(Delta.X + local.X)));
}

void TEditor::GotoLine() {
    std::size_t line = static_cast<std::size_t>(CurPos.Y) + 1;
    if (AskEditor<edGotoLine>(line) == cmCancel)
        return;
    const std::size_t last = Buffer.LineCount();
    line = std::clamp<std::size_t>(line, 1, last);
    Selecting = false;
    KeepGoal = false;
    const TPoint before = Delta;
    SetCurPtr(Buffer.LineStartOf(line - 1), smNone);
    // A line far away comes to the middle of the view, as a found text does.
    if (CurPos.Y < before.Y || CurPos.Y >= before.Y + Size.Y)
        ScrollTo(0, CurPos.Y - Size.Y / 2);
}
