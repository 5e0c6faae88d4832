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
    TEditWindow(const TRect& bounds, std::string_view fileName, short number);

    void Close() override;
    // "Clipboard", "Untitled" or the full file name ("..." and its end when longer than maxSize).
    ShortString GetTitle(int maxSize) override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    // A file's name is UTF-8 where the screen shows Unicode (the system's names are).
    bool TitleIsUtf8() const override;

    TFileEditor* Editor = nullptr;
    TEncodingIndicator* EncodingIndicator = nullptr;
};
