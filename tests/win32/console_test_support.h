// The console for the tests of the Windows console driver: standard input and output are
// pointed at the process's console (CONIN$, CONOUT$), records are injected with
// WriteConsoleInputW and cells read back with ReadConsoleOutputW. Tests skip when the process
// has no console (Wine gives one only to a program started on a terminal).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

// Gives console tests a real console to work on, with helpers that queue one raw input record at a
// time and read or write one screen cell at a time. SetUp swaps the process's standard handles for
// freshly opened console handles and TearDown swaps them back, so code run in a test body that
// asks for the standard handles gets the console. Test bodies build records with Key and Mouse,
// pass them to Inject, and check the picture with CellAt.
class ConsoleTest : public ::testing::Test {
  protected:
    // A skip here still lets TearDown run, which is why TearDown repeats the handle check: the
    // saved handles are null at that point and must not be installed.
    void SetUp() override {
        // Both handles need both access rights: injecting records writes to the input handle, and
        // reading cells back reads from the output handle.
        In = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        Out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (In == INVALID_HANDLE_VALUE || Out == INVALID_HANDLE_VALUE)
            GTEST_SKIP() << "no console: run the program on a terminal";
        SavedIn = GetStdHandle(STD_INPUT_HANDLE);
        SavedOut = GetStdHandle(STD_OUTPUT_HANDLE);
        SetStdHandle(STD_INPUT_HANDLE, In);
        SetStdHandle(STD_OUTPUT_HANDLE, Out);
        // Drops records queued earlier, such as keys typed before the test, which would otherwise
        // be read ahead of the injected ones.
        FlushConsoleInputBuffer(In);
    }

    void TearDown() override {
        if (In == INVALID_HANDLE_VALUE || Out == INVALID_HANDLE_VALUE)
            return;
        // The old handles go back first, so the standard handles do not name closed ones.
        SetStdHandle(STD_INPUT_HANDLE, SavedIn);
        SetStdHandle(STD_OUTPUT_HANDLE, SavedOut);
        CloseHandle(In);
        CloseHandle(Out);
    }

    // The assertions leave only this helper; after a failed injection the calling test runs on.
    void Inject(const INPUT_RECORD& record) {
        DWORD written = 0;
        ASSERT_TRUE(WriteConsoleInputW(In, &record, 1, &written));
        ASSERT_EQ(written, 1u);
    }

    static INPUT_RECORD Key(WORD vk, WORD scan, wchar_t ch, DWORD state, bool down = true,
                            WORD repeat = 1) {
        INPUT_RECORD r{};
        r.EventType = KEY_EVENT;
        r.Event.KeyEvent.bKeyDown = down;
        r.Event.KeyEvent.wRepeatCount = repeat;
        r.Event.KeyEvent.wVirtualKeyCode = vk;
        r.Event.KeyEvent.wVirtualScanCode = scan;
        r.Event.KeyEvent.uChar.UnicodeChar = ch;
        r.Event.KeyEvent.dwControlKeyState = state;
        return r;
    }

    static INPUT_RECORD Mouse(SHORT x, SHORT y, DWORD buttons, DWORD flags, DWORD state = 0) {
        INPUT_RECORD r{};
        r.EventType = MOUSE_EVENT;
        r.Event.MouseEvent.dwMousePosition = {x, y};
        r.Event.MouseEvent.dwButtonState = buttons;
        r.Event.MouseEvent.dwEventFlags = flags;
        r.Event.MouseEvent.dwControlKeyState = state;
        return r;
    }

    // Coordinates count from the visible window, not from the screen buffer: with the window's top
    // at buffer row 100, y = 3 reads row 103. The region's edges are inclusive, so equal corners
    // mean one cell.
    CHAR_INFO CellAt(SHORT x, SHORT y) {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(Out, &info);
        CHAR_INFO cell{};
        SMALL_RECT region{
            static_cast<SHORT>(info.srWindow.Left + x), static_cast<SHORT>(info.srWindow.Top + y),
            static_cast<SHORT>(info.srWindow.Left + x), static_cast<SHORT>(info.srWindow.Top + y)};
        ReadConsoleOutputW(Out, &cell, {1, 1}, {0, 0}, &region);
        return cell;
    }

    void PutCell(SHORT x, SHORT y, wchar_t ch, WORD attr) {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(Out, &info);
        CHAR_INFO cell{};
        cell.Char.UnicodeChar = ch;
        cell.Attributes = attr;
        SMALL_RECT region{
            static_cast<SHORT>(info.srWindow.Left + x), static_cast<SHORT>(info.srWindow.Top + y),
            static_cast<SHORT>(info.srWindow.Left + x), static_cast<SHORT>(info.srWindow.Top + y)};
        WriteConsoleOutputW(Out, &cell, {1, 1}, {0, 0}, &region);
    }

    HANDLE In = INVALID_HANDLE_VALUE;
    HANDLE Out = INVALID_HANDLE_VALUE;

  private:
    HANDLE SavedIn = nullptr;
    HANDLE SavedOut = nullptr;
};
