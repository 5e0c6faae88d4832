// TWindow: a movable, resizable group with a frame, a title and an optional number (Alt-1 to
// Alt-9 select numbered windows). The window owns its frame and every view inserted into it;
// it is owned by the group it is inserted into, normally the desktop, and Close disposes of it
// there.
#pragma once

#include <memory>

#include "framework/core/group.h"
#include "framework/core/palettes.h"
#include "framework/core/short_string.h"
#include "framework/windows/frame.h"
#include "framework/windows/scroll_bar.h"

// Window flags
inline constexpr std::uint8_t wfMove = 0x01;
inline constexpr std::uint8_t wfGrow = 0x02;
inline constexpr std::uint8_t wfClose = 0x04;
inline constexpr std::uint8_t wfZoom = 0x08;

// Window numbers: 1 to 9 are shown in the frame and selectable with Alt-digit.
inline constexpr short wnNoNumber = 0;

// The smallest size a window may be given by dragging or zooming.
inline constexpr TPoint MinWinSize{16, 6};

class TWindow : public TGroup {
  public:
    using FrameFactory = std::unique_ptr<TFrame> (*)(TRect);

    // createFrame makes the frame inserted first (nullptr: a window without a frame).
    TWindow(const TRect& bounds, std::string_view title, short number,
            FrameFactory createFrame = &TWindow::InitFrame);

    static std::unique_ptr<TFrame> InitFrame(TRect bounds);

    // Asks Valid(cmClose) and, when allowed, disposes of the window through its owner. The
    // window is gone on return: callers must not touch it afterwards.
    virtual void Close();
    virtual ShortString GetTitle(int maxSize);
    // Whether the title is UTF-8 (a file name) rather than code page 437.
    virtual bool TitleIsUtf8() const { return false; }
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    // A modal window acts on the window commands its flags allow; what lies beneath it (other
    // windows, the desktop) gets no command while it runs.
    bool TakesCommand(TCommand command) const override;
    // Creates and inserts a scroll bar along the right (sbVertical) or bottom edge.
    TScrollBar* StandardScrollBar(std::uint16_t options);
    // Toggles between the owner's whole extent and ZoomRect.
    virtual void Zoom();

    std::uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect ZoomRect;
    short Number;
    int Palette = wpBlueWindow;
    TFrame* Frame = nullptr;
    ShortString Title;
};
