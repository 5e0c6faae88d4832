// TEditWindow: a window holding a TFileEditor with scroll bars and the position indicator in
// its frame, titled with the file's full name. The window owns all of them. The clipboard's
// window is only hidden when closed, so the clipboard lives as long as the program.
#pragma once

#include <string_view>

#include "framework/editor/file_editor.h"
#include "framework/windows/window.h"

class TEncodingIndicator;

class TEditWindow : public TWindow {
  public:
    TEditWindow(const TRect& bounds, std::string_view fileName, short number,
                TLoading loading = TLoading::AtOnce);

    void Close() override;
    // "Clipboard", "Untitled" or the full file name ("..." and its end when longer than maxSize).
    ShortString GetTitle(int maxSize) override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    // A file's name is UTF-8 where the screen shows Unicode (the system's names are).
    bool TitleIsUtf8() const override;

    // The encoding label as the editor's text now is.
    void ShowEncoding();

    TFileEditor* Editor = nullptr;
    TEncodingIndicator* EncodingIndicator = nullptr;

  private:
    TScrollBar* HScrollBar = nullptr;
};

// A new window on fileName in front of the others in desktop, its file read once the window has
// its place: a big file's window is shown as soon as its first screen is read, and the rest is
// read after. A window opened hidden (visible false) stays hidden. Null, and no window left, when
// the file cannot be read or held.
TEditWindow* OpenEditWindow(TGroup& desktop, std::string_view fileName, short number, bool visible);
