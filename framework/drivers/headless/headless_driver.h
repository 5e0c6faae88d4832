// THeadlessDriver: a screen in memory and a script of input events, for tests. Everything the
// program flushes is kept as the screen; the events of the script are all readable at once and
// handed out in order, and when the script is empty GetEvent reports "nothing" at once so a
// test never waits. OnIdle runs where a real program would wait for input.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/drivers/driver.h"

class THeadlessDriver : public TDriver {
  public:
    explicit THeadlessDriver(int width = 80, int height = 25);

    TPoint Size() const override { return ScreenSize; }
    void Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) override;
    bool GetEvent(TEvent& event, int timeoutMs) override;
    // The plain keys of printable ASCII characters, Tab and Enter at the front of the script.
    std::string_view WaitingText() override;
    void TakeText(std::size_t bytes) override;
    TEndRequest EndRequest() const override { return End; }
    bool TakeScreenLost() override { return std::exchange(ScreenLost, false); }
    void Suspend() override {
        ++SuspendCount;
        Suspended = true;
    }
    void Resume() override { Suspended = false; }
    std::uint16_t ScreenMode() const override { return Mode; }
    bool CanChangeHeight() const override { return HeightSwitchable; }
    bool UnicodeTexts() const override { return Unicode; }
    void SetScreenMode(std::uint16_t mode) override;
    // Keeps the block and gives ClipboardAnswer.
    TClipboardCopy CopyToClipboard(std::string_view utf8) override;

    // Test controls
    void Push(const TEvent& event) { Script.push_back(event); }
    void PushKey(TKeyCode code, std::uint16_t shift = 0) { Push(TEvent::Key(code, shift)); }
    // Code page 437 bytes typed one by one.
    void PushText(std::string_view text);
    // UTF-8 text typed character by character, as a UTF-8 terminal delivers it.
    void PushUtf8(std::string_view text);
    // A bracketed paste with '\n' line ends, code page 437 or UTF-8; the driver keeps the text.
    void PushPaste(std::string text, bool utf8 = false);
    void PushClick(TPoint where, bool isDouble = false);
    void Resize(int width, int height) { ScreenSize = {width, height}; }
    bool ScriptEmpty() const { return Script.empty(); }

    const TScreenBuffer& Screen() const { return Shown; }
    std::string Row(int y) const { return Shown.RowText(y); }
    TPoint CursorAt() const { return ShownCursor; }
    TCursorShape CursorShapeShown() const { return ShownShape; }

    // The height a switchable screen gets with smFont8x8 (the normal height is the start height).
    bool HeightSwitchable = false;
    // Plays a UTF-8 terminal: UTF-8 texts exist beside code page 437 ones.
    bool Unicode = false;
    int SmallFontHeight = 50;
    std::uint16_t Mode = smCO80;
    TEndRequest End = TEndRequest::None;
    bool ScreenLost = false;
    int FlushCount = 0;
    int SuspendCount = 0;
    bool Suspended = false;
    // Every block handed to the clipboard, and the answer given.
    std::vector<std::string> ClipboardCopies;
    TClipboardCopy ClipboardAnswer = TClipboardCopy::Copied;
    // Calls of GetEvent that would wait for input (a timeout other than 0).
    int Waits = 0;
    // Called when the program would wait on a dry script, so a test can stop the program or
    // add more events (which then arrive as if typed while it waited).
    std::function<void(THeadlessDriver&)> OnIdle;
    // A program that keeps polling a dry script is a test that forgot to end it: after this
    // many empty polls in a row GetEvent throws instead of letting the test hang.
    int MaxEmptyPolls = 10000;

  private:
    int EmptyPolls = 0;
    TPoint ScreenSize;
    int NormalHeight;
    std::deque<TEvent> Script;
    std::deque<std::string> PastedTexts;  // deque: the events' views stay valid
    std::string Waiting;                  // what WaitingText last gave
    TScreenBuffer Shown;
    TPoint ShownCursor;
    TCursorShape ShownShape = TCursorShape::Hidden;
};
