// TWin32ConsoleDriver against the real console: key records (Home and End among them, which a
// terminal under Wine cannot deliver as such), mouse records, window-size records, screen
// output through the code page 437 glyphs, and the console as it was after the driver ends.
#include <chrono>
#include <memory>

#include "framework/core/code_page_437.h"
#include "framework/core/commands.h"
#include "framework/core/keys.h"
#include "framework/drivers/win32/win32_console_driver.h"
#include "tests/win32/console_test_support.h"

namespace {

// Feeds raw console records to a live driver and compares what GetEvent makes of them, then checks
// the opposite direction by flushing a screen buffer and reading the cells back. Tests that expect
// silence queue a known record behind the silent ones or use a short wait. The later tests cover
// what surrounds the event stream: redrawing after a resize, end requests from another thread, and
// handing the console back on suspend and destruction. Each driver is built inside a test body,
// after the fixture has installed the console handles.
struct TKeyCase {
    const char* Name;
    WORD Vk;
    WORD Scan;
    wchar_t Char;
    DWORD State;
    // For character keys the high byte is the scan code and the low byte the code page 437
    // character: scan 0x1E with 'a' (0x61) gives 0x1E61.
    TKeyCode Code;
    std::uint16_t Shift;
};

constexpr DWORD Enhanced = ENHANCED_KEY;
constexpr DWORD LeftAlt = LEFT_ALT_PRESSED;
constexpr DWORD LeftCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD Shift = SHIFT_PRESSED;

// Rows where the translation is least obvious: Home gives the same code with and without the
// enhanced flag, and the right Ctrl key counts like the left one. Characters go through code page
// 437, so ä (0x84) on scan code 0x28 gives 0x2884. AltGr arrives as right Alt plus left Ctrl, yet
// '@' must come out as 0x1040 with no shift state at all, or it would look like a command key.
const TKeyCase KeyCases[] = {
    {"Home", VK_HOME, 0x47, 0, Enhanced, kbHome, 0},
    {"End", VK_END, 0x4F, 0, Enhanced, kbEnd, 0},
    {"Home on the number pad", VK_HOME, 0x47, 0, 0, kbHome, 0},
    {"Ctrl-Home", VK_HOME, 0x47, 0, Enhanced | LeftCtrl, kbCtrlHome, kbCtrlShift},
    {"Ctrl-End", VK_END, 0x4F, 0, Enhanced | RIGHT_CTRL_PRESSED, kbCtrlEnd, kbCtrlShift},
    {"Shift-End selects", VK_END, 0x4F, 0, Enhanced | Shift, kbEnd, kbShift},
    {"Up", VK_UP, 0x48, 0, Enhanced, kbUp, 0},
    {"Ctrl-Left", VK_LEFT, 0x4B, 0, Enhanced | LeftCtrl, kbCtrlLeft, kbCtrlShift},
    {"PgDn", VK_NEXT, 0x51, 0, Enhanced, kbPgDn, 0},
    {"Shift-Del", VK_DELETE, 0x53, 0, Enhanced | Shift, kbShiftDel, kbShift},
    {"Ctrl-Ins", VK_INSERT, 0x52, 0, Enhanced | LeftCtrl, kbCtrlIns, kbCtrlShift},
    {"F1", VK_F1, 0x3B, 0, 0, kbF1, 0},
    {"F10", VK_F10, 0x44, 0, 0, kbF10, 0},
    {"Alt-F3", VK_F3, 0x3D, 0, LeftAlt, kbAltF3, kbAltShift},
    {"Shift-F6", VK_F6, 0x40, 0, Shift, kbShiftF6, kbShift},
    {"Alt-X", 'X', 0x2D, L'x', LeftAlt, kbAltX, kbAltShift},
    {"Alt-X with no character", 'X', 0x2D, 0, LeftAlt, kbAltX, kbAltShift},
    {"Ctrl-Y", 'Y', 0x15, 0x19, LeftCtrl, 0x1519, kbCtrlShift},
    {"Alt-1", '1', 0x02, L'1', LeftAlt, AltDigit(1), kbAltShift},
    {"Esc", VK_ESCAPE, 0x01, 0x1B, 0, kbEsc, 0},
    {"Enter", VK_RETURN, 0x1C, L'\r', 0, kbEnter, 0},
    {"Tab", VK_TAB, 0x0F, L'\t', 0, kbTab, 0},
    {"Shift-Tab", VK_TAB, 0x0F, L'\t', Shift, kbShiftTab, kbShift},
    {"Back", VK_BACK, 0x0E, 0x08, 0, kbBack, 0},
    {"letter keeps its scan code", 'A', 0x1E, L'a', 0, 0x1E61, 0},
    {"capital letter", 'A', 0x1E, L'A', Shift, 0x1E41, kbShift},
    {"umlaut in code page 437", 0xDE, 0x28, L'ä', 0, 0x2884, 0},
    {"sharp s", 0xDB, 0x0C, L'ß', 0, 0x0CE1, 0},
    {"AltGr types its character", 'Q', 0x10, L'@', RIGHT_ALT_PRESSED | LeftCtrl, 0x1040, 0},
};

class Win32DriverTest : public ConsoleTest {};

TEST_F(Win32DriverTest, KeyRecordsBecomePcKeyCodes) {
    // One driver serves the whole table, so a surplus event from one row would be read by the next
    // row and fail there under that row's name.
    TWin32ConsoleDriver driver;
    for (const TKeyCase& c : KeyCases) {
        SCOPED_TRACE(c.Name);
        Inject(Key(c.Vk, c.Scan, c.Char, c.State));
        TEvent event;
        // Stops the test on a timeout, since the checks below would otherwise compare an event
        // that was never filled in.
        ASSERT_TRUE(driver.GetEvent(event, 2000));
        EXPECT_EQ(event.What, evKeyDown);
        EXPECT_EQ(event.KeyDown.KeyCode, c.Code) << std::hex << event.KeyDown.KeyCode;
        EXPECT_EQ(event.KeyDown.ControlKeyState, c.Shift);
    }
}

TEST_F(Win32DriverTest, ReleasesLoneModifiersAndForeignCharactersMakeNoEvent) {
    TWin32ConsoleDriver driver;
    // Four records that must stay silent are queued ahead of F2. The first event read has to be
    // F2; had one of the four produced an event, it would come out first.
    Inject(Key(VK_SHIFT, 0x2A, 0, Shift));
    Inject(Key(VK_CONTROL, 0x1D, 0, LeftCtrl));
    Inject(Key('A', 0x1E, L'a', 0, false));
    // The euro sign has no place in code page 437, so there is no byte to deliver.
    Inject(Key(0, 0, L'€', 0));
    Inject(Key(VK_F2, 0x3C, 0, 0));
    TEvent event;
    ASSERT_TRUE(driver.GetEvent(event, 2000));
    EXPECT_EQ(event.KeyDown.KeyCode, kbF2);
    // Nothing may follow F2 either; the wait is short because it is expected to run out.
    EXPECT_FALSE(driver.GetEvent(event, 50));
}

TEST_F(Win32DriverTest, RepeatCountAndAltNumberPadCharacter) {
    TWin32ConsoleDriver driver;
    // One record with a repeat count of 3 must come out as three separate key events.
    Inject(Key(VK_DOWN, 0x50, 0, Enhanced, true, 3));
    // Alt + 1 3 0 on the number pad: the character comes with the release of Alt.
    Inject(Key(VK_MENU, 0x38, L'é', 0, false));
    TEvent event;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(driver.GetEvent(event, 2000));
        EXPECT_EQ(event.KeyDown.KeyCode, kbDown);
    }
    // The character é is 0x82 in code page 437, decimal 130, the number typed. A key release
    // normally makes no event; this one does because it carries a character, and its shift state
    // is 0 as Alt is already up.
    ASSERT_TRUE(driver.GetEvent(event, 2000));
    EXPECT_EQ(event.KeyDown.CharCode(), 0x82);
    EXPECT_EQ(event.KeyDown.ControlKeyState, 0);
}

