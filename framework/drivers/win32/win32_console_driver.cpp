// The Windows console driver. The one live driver is known to the process-wide restore hooks
// (atexit, the console control handler, the unhandled-exception filter, std::terminate), so the
// console gets its modes and contents back however the program ends. Closing the console,
// logging off and shutting down reach the program as an end request, as a hang-up and SIGTERM
// do on Linux: the handler's thread waits while the program's own thread keeps the texts. Repeat
// counts of key records become repeated events; a window-size record ends the wait at once so the
// program sees the new size.
#include "framework/drivers/win32/win32_console_driver.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <exception>
#include <stdexcept>
#include <vector>

#include "framework/core/code_page_437.h"
#include "framework/core/commands.h"
#include "framework/drivers/win32/console_input.h"
#include "framework/drivers/win32/windows_clipboard.h"

namespace {

// The cells of a console window rectangle (its corners are inclusive).
COORD WindowSize(const SMALL_RECT& window) {
    return {static_cast<SHORT>(window.Right - window.Left + 1),
            static_cast<SHORT>(window.Bottom - window.Top + 1)};
}

}  // namespace

struct TWin32ConsoleDriver::TState {
    HANDLE Input = INVALID_HANDLE_VALUE;
    HANDLE Output = INVALID_HANDLE_VALUE;
    DWORD SavedInputMode = 0;
    DWORD SavedOutputMode = 0;
    CONSOLE_CURSOR_INFO SavedCursor{};
    CONSOLE_SCREEN_BUFFER_INFO SavedInfo{};
    std::vector<CHAR_INFO> SavedCells;
    bool Active = false;

    TPoint ScreenSize{80, 25};
    std::uint8_t TextMode = smCO80;  // the colour mode last asked for
    COORD Origin{0, 0};
    TScreenBuffer Shown;  // what the console shows now; empty forces a full redraw
    std::deque<TEvent> Queue;
    TConsoleMouse Mouse;

    void ReadWindow() {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (!GetConsoleScreenBufferInfo(Output, &info))
            return;
        Origin = {info.srWindow.Left, info.srWindow.Top};
        const COORD size = WindowSize(info.srWindow);
        ScreenSize = {size.X, size.Y};
    }

    // Keeps the console's modes, cursor and visible contents for Restore. False when this is
    // no console (the modes or the screen buffer cannot be read).
    bool SaveConsole() {
        const bool modes =
            GetConsoleMode(Input, &SavedInputMode) && GetConsoleMode(Output, &SavedOutputMode);
        GetConsoleCursorInfo(Output, &SavedCursor);
        if (!modes || !GetConsoleScreenBufferInfo(Output, &SavedInfo))
            return false;
        const SMALL_RECT window = SavedInfo.srWindow;
        const COORD size = WindowSize(window);
        SavedCells.resize(static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y));
        SMALL_RECT region = window;
        if (!ReadConsoleOutputW(Output, SavedCells.data(), size, {0, 0}, &region))
            SavedCells.clear();
        return true;
    }

    void Acquire() {
        SetConsoleMode(Input, ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS);
        Active = true;
        ReadWindow();
        Shown = TScreenBuffer();
    }

    void Restore() {
        if (!Active)
            return;
        Active = false;
        const SMALL_RECT window = SavedInfo.srWindow;
        const COORD size = WindowSize(window);
        if (SavedCells.size() == static_cast<std::size_t>(size.X) * size.Y) {
            SMALL_RECT region = window;
            WriteConsoleOutputW(Output, SavedCells.data(), size, {0, 0}, &region);
        }
        SetConsoleTextAttribute(Output, SavedInfo.wAttributes);
        SetConsoleCursorPosition(Output, SavedInfo.dwCursorPosition);
        SetConsoleCursorInfo(Output, &SavedCursor);
        SetConsoleMode(Input, SavedInputMode);
        SetConsoleMode(Output, SavedOutputMode);
    }

    // Turns one input record into queued events; true when the wait should end.
    bool Translate(const INPUT_RECORD& record) {
        TEvent event;
        switch (record.EventType) {
            case KEY_EVENT:
                if (!MapKeyRecord(record.Event.KeyEvent, event))
                    return false;
                for (WORD n = record.Event.KeyEvent.wRepeatCount; n > 1; --n)
                    Queue.push_back(event);
                Queue.push_back(event);
                return true;
            case MOUSE_EVENT:
                if (!Mouse.Map(record.Event.MouseEvent, Origin, event))
                    return false;
                Queue.push_back(event);
                return true;
            case WINDOW_BUFFER_SIZE_EVENT:
                ReadWindow();
                Shown = TScreenBuffer();
                return true;
            case FOCUS_EVENT:
                if (!record.Event.FocusEvent.bSetFocus)
                    return false;
                Queue.push_back(TEvent::Broadcast(cmScreenFocused));
                return true;
            default:
                return false;
        }
    }
};

