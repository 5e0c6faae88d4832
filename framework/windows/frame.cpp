// TFrame: drawing the border with its icons and turning presses on it into moves, resizes and
// the close and zoom commands of its window.
#include "framework/windows/frame.h"

#include <algorithm>

#include "framework/core/group.h"
#include "framework/windows/window.h"

namespace {

// Corners and lines: top-left, horizontal, top-right, vertical, bottom-left, bottom-right.
struct TFrameChars {
    char TopLeft, Horizontal, TopRight, Vertical, BottomLeft, BottomRight;
};
constexpr TFrameChars SingleLine{'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'};
constexpr TFrameChars DoubleLine{'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'};

constexpr std::string_view CloseIcon = "[~\xFE~]";
constexpr std::string_view ZoomIcon = "[~\x18~]";
constexpr std::string_view UnZoomIcon = "[~\x12~]";
constexpr std::string_view DragIcon = "~\xC4\xD9~";

// Fills the whole row first, which lets Draw use one buffer for all rows without leftovers of the
// title or icons.
void FrameLine(TDrawBuffer& b, int width, char left, char fill, char right, std::uint8_t attr) {
    b.MoveChar(0, fill, attr, width);
    b.PutChar(0, left);
    if (width > 1)
        b.PutChar(width - 1, right);
}

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    GrowMode = gfGrowHiX | gfGrowHiY;
}

// Gives nullptr when there is no owner or it is not a TWindow; Draw then shows a bare frame and
// HandleEvent ignores presses.
TWindow* TFrame::Window() const {
    return dynamic_cast<TWindow*>(Owner);
}

void TFrame::Draw() {
    std::uint16_t cFrame, cTitle;
    const TFrameChars* chars;
    bool active = false;
    // Tested before sfActive, so an active window loses its double line and icons while it is
    // dragged.
    if (GetState(sfDragging)) {
        cFrame = 0x0505;
        cTitle = 0x0005;
        chars = &SingleLine;
    } else if (!GetState(sfActive)) {
        cFrame = 0x0101;
        cTitle = 0x0002;
        chars = &SingleLine;
    } else {
        // The low byte is for the lines, the high byte for the part of an icon between tildes.
        cFrame = 0x0503;
        cTitle = 0x0004;
        chars = &DoubleLine;
        active = true;
    }
    cFrame = GetColor(cFrame);
    cTitle = GetColor(cTitle);
    const auto frameAttr = static_cast<std::uint8_t>(cFrame & 0xFF);
    const int width = Size.X;
    TWindow* window = Window();
    const std::uint8_t flags = window != nullptr ? window->Flags : 0;

    TDrawBuffer b;
    FrameLine(b, width, chars->TopLeft, chars->Horizontal, chars->TopRight, frameAttr);
    if (window != nullptr) {
        // Ten columns are kept free for the corners, the icons and the number. In a frame narrower
        // than that the limit would be negative, so l is held at 0 or more.
        ShortString title = window->GetTitle(width - 10);
        // UTF-8 titles are measured in columns, since their byte count can be larger and would put
        // them off centre.
        if (!title.empty() && window->TitleIsUtf8()) {
            int l = std::max(0, std::min(Utf8Width(title), width - 10));
            int i = (width - l) / 2;
            b.PutChar(i - 1, ' ');
            b.MoveUtf8(i, title, static_cast<std::uint8_t>(cTitle), l);
            b.PutChar(i + l, ' ');
        } else if (!title.empty()) {
            int l = std::max(0, std::min(static_cast<int>(title.size()), width - 10));
            // With width 40 and l 11 the title starts at column 14, with blanks at 13 and 25 to
            // part it from the line.
            int i = (width - l) / 2;
            b.PutChar(i - 1, ' ');
            b.MoveStr(i, std::string_view(title).substr(0, static_cast<std::size_t>(l)),
                      static_cast<std::uint8_t>(cTitle));
            b.PutChar(i + l, ' ');
        }
        if (window->Number > 0 && window->Number < 10) {
            // The zoom icon fills width - 5 to width - 3, so the digit moves left of it: at width
            // 40 it stands in column 33 instead of 37. Numbers above 9 are not shown, as there is
            // room for one digit.
            int l = width - 3;
            if (flags & wfZoom)
                l -= 4;
            b.PutChar(l, static_cast<char>('0' + window->Number));
        }
    }
    if (active) {
        if (flags & wfClose)
            b.MoveCStr(2, CloseIcon, cFrame);
        if (flags & wfZoom) {
            TPoint min, max;
            // window cannot be nullptr here, because flags is 0 without one. A window already at
            // its largest size gets the icon for going back.
            window->SizeLimits(min, max);
            b.MoveCStr(width - 5, window->Size == max ? UnZoomIcon : ZoomIcon, cFrame);
        }
    }
    WriteLine(0, 0, width, 1, b);

    FrameLine(b, width, chars->Vertical, ' ', chars->Vertical, frameAttr);
    WriteLine(0, 1, width, Size.Y - 2, b);

    FrameLine(b, width, chars->BottomLeft, chars->Horizontal, chars->BottomRight, frameAttr);
    if (active && (flags & wfGrow))
        b.MoveCStr(width - 2, DragIcon, cFrame);
    WriteLine(0, Size.Y - 1, width, 1, b);
}

