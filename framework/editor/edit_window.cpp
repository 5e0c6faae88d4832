// TEditWindow: layout of the editor, its bars and indicator; the clipboard's hide-on-close.
#include "framework/editor/edit_window.h"

#include <algorithm>
#include <memory>

#include "framework/editor/indicator.h"

TEditWindow::TEditWindow(const TRect& bounds, std::string_view fileName, short number)
    : TWindow(bounds, {}, number) {
    Options |= ofTileable;
    // The editor shows its bars and indicator while it is active.
    TScrollBar* hScrollBar =
        Insert(std::make_unique<TScrollBar>(TRect(18, Size.Y - 1, Size.X - 2, Size.Y)));
    hScrollBar->Hide();
    TScrollBar* vScrollBar =
        Insert(std::make_unique<TScrollBar>(TRect(Size.X - 1, 1, Size.X, Size.Y - 1)));
    vScrollBar->Hide();
    TIndicator* indicator = Insert(std::make_unique<TIndicator>(TRect(2, Size.Y - 1, 16, Size.Y)));
    indicator->Hide();
    TRect inside = GetExtent();
    inside.Grow(-1, -1);
    Editor =
        Insert(std::make_unique<TFileEditor>(inside, hScrollBar, vScrollBar, indicator, fileName));
}

void TEditWindow::Close() {
    if (Editor->IsClipboard()) {
        Hide();
        return;
    }
    TWindow::Close();
}

ShortString TEditWindow::GetTitle(int maxSize) {
    if (Editor->IsClipboard())
        return "Clipboard";
    if (Editor->FileName.empty())
        return "Untitled";
    // A path too long for the frame keeps its end, where the file's own name is.
    const std::string_view name = Editor->FileName;
    if (maxSize > 3 && name.size() > static_cast<std::size_t>(maxSize))
        return ShortString("...") +
               name.substr(name.size() - static_cast<std::size_t>(maxSize - 3));
    return Editor->FileName;
}

void TEditWindow::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    if (event.What == evBroadcast && event.Message.Command == cmUpdateTitle) {
        if (Frame != nullptr)
            Frame->DrawView();
        ClearEvent(event);
    }
}

void TEditWindow::SizeLimits(TPoint& min, TPoint& max) {
    TWindow::SizeLimits(min, max);
    // Room for the indicator and a little of the horizontal bar.
    min.X = std::max(min.X, 23);
}
