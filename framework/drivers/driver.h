// TDriver: the seam between the framework and a screen with a keyboard and mouse. The framework
// composes a whole TScreenBuffer and hands it over; the driver shows it, sending only what
// changed since the last flush. Input arrives as framework events (key codes, mouse in screen
// cells). A driver knows nothing of views.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/event.h"
#include "framework/core/screen_buffer.h"

// Screen modes in the PC's encoding: the low byte is the text mode, smFont8x8 the small font
// (43 or 50 lines).
inline constexpr std::uint16_t smBW80 = 0x0002;
inline constexpr std::uint16_t smCO80 = 0x0003;
inline constexpr std::uint16_t smMono = 0x0007;
inline constexpr std::uint16_t smFont8x8 = 0x0100;

enum class TCursorShape { Hidden, Underline, Block };

// Why the program must end at once, keeping what it can: the terminal went away, or the system
// asked the program to end.
enum class TEndRequest { None, HangUp, Terminate };

// What became of a block handed to the system's clipboard: taken, refused as larger than the
// clipboard takes, or not taken (the clipboard could not be reached).
enum class TClipboardCopy { Copied, TooLarge, Failed };

class TDriver {
  public:
    virtual ~TDriver() = default;

    // Size of the screen in cells. The program compares it after every wait for input, so a
    // resized terminal is noticed without a special event.
    virtual TPoint Size() const = 0;

    // Shows the composed screen and puts the cursor at `cursor` (screen cells).
    virtual void Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) = 0;

    // Waits at most timeoutMs (0: do not wait, negative: forever) for one input event. Returns
    // false when none arrived in time.
    virtual bool GetEvent(TEvent& event, int timeoutMs) = 0;
    // The printable ASCII characters (0x20-0x7E), Tabs ('\t') and Enters ('\r') at the front of
    // the input already there, each one what GetEvent would give as a plain key of its own
    // (kbTab, kbEnter); empty when something else comes first. Valid until the driver is called
    // again. TakeText takes the first bytes of them, so a run of typing needs no event per key.
    virtual std::string_view WaitingText() { return {}; }
    virtual void TakeText(std::size_t) {}

    // Set once the program must end (see TEndRequest); it stays set.
    virtual TEndRequest EndRequest() const = 0;
    // The exit status for that end: 128 plus the number of the signal that asked for it.
    virtual int EndStatus() const {
        return EndRequest() == TEndRequest::HangUp ? 128 + 1 : 128 + 15;
    }
    // Shows the closing report after the screen was given back, one line each.
    virtual void ReportEnd(const std::vector<std::string>& report) {
        for (const std::string& line : report)
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    // True once after what the screen showed was lost behind the program's back (the process was
    // stopped and continued from outside): the program paints everything again.
    virtual bool TakeScreenLost() = 0;

    // Hands the terminal back to the system (cooked mode, normal screen) and takes it again;
    // after Resume the next Flush redraws everything.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;

    // The text mode the screen is in, in the encoding above, and whether the character height
    // can be switched (25 lines against 43/50 lines).
    virtual std::uint16_t ScreenMode() const = 0;
    virtual bool CanChangeHeight() const = 0;
    // Switches the mode; a screen that cannot change height keeps its size. Colour modes are
    // honoured by the framework's palette choice, not by the driver.
    virtual void SetScreenMode(std::uint16_t mode) = 0;

    // Whether the screen shows every Unicode character and the keyboard types them (a UTF-8
    // terminal): then texts may be UTF-8 beside code page 437.
    virtual bool UnicodeTexts() const { return false; }
    // Puts a copied block (UTF-8, LF line ends) on the system's clipboard, in the form that
    // clipboard wants. Never waits for the screen: what must be sent goes out with the next
    // Flush.
    virtual TClipboardCopy CopyToClipboard(std::string_view utf8) = 0;
};
