// The console services of TWindowsHost on the real console: the cursor column that the unit
// kommando asks at start-up, and the width of the console window.
#include "framework/host/windows_host.h"
#include "tests/win32/console_test_support.h"

namespace {

class WindowsConsoleHostTest : public ConsoleTest {};

TEST_F(WindowsConsoleHostTest, CursorColumnAndWidthComeFromTheConsoleWindow) {
    TWindowsHost host;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(Out, &info));
    SetConsoleCursorPosition(Out, {info.srWindow.Left, info.srWindow.Top});
    EXPECT_EQ(host.CursorColumn(), 1);
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleW(Out, L"abc", 3, &written, nullptr));
    EXPECT_EQ(host.CursorColumn(), 4);
    EXPECT_EQ(host.ConsoleWidth(), info.srWindow.Right - info.srWindow.Left + 1);
}

}  // namespace