namespace {

TWin32ConsoleDriver::TState* LiveState = nullptr;
// Set by the control handler's thread, read by the program's.
volatile LONG EndAsked = static_cast<LONG>(TEndRequest::None);
// Wakes the wait for input; Released lets a waiting control handler go when the driver ends.
HANDLE WakeEvent = nullptr;
HANDLE ReleasedEvent = nullptr;
// The system ends a console process some seconds after these events whatever it does; this
// is a bound for a program that no longer reacts.
constexpr DWORD EndGraceMs = 10000;
LPTOP_LEVEL_EXCEPTION_FILTER PreviousFilter = nullptr;
std::terminate_handler PreviousTerminate = nullptr;

void RestoreLive() {
    if (LiveState != nullptr)
        LiveState->Restore();
}

BOOL WINAPI OnConsoleControl(DWORD type) {
    if (TWin32ConsoleDriver::HandleControlEvent(type))
        return TRUE;
    // With processed input off, Ctrl-C is a key; the others end the process after this.
    if (type != CTRL_C_EVENT)
        RestoreLive();
    return FALSE;
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
    RestoreLive();
    return PreviousFilter ? PreviousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

void OnTerminate() {
    RestoreLive();
    if (PreviousTerminate)
        PreviousTerminate();
    std::abort();
}

void InstallHooks() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::atexit(RestoreLive);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    PreviousFilter = SetUnhandledExceptionFilter(OnCrash);
    PreviousTerminate = std::set_terminate(OnTerminate);
}

WORD CellAttribute(std::uint8_t attr) {
    // The PC attribute and the console's share their layout: foreground in the low nibble.
    return static_cast<WORD>(attr);
}

}  // namespace

TWin32ConsoleDriver::TWin32ConsoleDriver() : State(std::make_unique<TState>()) {
    TState& s = *State;
    s.Input = GetStdHandle(STD_INPUT_HANDLE);
    s.Output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!s.SaveConsole())
        throw TNoConsoleError();
    if (WakeEvent == nullptr)
        WakeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (ReleasedEvent == nullptr)
        ReleasedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ResetEvent(WakeEvent);
    ResetEvent(ReleasedEvent);
    InterlockedExchange(&EndAsked, static_cast<LONG>(TEndRequest::None));
    InstallHooks();
    LiveState = &s;
    s.Acquire();
}

TWin32ConsoleDriver::~TWin32ConsoleDriver() {
    State->Restore();
    if (LiveState == State.get()) {
        LiveState = nullptr;
        SetEvent(ReleasedEvent);
    }
}

bool TWin32ConsoleDriver::HandleControlEvent(unsigned long type) {
    if (type != CTRL_CLOSE_EVENT && type != CTRL_LOGOFF_EVENT && type != CTRL_SHUTDOWN_EVENT)
        return false;
    if (LiveState == nullptr || WakeEvent == nullptr)
        return false;
    const TEndRequest why = type == CTRL_CLOSE_EVENT ? TEndRequest::HangUp : TEndRequest::Terminate;
    InterlockedExchange(&EndAsked, static_cast<LONG>(why));
    SetEvent(WakeEvent);
    // Returning would let the system end the process at once; the program ends it itself once
    // its texts are kept.
    if (WaitForSingleObject(ReleasedEvent, EndGraceMs) != WAIT_OBJECT_0)
        RestoreLive();
    return true;
}

TEndRequest TWin32ConsoleDriver::EndRequest() const {
    return static_cast<TEndRequest>(InterlockedCompareExchange(&EndAsked, 0, 0));
}

TPoint TWin32ConsoleDriver::Size() const {
    return State->ScreenSize;
}

