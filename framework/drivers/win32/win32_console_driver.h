// TWin32ConsoleDriver: the Windows console behind TDriver. The screen is the console window's
// part of the screen buffer, written with WriteConsoleOutputW (code page 437 cells shown as
// their Unicode glyphs, only changed rows); input is read with ReadConsoleInputW. The driver
// owns the console from construction to destruction: the modes, the cursor and the screen's
// former contents are put back by the destructor, at exit, on a console close and on a crash.
#pragma once

#include <memory>
#include <stdexcept>

#include "framework/drivers/driver.h"

// The process has no console to take; the program words the refusal.
class TNoConsoleError : public std::runtime_error {
  public:
    TNoConsoleError() : std::runtime_error("no console window") {}
};

class TWin32ConsoleDriver final : public TDriver {
  public:
    // Takes the console of standard input and output. Throws TNoConsoleError, leaving the
    // console untouched, when the process has none.
    TWin32ConsoleDriver();
    ~TWin32ConsoleDriver() override;
    TWin32ConsoleDriver(const TWin32ConsoleDriver&) = delete;
    TWin32ConsoleDriver& operator=(const TWin32ConsoleDriver&) = delete;

    TPoint Size() const override;
    void Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) override;
    bool GetEvent(TEvent& event, int timeoutMs) override;
    // HangUp once the console window is being closed, Terminate when the user logs off or the
    // system shuts down: the program then keeps its unsaved texts and ends, while the system
    // waits for it.
    TEndRequest EndRequest() const override;
    // The console keeps its contents while another program runs in it.
    bool TakeScreenLost() override { return false; }
    void Suspend() override;
    void Resume() override;
    // 25 rows the colour mode (3 until another is set), 43 or 50 rows the same with the small
    // font, any other height 255.
    std::uint16_t ScreenMode() const override;
    bool CanChangeHeight() const override { return true; }
    // The small font asks for 50 rows, the others for 25; a console already of the asked kind,
    // or mode 255, keeps its height. A console that refuses the new size keeps its own.
    void SetScreenMode(std::uint16_t mode) override;
    // The Windows clipboard, as Unicode text with CR LF line ends.
    TClipboardCopy CopyToClipboard(std::string_view utf8) override;

    // What the console control handler does with an event (it runs on a thread of its own):
    // for close, logoff and shutdown it asks the program to end, wakes its wait for input and
    // waits until the process ends or the driver goes, at most the time the system grants.
    // True when the event was taken care of.
    static bool HandleControlEvent(unsigned long type);

    struct TState;

  private:
    std::unique_ptr<TState> State;
};
