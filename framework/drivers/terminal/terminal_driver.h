// TTerminalDriver: the Linux terminal behind TDriver. Output: ncursesw's terminfo layer gives
// every escape sequence and TTerminalRenderer sends only what changed, one write per update
// (copied blocks for the terminal's clipboard go with it);
// input is read from the tty by the driver itself and decoded by TInputDecoder. Owns the
// terminal from construction to destruction and restores it on every way out (destructor,
// exit, fatal signals). The curses types stay inside the implementation.
#pragma once

#include <cstddef>
#include <memory>

#include "framework/drivers/driver.h"
#include "framework/drivers/terminal/terminal_error.h"

class TTerminalDriver final : public TDriver {
  public:
    // Takes the terminal on standard input and output. Throws TTerminalError, leaving the
    // terminal untouched, when they are no terminal or TERM names none that terminfo knows.
    TTerminalDriver();
    ~TTerminalDriver() override;
    TTerminalDriver(const TTerminalDriver&) = delete;
    TTerminalDriver& operator=(const TTerminalDriver&) = delete;

    TPoint Size() const override;
    void Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) override;
    bool GetEvent(TEvent& event, int timeoutMs) override;
    std::string_view WaitingText() override;
    void TakeText(std::size_t bytes) override;
    TEndRequest EndRequest() const override;
    int EndStatus() const override;
    void ReportEnd(const std::vector<std::string>& report) override;
    bool TakeScreenLost() override;
    void Suspend() override;
    void Resume() override;
    std::uint16_t ScreenMode() const override;
    bool CanChangeHeight() const override { return false; }
    void SetScreenMode(std::uint16_t mode) override;
    bool UnicodeTexts() const override;
    // OSC 52, sent with the next Flush; a text over MaxClipboardText is not sent.
    TClipboardCopy CopyToClipboard(std::string_view utf8) override;

    struct TState;

  private:
    std::unique_ptr<TState> State;
};

// What a crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, ...) may still do before the terminal
// is given back: keep the texts with async-signal-safe calls only and put the lines that tell
// where into `report`; returns the bytes used. The report goes to standard error afterwards.
using TCrashRescue = std::size_t (*)(char* report, std::size_t capacity);
void SetCrashRescue(TCrashRescue rescue);

// The driver for the terminal the program runs in; throws TTerminalError.
std::unique_ptr<TDriver> CreateTerminalDriver();
