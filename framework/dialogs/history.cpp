// History icons, the list window they open, and the viewer inside it.
#include "framework/dialogs/history.h"

#include <algorithm>
#include <memory>

#include "framework/dialogs/dialog_keys.h"
#include "framework/dialogs/history_list.h"

THistory::THistory(const TRect& bounds, TInputLine* link, std::uint8_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
    // The input line holds the focus while Down is pressed, so the icon gets the key in the
    // post-process phase, after the line has passed it by.
    Options |= ofPostProcess;
    EventMask |= evBroadcast;
}

TPalette THistory::GetPalette() const {
    return "\x16\x17";
}

void THistory::Draw() {
    TDrawBuffer b;
    // ▐ and ▌ in the sides' colour, the arrow in the arrow's.
    b.MoveCStr(0, "\xDE~\x19~\xDD", GetColor(0x0102));
    WriteLine(0, 0, Size.X, Size.Y, b);
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (Link == nullptr)
        return;
    // CtrlToArrow lets the WordStar key for Down open the list as well. A key counts only while
    // the linked line is focused; a click counts at any time.
    if (event.What == evMouseDown ||
        (event.What == evKeyDown && CtrlToArrow(event.KeyDown.KeyCode) == kbDown &&
         Link->GetState(sfFocused))) {
        ClearEvent(event);
        Link->Focus();
        // The line may fail to get the focus, and the list then stays closed.
        if (Link->GetState(sfFocused))
            OpenList();
    } else if (event.What == evBroadcast && event.Message.Command == cmRecordHistory) {
        HistoryAdd(HistoryId, Link->Data);
    }
}

void THistory::OpenList() {
    if (Owner == nullptr)
        return;
    // The window surrounds the line by one column at each side and starts one row above it. A line
    // at (3,3)-(31,4) gives (2,2)-(32,10), eight rows with six for texts. The last row is taken
    // off after clipping, so a clipped window still ends one row above the owner's bottom edge.
    TRect r = Link->GetBounds();
    r.A.X--;
    r.B.X++;
    r.B.Y += 7;
    r.A.Y--;
    r.Intersect(Owner->GetExtent());
    r.B.Y--;
    if (r.Empty())
        return;
    // The window stays owned here and outlives its modal run, so the selection can still be read
    // afterwards.
    auto window = std::make_unique<THistoryWindow>(r, HistoryId);
    window->Viewer->Utf8 = Link->Utf8;
    // Choosing from an empty list leaves the line as it was.
    if (Owner->ExecView(window.get()) == cmOK && window->Viewer->Range > 0) {
        Link->SetText(window->GetSelection());
        Link->DrawView();
    }
}

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                               std::uint8_t historyId)
    : TListViewer(bounds, 1, hScrollBar, vScrollBar), HistoryId(historyId) {
    int count = static_cast<int>(HistoryCount(historyId));
    SetRange(count);
    std::size_t widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, HistoryStr(historyId, static_cast<std::size_t>(i)).size());
    // Lets the longest text scroll fully into view with a little to spare: 40 characters in a
    // viewer 28 wide give a limit of 15. Shorter texts give 0, no scrolling.
    if (HScrollBar != nullptr)
        HScrollBar->SetRange(0, std::max(0, static_cast<int>(widest) - Size.X + 3));
}

TPalette THistoryViewer::GetPalette() const {
    return "\x06\x06\x07\x06\x06";
}

ShortString THistoryViewer::GetText(int item, int) {
    return HistoryStr(HistoryId, static_cast<std::size_t>(item));
}

void THistoryViewer::HandleEvent(TEvent& event) {
    if ((event.What == evMouseDown && event.Mouse.Double) ||
        (event.What == evKeyDown && event.KeyDown.KeyCode == kbEnter)) {
        // The double click's own press still moves the focus to the item under the mouse.
        if (event.What == evMouseDown)
            TListViewer::HandleEvent(event);
        // Ends the run that OpenList started; its ExecView call returns this command and decides
        // whether the text is taken.
        EndModal(cmOK);
        ClearEvent(event);
    } else if ((event.What == evKeyDown && event.KeyDown.KeyCode == kbEsc) ||
               (event.What == evCommand && event.Message.Command == cmCancel)) {
        EndModal(cmCancel);
        ClearEvent(event);
    } else {
        TListViewer::HandleEvent(event);
    }
}

THistoryWindow::THistoryWindow(const TRect& bounds, std::uint8_t historyId)
    : TWindow(bounds, "", wnNoNumber) {
    Flags = wfClose;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    Viewer = Insert(std::make_unique<THistoryViewer>(r, h, v, historyId));
}

TPalette THistoryWindow::GetPalette() const {
    return "\x13\x13\x15\x18\x19\x13\x14";
}

ShortString THistoryWindow::GetSelection() {
    // Focused names no item in an empty list, so it must not reach GetText.
    if (Viewer == nullptr || Viewer->Range == 0)
        return {};
    return Viewer->GetText(Viewer->Focused, 255);
}

void THistoryWindow::HandleEvent(TEvent& event) {
    // Tested before the base class sees the event, so that a press outside the window cancels the
    // list.
    if (event.What == evMouseDown && !ContainsMouse(event)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
}
