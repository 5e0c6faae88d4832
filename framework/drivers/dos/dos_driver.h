// TDosDriver: the PC's text screen and keyboard behind TDriver, for the DOS build. The screen is
// written straight into the text-mode video memory (code page 437 bytes and attributes, only
// the cells that changed), keys come from the BIOS (int 16h, the enhanced keyboard's codes and
// the shift state), the mouse from its driver (int 33h) where one is loaded. The screen as it
// was before is put back when the driver goes and while another program runs.
//
// For tests the keys can come from a file instead (KE_DOS_KEYS): words "k:HHHH" (a key code in
// hexadecimal, optionally ":SS" the shift state), "t:TEXT" (its characters typed one by one)
// and "w" (no key this time: the program draws the screen), and "!" (a fault where the next key
// would be read, as a crash); once they are used up and the program waits a few seconds more,
// it is asked to end. KE_DOS_SCREEN names a file that gets the rows of
// the last screen flushed (code page 437, CR LF) when the screen is given back.
//
// A fault (SIGSEGV, SIGILL, SIGFPE, SIGBUS, SIGABRT, SIGTRAP from the extender) first calls the
// crash rescue set with SetDosCrashRescue, gives the screen back in the mode it had and prints
// the rescue's report, then ends as the signal would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "framework/drivers/dos/dos_mouse.h"
#include "framework/drivers/driver.h"

// What a crash may still do before the screen is given back: keep the texts and put the lines
// that tell where into `report`; returns the bytes used.
using TDosCrashRescue = std::size_t (*)(char* report, std::size_t capacity);
void SetDosCrashRescue(TDosCrashRescue rescue);

class TDosDriver final : public TDriver {
  public:
    TDosDriver();
    ~TDosDriver() override;
    TDosDriver(const TDosDriver&) = delete;
    TDosDriver& operator=(const TDosDriver&) = delete;

    TPoint Size() const override { return {Columns, Rows}; }
    void Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) override;
    bool GetEvent(TEvent& event, int timeoutMs) override;
    TEndRequest EndRequest() const override { return End; }
    bool TakeScreenLost() override { return false; }
    void Suspend() override;
    void Resume() override;
    std::uint16_t ScreenMode() const override;
    bool CanChangeHeight() const override { return Vga; }
    // Colour modes switch to mode 3 with 25 rows, or 43/50 with the small font; mode 7 stays.
    void SetScreenMode(std::uint16_t mode) override;
    // DOS has no clipboard to hand a block to.
    TClipboardCopy CopyToClipboard(std::string_view) override { return TClipboardCopy::Failed; }

  private:
    void ReadScreenShape();
    void SaveScreen();
    void RestoreScreen();
    void WriteScreenFile() const;
    bool NextKey(TEvent& event);
    bool NextMouse(TEvent& event);
    std::uint16_t* Video() const;

    int Columns = 80;
    int Rows = 25;
    std::uint8_t Mode = 3;
    bool Vga = false;
    bool Mouse = false;
    TDosMouse MouseState;
    TEndRequest End = TEndRequest::None;
    // What the video memory shows (byte and attribute per cell), -1 where unknown.
    std::vector<std::int32_t> Shown;
    TPoint ShownCursor{-1, -1};
    TCursorShape ShownShape = TCursorShape::Block;
    // The screen before the program: its cells, size, mode and cursor.
    std::vector<std::uint16_t> SavedCells;
    std::uint8_t SavedMode = 3;
    std::uint16_t SavedCursor = 0;
    std::uint16_t SavedCursorShape = 0x0607;
    bool Scripted = false;
    std::deque<TEvent> Script;
    // How many of the script's events come before its fault; -1 for none.
    long FaultAfter = -1;
    long ScriptTaken = 0;
    std::vector<std::string> LastFrame;
    int ScriptIdleMs = 0;
};