TEST_F(Win32DriverTest, MouseRecordsBecomePressMoveReleaseAndWheel) {
    TWin32ConsoleDriver driver;
    // Ten records go in and nine events come out, in order: the move within the same cell is
    // dropped, seven button and move events follow the table, and the two wheel events are checked
    // after it.
    Inject(Mouse(5, 3, FROM_LEFT_1ST_BUTTON_PRESSED, 0));
    Inject(Mouse(5, 3, FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_MOVED));  // same cell: nothing
    Inject(Mouse(7, 4, FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_MOVED));
    Inject(Mouse(7, 4, 0, 0));
    Inject(Mouse(7, 4, FROM_LEFT_1ST_BUTTON_PRESSED, DOUBLE_CLICK));
    Inject(Mouse(7, 4, 0, 0));
    Inject(Mouse(2, 9, RIGHTMOST_BUTTON_PRESSED, 0, Shift));
    Inject(Mouse(2, 9, 0, 0));
    Inject(Mouse(1, 1, static_cast<DWORD>(120) << 16, MOUSE_WHEELED));
    // The high word of the button field is the signed wheel distance. Here -120 becomes 0xFF88, so
    // the field is 0xFF880000 and means down; +120 gives 0x00780000 and means up.
    Inject(Mouse(1, 1, static_cast<DWORD>(static_cast<WORD>(-120)) << 16, MOUSE_WHEELED));

    struct TExpected {
        std::uint16_t What;
        TPoint Where;
        std::uint8_t Buttons;
        bool Double;
    };
    // Only the press made from the DOUBLE_CLICK record carries the double flag; the release after
    // it does not.
    const TExpected expected[] = {
        {evMouseDown, {5, 3}, mbLeftButton, false},
        {evMouseMove, {7, 4}, mbLeftButton, false},
        {evMouseUp, {7, 4}, 0, false},
        {evMouseDown, {7, 4}, mbLeftButton, true},
        {evMouseUp, {7, 4}, 0, false},
        {evMouseDown, {2, 9}, mbRightButton, false},
        {evMouseUp, {2, 9}, 0, false},
    };
    TEvent event;
    for (const TExpected& e : expected) {
        ASSERT_TRUE(driver.GetEvent(event, 2000));
        EXPECT_EQ(event.What, e.What);
        EXPECT_EQ(event.Mouse.Where, e.Where);
        EXPECT_EQ(event.Mouse.Buttons, e.Buttons);
        EXPECT_EQ(event.Mouse.Double, e.Double);
    }
    ASSERT_TRUE(driver.GetEvent(event, 2000));
    EXPECT_EQ(event.What, evMouseWheel);
    EXPECT_EQ(event.Mouse.Wheel, mwUp);
    ASSERT_TRUE(driver.GetEvent(event, 2000));
    EXPECT_EQ(event.What, evMouseWheel);
    EXPECT_EQ(event.Mouse.Wheel, mwDown);
}

