// The manual window's layout: the viewer inside the frame, the bars on the frame's edges.
#include "viewer/manual_window.h"

#include <memory>

#include "framework/app/program.h"
#include "framework/windows/desktop.h"
#include "viewer/manual_viewer.h"

std::int32_t NextWindowNumber = 1;

TManualWindow::TManualWindow(const ShortString& fileName)
    : TWindow(Desktop->GetExtent(), fileName.view(), static_cast<short>(NextWindowNumber)) {
    ++NextWindowNumber;
    Options |= ofTileable;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    // The horizontal bar is made first, as the viewer's first argument.
    TScrollBar* hScrollBar = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* vScrollBar = StandardScrollBar(sbVertical | sbHandleKeyboard);
    Insert(std::make_unique<TManualViewer>(r, hScrollBar, vScrollBar, fileName));
}
