// THistory: the small ▐↓▌ icon right of an input line that opens the input line's history
// list. A click on it, or Down in the input line, shows the list in a small window below the
// line (THistoryWindow with a THistoryViewer); Enter or a double click takes the chosen text,
// Esc or a click outside leaves the line as it was. On cmRecordHistory the line's text is added
// to the list. The linked input line is not owned: both belong to the same dialog.
#pragma once

#include <cstdint>

#include "framework/dialogs/input_line.h"
#include "framework/dialogs/list_viewer.h"
#include "framework/windows/window.h"

class THistory : public TView {
  public:
    THistory(const TRect& bounds, TInputLine* link, std::uint8_t historyId);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override;

    TInputLine* Link;
    std::uint8_t HistoryId;

  private:
    void OpenList();
};

class THistoryViewer : public TListViewer {
  public:
    THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                   std::uint8_t historyId);

    ShortString GetText(int item, int maxLen) override;
    bool TextIsUtf8() const override { return Utf8; }
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override;

    std::uint8_t HistoryId;
    // The texts are UTF-8, as the input line they belong to.
    bool Utf8 = false;
};

class THistoryWindow : public TWindow {
  public:
    THistoryWindow(const TRect& bounds, std::uint8_t historyId);

    // The focused text, or the empty string when the list is empty.
    ShortString GetSelection();
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override;

    THistoryViewer* Viewer = nullptr;
};
