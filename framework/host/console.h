// TConsole: the text console as seen by code that runs outside the screen driver: the cursor
// column, the width, a line written to standard output, a tone and a wait. Whatever is about to
// reach the terminal first calls the before-output hook, which the application sets to hand its
// full screen back to the terminal, so such lines stay readable.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

class TConsole {
  public:
    virtual ~TConsole() = default;

    // Column of the cursor, 1 for the first; 1 when it cannot be known.
    virtual int CursorColumn() = 0;
    // Width of the console text window in columns; 80 when it cannot be known.
    virtual int ConsoleWidth() = 0;
    // Waits the given number of milliseconds.
    virtual void Wait(int milliseconds) = 0;

    // Writes text and a line break to standard output.
    void WriteLine(std::string_view text) {
        BeforeOutput();
        DoWriteLine(text);
    }
    // Sounds a tone of the given frequency; always lasts the given time, even when the console
    // cannot sound it.
    void Tone(int hertz, int milliseconds) {
        BeforeOutput();
        DoTone(hertz, milliseconds);
    }

    // The hook runs before every WriteLine and Tone; an empty function removes it.
    void SetBeforeConsoleOutput(std::function<void()> hook) { BeforeOutputHook = std::move(hook); }

  protected:
    virtual void DoWriteLine(std::string_view text) = 0;
    virtual void DoTone(int hertz, int milliseconds) = 0;

  private:
    void BeforeOutput() {
        if (BeforeOutputHook)
            BeforeOutputHook();
    }

    std::function<void()> BeforeOutputHook;
};