TEST_F(Win32DriverTest, ScreenShowsCodePage437GlyphsWithTheirAttributes) {
    TWin32ConsoleDriver driver;
    // Sized from the driver, so that buffer cells and console window cells correspond one to one.
    TScreenBuffer screen(driver.Size().X, driver.Size().Y);
    // Views put the glyph of each code page 437 byte into the cell.
    screen.At(0, 0) = {cp437::Glyphs[0xB0], 0x17};  // light shade
    screen.At(1, 0) = {cp437::Glyphs[0x84], 0x4F};  // ä
    screen.At(2, 0) = {cp437::Glyphs[0xC9], 0x70};  // double corner
    driver.Flush(screen, {0, 0}, TCursorShape::Hidden);
    EXPECT_EQ(CellAt(0, 0).Char.UnicodeChar, L'░');
    // Only the low byte holds the colours, background in the upper four bits and foreground in the
    // lower four; the mask leaves out the console's other attribute flags.
    EXPECT_EQ(CellAt(0, 0).Attributes & 0xFF, 0x17);
    EXPECT_EQ(CellAt(1, 0).Char.UnicodeChar, L'ä');
    EXPECT_EQ(CellAt(1, 0).Attributes & 0xFF, 0x4F);
    EXPECT_EQ(CellAt(2, 0).Char.UnicodeChar, L'╔');
}

