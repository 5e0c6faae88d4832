// TEditorApp: KE's application object. It adds to the framework's application the German menu
// bar and status line, the clock in the top right corner, the hidden clipboard window, the
// opening of editor windows, the start-up screen mode and the command dispatch. There is one,
// `EditorApp`, for the whole run.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/app/program.h"
#include "framework/core/short_string.h"

class TClockView;
class TEditWindow;

class TEditorApp : public TApplication {
  public:
    explicit TEditorApp(std::unique_ptr<TDriver> driver);
    ~TEditorApp() override;

    void HandleEvent(TEvent& event) override;
    void Idle() override;
    std::unique_ptr<TMenuBar> InitMenuBar(TRect bounds) override;
    std::unique_ptr<TStatusLine> InitStatusLine(TRect bounds) override;
    void OutOfMemory() override;

    // An editor window filling the desktop for fileName (empty: untitled), visible or hidden;
    // nullptr when it could not be created or read.
    TEditWindow* OpenEditorWindow(const ShortString& fileName, bool visible);
    void SwitchVideoMode();

    std::uint32_t VideoMode = 0;
    bool AutoIndentDefault = false;
    TClockView* Clock = nullptr;

  private:
    void StartupScreenMode();
    // Rescues of untitled texts belong to no file that could offer them: the start names them.
    void NameUntitledRescues();
};

// The hidden edit window whose editor is the clipboard; nullptr when it could not be made.
extern TEditWindow* ClipboardWindow;