TPalette TFrame::GetPalette() const {
    return "\x01\x01\x02\x02\x03";
}

void TFrame::DragWindow(TEvent& event, std::uint8_t mode) {
    TWindow* window = Window();
    // The owner's area limits the drag; a window without an owner is limited to the place it has
    // now.
    TRect limits = window->Owner != nullptr ? window->Owner->GetExtent() : window->GetBounds();
    TPoint min, max;
    window->SizeLimits(min, max);
    window->DragView(event, window->DragMode | mode, limits, min, max);
    ClearEvent(event);
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    TWindow* window = Window();
    if (event.What != evMouseDown || window == nullptr)
        return;
    TPoint mouse = MakeLocal(event.Mouse.Where);
    const bool active = GetState(sfActive);
    // The columns where Draw puts CloseIcon; its tildes take no cell, so the icon is three wide.
    // The zoom test below follows ZoomIcon in the same way, and moving an icon means changing both
    // places.
    auto onCloseIcon = [&](TPoint p) { return p.Y == 0 && p.X >= 2 && p.X <= 4; };
    // The command is posted and names the window as its target, so it is handled after this
    // function has returned and not while the frame is still at work. The press is cleared so that
    // no other view acts on it.
    auto sendToWindow = [&](TCommand command) {
        TEvent e = TEvent::Command(command, window);
        PutEvent(e);
        ClearEvent(event);
    };
    // The order matters: the close icon comes first, then zoom, by icon or by a double click
    // elsewhere in the top row, and what remains of the row moves the window.
    if (mouse.Y == 0) {
        if ((window->Flags & wfClose) && active && onCloseIcon(mouse)) {
            // Closes only when released over the icon, so a press can still be taken back.
            while (MouseEvent(event, evMouseMove)) {
            }
            if (onCloseIcon(MakeLocal(event.Mouse.Where)))
                sendToWindow(cmClose);
            else
                ClearEvent(event);
        } else if ((window->Flags & wfZoom) && active &&
                   (event.Mouse.Double || (mouse.X >= Size.X - 5 && mouse.X <= Size.X - 3))) {
            sendToWindow(cmZoom);
        } else if (window->Flags & wfMove) {
            DragWindow(event, dmDragMove);
        }
    } else if (active && mouse.X >= Size.X - 2 && mouse.Y >= Size.Y - 1) {
        if (window->Flags & wfGrow)
            DragWindow(event, dmDragGrow);
    }
}

void TFrame::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    // Draw picks colours, lines and icons by these two states, so other changes need no redraw.
    if (state & (sfActive | sfDragging))
        DrawView();
}
