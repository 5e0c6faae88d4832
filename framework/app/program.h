// TProgram and TApplication: the root group of the running program. It owns the driver, the
// status line, the menu bar and the desktop, runs the event loop (events from the driver, Idle
// when none wait, the whole tree repainted into one screen buffer and flushed before waiting)
// and holds the screen mode with the palette it selects. There is one program at a time; the
// globals below point into it while it exists.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "framework/core/group.h"
#include "framework/core/rescue_report.h"
#include "framework/core/screen_buffer.h"
#include "framework/core/work_progress.h"
#include "framework/drivers/driver.h"

class TDesktop;
class TMenuBar;
// True while memory is short: the safety reserve the program keeps could not be held. Tests
// may force it.
bool LowMemory();
void SetLowMemoryForTesting(bool low);

class TStatusLine;
class TWindow;

class TProgram : public TGroup, private TWorkProgress {
  public:
    explicit TProgram(std::unique_ptr<TDriver> driver);
    ~TProgram() override;

    // Creates the status line, the menu bar and the desktop through the Init… functions below.
    // Called by the most derived constructor, so that its overrides are the ones used.
    void InitViews();
    virtual std::unique_ptr<TStatusLine> InitStatusLine(TRect bounds);
    virtual std::unique_ptr<TMenuBar> InitMenuBar(TRect bounds);
    virtual std::unique_ptr<TDesktop> InitDesktop(TRect bounds);

    virtual void Run();
    void GetEvent(TEvent& event) override;
    void PutEvent(TEvent& event) override;
    // The event put back, or else the next one the driver has ready (read ahead and kept).
    bool PeekEvent(TEvent& event) override;
    void TakeEvent() override;
    std::string_view PeekText() override;
    void TakeText(std::size_t bytes) override;
    void HandleEvent(TEvent& event) override;
    void EventError(TEvent&) override {}
    TPalette GetPalette() const override;
    virtual void Idle();
    virtual void OutOfMemory();

    // Disposes of the view and answers nullptr when memory is low (after OutOfMemory) or the
    // view is not valid; otherwise hands it back.
    template <typename T>
    std::unique_ptr<T> ValidView(std::unique_ptr<T> view) {
        if (!view)
            return nullptr;
        if (LowMemory()) {
            view.reset();
            OutOfMemory();
            return nullptr;
        }
        if (!view->Valid(cmValid))
            return nullptr;
        return view;
    }
    // ValidView, then insert into the desktop; returns the window or nullptr.
    TWindow* InsertWindow(std::unique_ptr<TWindow> window);
    // Runs a view modally on the desktop.
    TCommand ExecView(TView* view);

    // Screen mode: the driver's mode, the palette it selects, and whether the character height
    // can be switched.
    std::uint16_t ScreenMode() const;
    void SetScreenMode(std::uint16_t mode);
    bool HiResScreen() const;

    // Hands the screen to the system and takes it back (shell escape); Resume redraws.
    void Suspend();
    void Resume();

    // Asks every view to write its unsaved work aside (cmEmergencySave); the report's lines
    // tell where each text went.
    TRescueReport EmergencySave();
    // The driver's end request: unsaved work written aside, the screen given back, the report
    // on standard error, and the process ended with the shell's code for the signal (129
    // hang-up, 143 terminate, 128 + N for signal N).
    [[noreturn]] void EndAtOnce();
    // EndAtOnce's work without the end: also what an exception nobody catches gets, through
    // std::terminate, before the process ends.
    void KeepTextsAndGiveBackTheScreen();

    // Paints the tree and flushes it to the driver now.
    void Repaint();
    TDriver& Driver() { return *ScreenDriver; }
    const TScreenBuffer& Screen() const { return Buffer; }

    int AppPalette = 0;

  private:
    void CheckScreenSize();
    // One event from the driver, waiting at most timeoutMs; an end request ends the program.
    bool ReadEvent(TEvent& event, int timeoutMs);
    // The events that were waiting are handled: views update what they show, Idle runs and
    // the screen is painted.
    void EndBatch();
    // Idle, with the time it ran.
    void RunIdle();
    // A slice of the views' work for idle moments (cmIdleWork); true when they have more.
    bool IdleWork();
    void FindCursor(TPoint& where, TCursorShape& shape);
    // The tree painted as it stands and flushed, at the current size.
    void Paint();
    // Long work in a command: its line drawn over the status line, the end request honoured;
    // for work that can stop, input looked at for Esc (keys typed meanwhile wait in Deferred).
    bool Poll(std::string_view line, bool canStop) override;
    void Finished() override;
    // As at the end of a batch: Idle, then the views brought up to date and painted.
    void ShowNow() override;

    bool Ending = false;  // EndAtOnce is keeping the texts
    bool MemoryWarmed = false;
    bool IdleWorkLeft = false;  // looked for after every batch of events
    std::string WorkLine;
    std::chrono::steady_clock::time_point WorkDrawn;
    std::deque<TEvent> Deferred;

    std::unique_ptr<TDriver> ScreenDriver;
    TScreenBuffer Buffer;
    TEvent Pending;
    TEvent ReadAhead;  // read from the driver by PeekEvent, handed out before the driver's next
    std::uint8_t MouseButtons = 0;
    TPoint LastMouse;
    std::chrono::steady_clock::time_point LastMouseTime;
    std::chrono::steady_clock::time_point LastIdle;
};

class TApplication : public TProgram {
  public:
    explicit TApplication(std::unique_ptr<TDriver> driver);
    void HandleEvent(TEvent& event) override;
    virtual TRect GetTileRect();
    void Cascade();
    void Tile();
};

extern TProgram* Application;
extern TDesktop* Desktop;
extern TMenuBar* MenuBar;
extern TStatusLine* StatusLine;
