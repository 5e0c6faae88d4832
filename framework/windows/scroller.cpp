// TScroller: keeps Delta in step with the scroll bars and the bars' ranges with Limit and the
// view's size; shows the bars only while the scroller is active and selected.
#include "framework/windows/scroller.h"

TScroller::TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar) {
    Options |= ofSelectable;
    // Broadcasts must be let in, as they are how a change of a bar reaches ScrollDraw.
    EventMask |= evBroadcast | evMouseWheel;
}

// Size is set first because SetLimit computes the ranges from it. The lock holds back drawing when
// a bar's value is clamped; the flag is then dropped, since the view is drawn once here in any
// case.
void TScroller::ChangeBounds(const TRect& bounds) {
    Origin = bounds.A;
    Size = bounds.B - bounds.A;
    ++DrawLock;
    SetLimit(Limit.X, Limit.Y);
    --DrawLock;
    DrawFlag = false;
    DrawView();
}

TPalette TScroller::GetPalette() const {
    return "\x06\x07";
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Message.Command == cmScrollBarChanged &&
        event.Message.InfoPtr != nullptr &&
        (event.Message.InfoPtr == HScrollBar || event.Message.InfoPtr == VScrollBar)) {
        ScrollDraw();
    } else if (event.What == evMouseWheel && VScrollBar != nullptr) {
        // The wheel over the text scrolls it as over its bar.
        VScrollBar->HandleEvent(event);
    }
}

// Also runs under DrawLock: Delta and the cursor are updated at once and only the drawing is put
// off until CheckDraw.
void TScroller::ScrollDraw() {
    TPoint d{HScrollBar != nullptr ? HScrollBar->Value : 0,
             VScrollBar != nullptr ? VScrollBar->Value : 0};
    if (d != Delta) {
        // Keeps the cursor on the same text: if Delta.Y goes from 10 to 13, a cursor in row 5
        // moves to row 2.
        SetCursor(Cursor.X + Delta.X - d.X, Cursor.Y + Delta.Y - d.Y);
        Delta = d;
        if (DrawLock != 0)
            DrawFlag = true;
        else
            DrawView();
    }
}

// Delta is not set directly; it follows from the bars' broadcasts. The lock turns a move on both
// axes into one redraw.
void TScroller::ScrollTo(int x, int y) {
    ++DrawLock;
    if (HScrollBar != nullptr)
        HScrollBar->SetValue(x);
    if (VScrollBar != nullptr)
        VScrollBar->SetValue(y);
    --DrawLock;
    CheckDraw();
}

// With y = 100 and 20 rows the bar runs 0..80 and pages by 19, which keeps one row of context.
void TScroller::SetLimit(int x, int y) {
    Limit = {x, y};
    ++DrawLock;
    if (HScrollBar != nullptr)
        HScrollBar->SetParams(HScrollBar->Value, 0, x - Size.X, Size.X - 1, HScrollBar->ArStep);
    if (VScrollBar != nullptr)
        VScrollBar->SetParams(VScrollBar->Value, 0, y - Size.Y, Size.Y - 1, VScrollBar->ArStep);
    --DrawLock;
    CheckDraw();
}

void TScroller::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfActive | sfSelected)) {
        ShowSBar(HScrollBar);
        ShowSBar(VScrollBar);
    }
}

void TScroller::ShowSBar(TScrollBar* bar) {
    if (bar == nullptr)
        return;
    if (GetState(sfActive | sfSelected))
        bar->Show();
    else
        bar->Hide();
}

// The lock is a counter, so with nested calls only the outermost one draws.
void TScroller::CheckDraw() {
    if (DrawLock == 0 && DrawFlag) {
        DrawFlag = false;
        DrawView();
    }
}