void TWin32ConsoleDriver::Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) {
    TState& s = *State;
    if (!s.Active)
        return;
    const int width = std::min(screen.GetWidth(), s.ScreenSize.X);
    const int height = std::min(screen.GetHeight(), s.ScreenSize.Y);
    const bool all = s.Shown.Size() != screen.Size();
    std::vector<CHAR_INFO> row(static_cast<std::size_t>(width > 0 ? width : 0));
    for (int y = 0; y < height; ++y) {
        int first = 0;
        int last = width - 1;
        if (!all) {
            while (first < width && screen.At(first, y) == s.Shown.At(first, y))
                ++first;
            while (last >= first && screen.At(last, y) == s.Shown.At(last, y))
                --last;
        }
        if (first > last)
            continue;
        for (int x = first; x <= last; ++x) {
            const TScreenCell& cell = screen.At(x, y);
            CHAR_INFO& out = row[static_cast<std::size_t>(x - first)];
            // The console's cells hold one UTF-16 unit: this build's texts are code page 437,
            // whose glyphs all fit.
            out.Char.UnicodeChar = cell.Char <= 0xFFFF ? static_cast<WCHAR>(cell.Char) : L'?';
            out.Attributes = CellAttribute(cell.Attr);
        }
        SMALL_RECT region{static_cast<SHORT>(s.Origin.X + first),
                          static_cast<SHORT>(s.Origin.Y + y), static_cast<SHORT>(s.Origin.X + last),
                          static_cast<SHORT>(s.Origin.Y + y)};
        WriteConsoleOutputW(s.Output, row.data(), {static_cast<SHORT>(last - first + 1), 1}, {0, 0},
                            &region);
    }
    s.Shown = screen;

    CONSOLE_CURSOR_INFO info{};
    info.bVisible = shape != TCursorShape::Hidden;
    info.dwSize = shape == TCursorShape::Block ? 100 : 15;
    if (info.bVisible) {
        SetConsoleCursorPosition(s.Output, {static_cast<SHORT>(s.Origin.X + cursor.X),
                                            static_cast<SHORT>(s.Origin.Y + cursor.Y)});
    }
    SetConsoleCursorInfo(s.Output, &info);
}

bool TWin32ConsoleDriver::GetEvent(TEvent& event, int timeoutMs) {
    TState& s = *State;
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        if (!s.Queue.empty()) {
            event = s.Queue.front();
            s.Queue.pop_front();
            return true;
        }
        DWORD wait = INFINITE;
        if (timeoutMs >= 0) {
            const ULONGLONG spent = GetTickCount64() - start;
            wait = spent >= static_cast<ULONGLONG>(timeoutMs)
                       ? 0
                       : static_cast<DWORD>(static_cast<ULONGLONG>(timeoutMs) - spent);
        }
        const HANDLE handles[2] = {s.Input, WakeEvent};
        if (WaitForMultipleObjects(2, handles, FALSE, wait) != WAIT_OBJECT_0)
            return false;  // timed out, or woken to end: the program looks at EndRequest()
        INPUT_RECORD records[16];
        DWORD count = 0;
        if (!ReadConsoleInputW(s.Input, records, 16, &count) || count == 0)
            return false;
        bool done = false;
        for (DWORD i = 0; i < count; ++i)
            done = s.Translate(records[i]) || done;
        if (done && s.Queue.empty())
            return false;  // a new window size: the program looks at Size() now
    }
}

void TWin32ConsoleDriver::Suspend() {
    State->Restore();
}

void TWin32ConsoleDriver::Resume() {
    TState& s = *State;
    if (s.Active)
        return;
    // The screen the program hands back to is the one the user sees now.
    s.SaveConsole();
    s.Acquire();
}

std::uint16_t TWin32ConsoleDriver::ScreenMode() const {
    const int rows = State->ScreenSize.Y;
    if (rows == 25)
        return State->TextMode;
    if (rows == 43 || rows == 50)
        return State->TextMode | smFont8x8;
    return 0x00FF;
}

void TWin32ConsoleDriver::SetScreenMode(std::uint16_t mode) {
    TState& s = *State;
    const auto text = static_cast<std::uint8_t>(mode & 0xFF);
    // Mode 255 stands for a height of the user's own choosing: it is kept.
    if (text == 0xFF)
        return;
    s.TextMode = text;
    const bool small = (mode & smFont8x8) != 0;
    const int now = s.ScreenSize.Y;
    if (small ? (now == 43 || now == 50) : now == 25)
        return;
    const SHORT rows = small ? 50 : 25;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(s.Output, &info))
        return;
    const SHORT width = WindowSize(info.srWindow).X;
    SMALL_RECT window{0, 0, static_cast<SHORT>(width - 1), static_cast<SHORT>(rows - 1)};
    // The window must always fit in the buffer: shrink the window first, grow the buffer first.
    if (rows < info.dwSize.Y) {
        SetConsoleWindowInfo(s.Output, TRUE, &window);
        SetConsoleScreenBufferSize(s.Output, {info.dwSize.X, rows});
    } else {
        SetConsoleScreenBufferSize(s.Output, {info.dwSize.X, rows});
        SetConsoleWindowInfo(s.Output, TRUE, &window);
    }
    s.ReadWindow();
    s.Shown = TScreenBuffer();
}

TClipboardCopy TWin32ConsoleDriver::CopyToClipboard(std::string_view utf8) {
    return PutOnWindowsClipboard(utf8) ? TClipboardCopy::Copied : TClipboardCopy::Failed;
}
