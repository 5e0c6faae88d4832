// End-to-end: Shift-F8 wraps a line longer than the window on the terminal, its end coming on
// the next rows below its start with the line number once, Down and End go by its rows, and
// Shift-F8 again shows it cut at the edge; the file stays as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/harness/pty_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
constexpr Millis kWait(10000);

class KeSoftWrap : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ke_wrap_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        Dir = tmpl;
    }
    void TearDown() override { fs::remove_all(Dir); }

    fs::path Dir;
};

TEST_F(KeSoftWrap, ShiftF8WrapsALongLineAndTurnsItOffAgain) {
    // 200 characters: "Anfang", digits, "Ende".
    std::string line = "Anfang";
    while (line.size() < 196)
        line += static_cast<char>('0' + line.size() % 10);
    line += "Ende";
    const std::string text = line + "\nzweite Zeile\n";
    std::ofstream(Dir / "lang.txt") << text;
    LaunchOptions o;
    o.Argv = {KE_PROGRAM, "lang.txt"};
    o.WorkingDirectory = Dir.string();
    o.SetEnv = {{"TERM", "xterm-256color"},
                {"HOME", Dir.string()},
                {"LANG", "C.UTF-8"},
                {"LC_ALL", "C.UTF-8"}};
    o.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY"};
    PtySession ke(o);
    ASSERT_TRUE(ke.WaitForText("Anfang", kWait)) << ke.Screen().Dump();
    const int row = [&] {
        for (int r = 0; r < ke.Screen().Rows(); ++r) {
            if (ke.Screen().Find(r, "Anfang") >= 0)
                return r;
        }
        return -1;
    }();
    const int left = ke.Screen().Find(row, "Anfang");
    EXPECT_EQ(ke.Screen().Find(row + 1, "zweite Zeile"), left);
    ke.PressAlt('z');
    ke.Press(Key::F8, Shift);
    // The window's text is 78 columns wide, 76 beside the numbers: the line takes three rows.
    const int width = 78 - 2;
    auto wrapped = [&](const TerminalScreen& s) {
        return s.Find(row, "1 " + line.substr(0, static_cast<std::size_t>(width))) == left &&
               s.Find(row + 1, "  " + line.substr(static_cast<std::size_t>(width),
                                                  static_cast<std::size_t>(width))) == left &&
               s.Find(row + 2, "  " + line.substr(2 * static_cast<std::size_t>(width))) == left &&
               s.Find(row + 3, "2 zweite Zeile") == left;
    };
    EXPECT_TRUE(ke.WaitFor(wrapped, kWait)) << ke.Screen().Dump();
    // Down goes to the line's next row, End there to its last character.
    ke.Press(Key::Down);
    ke.Press(Key::End);
    EXPECT_TRUE(ke.WaitFor(
        [&](const TerminalScreen& s) {
            return s.Cursor().Row == row + 1 && s.Cursor().Col == left + 2 + width - 1;
        },
        kWait))
        << ke.Screen().Dump();
    // Unwrapped, the line is cut at the edge again, and Home shows its start.
    ke.Press(Key::F8, Shift);
    ke.Press(Key::Home);
    EXPECT_TRUE(ke.WaitFor(
        [&](const TerminalScreen& s) {
            return s.Find(row, "1 " + line.substr(0, static_cast<std::size_t>(width))) == left &&
                   s.Find(row + 1, "2 zweite Zeile") == left;
        },
        kWait))
        << ke.Screen().Dump();
    ke.PressAlt('x');
    EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
    std::ostringstream kept;
    kept << std::ifstream(Dir / "lang.txt").rdbuf();
    EXPECT_EQ(kept.str(), text);
}

}  // namespace
}  // namespace e2e