TEST_F(Win32DriverTest, WindowSizeRecordEndsTheWaitAndRedrawsEverything) {
    TWin32ConsoleDriver driver;
    TScreenBuffer screen(driver.Size().X, driver.Size().Y);
    screen.At(3, 1) = {'K', 0x1E};
    driver.Flush(screen, {0, 0}, TCursorShape::Hidden);
    // Something else overwrites the cell; an unchanged screen is not sent again...
    PutCell(3, 1, L'x', 0x07);
    driver.Flush(screen, {0, 0}, TCursorShape::Hidden);
    // The foreign 'x' surviving shows that the second flush did not write this cell. This is the
    // baseline for the last check, where the same screen must be written again.
    EXPECT_EQ(CellAt(3, 1).Char.UnicodeChar, L'x');

    // The record reports the size the driver already has, so the redraw below has to follow from
    // the record itself and not from a change in dimensions.
    INPUT_RECORD resize{};
    resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
    resize.Event.WindowBufferSizeEvent.dwSize = {static_cast<SHORT>(driver.Size().X),
                                                 static_cast<SHORT>(driver.Size().Y)};
    Inject(resize);
    TEvent event;
    auto start = std::chrono::steady_clock::now();
    // False means no event, but the wait must end early: returning well before the 5 seconds are
    // over shows that the record woke it, not the timeout.
    EXPECT_FALSE(driver.GetEvent(event, 5000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));

    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(Out, &info));
    // The window's right and bottom edges are inclusive, hence the + 1: columns 0 to 79 make 80.
    EXPECT_EQ(driver.Size(), (TPoint{info.srWindow.Right - info.srWindow.Left + 1,
                                     info.srWindow.Bottom - info.srWindow.Top + 1}));
    // ...but after a new size the whole screen is.
    driver.Flush(screen, {0, 0}, TCursorShape::Hidden);
    EXPECT_EQ(CellAt(3, 1).Char.UnicodeChar, L'K');
    EXPECT_EQ(CellAt(3, 1).Attributes & 0xFF, 0x1E);
}

// Closing the console window, logging off and shutting down: the handler's thread asks the
// program to end and wakes its wait, then waits itself until the driver is gone (in the real
// program: until the process has kept its texts and ended).
TEST_F(Win32DriverTest, CloseLogoffAndShutdownAskTheProgramToEnd) {
    struct TCase {
        DWORD Type;
        TEndRequest Why;
    };
    // Closing the window is reported as a hang-up, while logging off and shutting down are both
    // reported as a request to terminate.
    const TCase cases[] = {{CTRL_CLOSE_EVENT, TEndRequest::HangUp},
                           {CTRL_LOGOFF_EVENT, TEndRequest::Terminate},
                           {CTRL_SHUTDOWN_EVENT, TEndRequest::Terminate}};
    for (const TCase& c : cases) {
        // Held by pointer because the driver must be destroyed in the middle of the loop body,
        // while the handler's thread is still waiting for that.
        auto driver = std::make_unique<TWin32ConsoleDriver>();
        // Also shows that the request of the previous case does not carry over to a new driver.
        EXPECT_EQ(driver->EndRequest(), TEndRequest::None);
        // Shared with the thread, which writes Handled; the test reads it only after waiting for
        // the thread.
        struct TCall {
            DWORD Type;
            bool Handled = false;
        } call{c.Type};
        HANDLE thread = CreateThread(
            nullptr, 0,
            [](void* p) -> DWORD {
                auto* call = static_cast<TCall*>(p);
                call->Handled = TWin32ConsoleDriver::HandleControlEvent(call->Type);
                return 0;
            },
            &call, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        TEvent event;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(driver->GetEvent(event, 5000));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
        EXPECT_EQ(driver->EndRequest(), c.Why);
        // The time-out is the wanted result: the thread is still inside the handler 100 ms later,
        // although the request has already been seen here.
        EXPECT_EQ(WaitForSingleObject(thread, 100), static_cast<DWORD>(WAIT_TIMEOUT))
            << "the handler waits while the program keeps its texts";
        // Destroying the driver is what releases the handler, so the next wait can succeed.
        driver.reset();
        EXPECT_EQ(WaitForSingleObject(thread, 4000), static_cast<DWORD>(WAIT_OBJECT_0));
        CloseHandle(thread);
        EXPECT_TRUE(call.Handled);
    }
    // Ctrl-Break is not taken as an end request. The call runs on the test's own thread with no
    // driver left, so it has to return at once instead of waiting.
    EXPECT_FALSE(TWin32ConsoleDriver::HandleControlEvent(CTRL_BREAK_EVENT));
}

// The console window getting the focus back is the program's cue to look at its files.
TEST_F(Win32DriverTest, FocusComingBackIsABroadcast) {
    TWin32ConsoleDriver driver;
    INPUT_RECORD focus{};
    focus.EventType = FOCUS_EVENT;
    focus.Event.FocusEvent.bSetFocus = FALSE;
    // The loss goes in first, so an event of another kind made from it would be read before the
    // broadcast and fail the check.
    Inject(focus);
    focus.Event.FocusEvent.bSetFocus = TRUE;
    Inject(focus);
    TEvent event;
    ASSERT_TRUE(driver.GetEvent(event, 2000));
    EXPECT_EQ(event.What, evBroadcast);
    EXPECT_EQ(event.Message.Command, cmScreenFocused);
}

TEST_F(Win32DriverTest, ConsoleIsRestoredWhenTheDriverEnds) {
    // Written before the driver exists, so it belongs to the picture that has to come back.
    PutCell(0, 2, L'Z', 0x07);
    DWORD modeBefore = 0;
    ASSERT_TRUE(GetConsoleMode(In, &modeBefore));
    {
        // The inner scope ends the driver while the test goes on, so that screen and mode can be
        // compared afterwards.
        TWin32ConsoleDriver driver;
        DWORD mode = 0;
        GetConsoleMode(In, &mode);
        EXPECT_TRUE(mode & ENABLE_MOUSE_INPUT);
        EXPECT_FALSE(mode & ENABLE_PROCESSED_INPUT);  // Ctrl-C is a key
        TScreenBuffer screen(driver.Size().X, driver.Size().Y);
        screen.At(0, 2) = {'Q', 0x70};
        driver.Flush(screen, {0, 0}, TCursorShape::Block);
        EXPECT_EQ(CellAt(0, 2).Char.UnicodeChar, L'Q');
    }
    EXPECT_EQ(CellAt(0, 2).Char.UnicodeChar, L'Z');
    DWORD modeAfter = 0;
    GetConsoleMode(In, &modeAfter);
    EXPECT_EQ(modeAfter, modeBefore);
}

TEST_F(Win32DriverTest, SuspendHandsTheConsoleBackAndResumeRedrawsEverything) {
    PutCell(4, 3, L'o', 0x07);
    DWORD modeBefore = 0;
    ASSERT_TRUE(GetConsoleMode(In, &modeBefore));
    TWin32ConsoleDriver driver;
    TScreenBuffer screen(driver.Size().X, driver.Size().Y);
    screen.At(4, 3) = {'E', 0x1F};
    driver.Flush(screen, {0, 0}, TCursorShape::Hidden);

    // Suspending brings back both the earlier picture and the exact input mode, as if the driver
    // had ended, but the object stays usable.
    driver.Suspend();
    EXPECT_EQ(CellAt(4, 3).Char.UnicodeChar, L'o');
    DWORD mode = 0;
    GetConsoleMode(In, &mode);
    EXPECT_EQ(mode, modeBefore);
    driver.Flush(screen, {0, 0}, TCursorShape::Hidden);  // nothing while suspended
    EXPECT_EQ(CellAt(4, 3).Char.UnicodeChar, L'o');
    PutCell(4, 3, L's', 0x07);  // what the shell leaves behind

    driver.Resume();
    // The buffer is the same one flushed before, so a flush that sent only changes would leave the
    // shell's 's' standing. Seeing 'E' shows that resuming forgot what was last sent.
    driver.Flush(screen, {0, 0}, TCursorShape::Hidden);
    EXPECT_EQ(CellAt(4, 3).Char.UnicodeChar, L'E');
    GetConsoleMode(In, &mode);
    EXPECT_TRUE(mode & ENABLE_MOUSE_INPUT);
}

TEST_F(Win32DriverTest, ScreenModeFollowsTheHeightAndKeepsTheColourModeAskedFor) {
    TWin32ConsoleDriver driver;
    const int rows = driver.Size().Y;
    // The first check below expects mode 0x00FF, which goes with a height other than these three,
    // so a console that already has one of them is skipped.
    if (rows == 25 || rows == 43 || rows == 50)
        GTEST_SKIP() << "the console has " << rows << " rows; Wine's test console has more";
    EXPECT_EQ(driver.ScreenMode(), 0x00FF);
    // Mode 255 keeps the height; the small font asks for 50 rows, which Wine's console refuses.
    driver.SetScreenMode(0x00FF);
    EXPECT_EQ(driver.Size().Y, rows);
    driver.SetScreenMode(smMono | smFont8x8);
    // Either outcome is accepted, but never half of one: the console takes 50 rows and the mode
    // says so, or it refuses and both height and mode stay as they were.
    if (driver.Size().Y == 50) {
        EXPECT_EQ(driver.ScreenMode(), smMono | smFont8x8);
        // Without the small font flag the height asked for is 25 rows; the mono flag is kept.
        driver.SetScreenMode(smMono);
        EXPECT_EQ(driver.Size().Y, 25);
        EXPECT_EQ(driver.ScreenMode(), smMono);
    } else {
        EXPECT_EQ(driver.Size().Y, rows);
        EXPECT_EQ(driver.ScreenMode(), 0x00FF);
    }
}

}  // namespace
