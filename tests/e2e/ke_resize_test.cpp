// End-to-end: the real `ke` in a pseudo-terminal, a dialog open, and a storm of terminal resizes
// (SIGWINCH) down to 10x4 and back. The screen read back at the old size must be the one from
// before the storm; the dialog still takes Esc and Alt-X ends ke with code 0. Quick bursts that
// end at the starting size, and a resize to the same size, draw the screen whole again.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/harness/pty_session.h"

namespace e2e {
namespace {

constexpr Millis kWait(10000);
// The clock fills the last columns of the top row and ticks on its own.
constexpr int kClockWidth = 9;

class KeResizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ke_resize_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        Dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    std::unique_ptr<PtySession> Start() {
        LaunchOptions o;
        o.Argv = {KE_PROGRAM};
        o.WorkingDirectory = Dir;
        o.SetEnv = {
            {"TERM", "xterm-256color"}, {"HOME", Dir}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
        o.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY"};
        auto ke = std::make_unique<PtySession>(o);
        if (!ke->WaitFor([](const TerminalScreen& s) { return s.Find(24, "F10 Menü") >= 0; },
                         kWait)) {
            ADD_FAILURE() << "no start-up screen:\n" << ke->Screen().Dump();
            return nullptr;
        }
        return ke;
    }

    std::string Dir;
};

// The rows without the clock, so that two readings a few seconds apart compare.
std::vector<std::string> Rows(const TerminalScreen& s) {
    std::vector<std::string> rows = s.AllRows();
    if (!rows.empty()) {
        std::string top;
        for (int c = 0; c < s.Cols() - kClockWidth; ++c)
            top += s.CellAt(0, c).Text;
        rows[0] = top;
    }
    return rows;
}

struct DialogCase {
    const char* Name;
    std::function<void(PtySession&)> Open;
    const char* Shows;
};

TEST_F(KeResizeTest, StormWithADialogOpenEndsOnTheScreenFromBefore) {
    const std::vector<DialogCase> cases = {
        {"file dialog (F3)", [](PtySession& ke) { ke.Press(Key::F3); }, "Datei öffnen"},
        {"find dialog (^Q^F)",
         [](PtySession& ke) {
             ke.PressAlt('d');
             ke.Type("n");
             ASSERT_TRUE(ke.WaitQuiet(Millis(200), kWait));
             ke.Send("\x11");
             ke.Send("\x06");
         },
         "Suchbegriff"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto ke = Start();
        ASSERT_TRUE(ke);
        c.Open(*ke);
        ASSERT_TRUE(ke->WaitForText(c.Shows, kWait)) << ke->Screen().Dump();
        ASSERT_TRUE(ke->WaitQuiet(Millis(300), kWait));
        const std::vector<std::string> before = Rows(ke->Screen());
        const CursorState cursorBefore = ke->Screen().Cursor();

        std::mt19937 random(7);
        for (int i = 0; i < 50; ++i) {
            if (i % 10 == 3) {
                ke->Resize(4, 10);
            } else {
                ke->Resize(1 + static_cast<int>(random() % 60),
                           1 + static_cast<int>(random() % 140));
            }
            ke->Pump(Millis(i % 5 == 0 ? 20 : 0));
        }
        ke->Resize(25, 80);
        bool restored =
            ke->WaitFor([&](const TerminalScreen& s) { return Rows(s) == before; }, kWait);
        EXPECT_TRUE(restored) << "now:\n" << ke->Screen().Dump();
        ASSERT_TRUE(ke->Running());
        ASSERT_TRUE(ke->WaitQuiet(Millis(300), kWait));
        EXPECT_EQ(Rows(ke->Screen()), before);
        EXPECT_EQ(ke->Screen().Cursor().Row, cursorBefore.Row);
        EXPECT_EQ(ke->Screen().Cursor().Col, cursorBefore.Col);
        EXPECT_EQ(ke->Screen().Cursor().Visible, cursorBefore.Visible);

        ke->Press(Key::Escape);
        EXPECT_TRUE(ke->WaitFor(
            [&](const TerminalScreen& s) { return s.Dump().find(c.Shows) == std::string::npos; },
            kWait))
            << "Esc did not close the dialog:\n"
            << ke->Screen().Dump();
        // The new text is unchanged, so nothing asks to save it.
        ke->PressAlt('x');
        ExitStatus st = ke->WaitExit(kWait);
        EXPECT_TRUE(st.Exited) << "signal " << st.Signal << (st.TimedOut ? ", timed out" : "");
        EXPECT_EQ(st.Code, 0);
    }
}

// Sizes that come and go faster than ke looks, ending where they began: the terminal lost what
// it showed, so the screen is drawn whole again and equals what the views drew before. A
// SIGWINCH without a change of size (the kernel sends none for one) repaints as well.
TEST_F(KeResizeTest, ABurstEndingAtTheStartSizeRepaintsWhole) {
    std::ofstream(std::filesystem::path(Dir) / "text.txt")
        << "Erste Zeile\n\tmit Tab\nund noch eine lange Zeile " << std::string(80, '=') << "\n";
    LaunchOptions o;
    o.Argv = {KE_PROGRAM, "text.txt"};
    o.WorkingDirectory = Dir;
    o.SetEnv = {{"TERM", "xterm-256color"}, {"HOME", Dir}, {"LANG", "C.UTF-8"}};
    o.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY"};
    PtySession ke(o);
    ASSERT_TRUE(ke.WaitForText("Erste Zeile", kWait));
    ASSERT_TRUE(ke.WaitQuiet(Millis(300), kWait));
    const std::vector<std::string> before = Rows(ke.Screen());
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        for (auto [rows, cols] : {std::pair{30, 100}, {10, 40}, {50, 132}, {20, 60}, {25, 80}})
            ke.Resize(rows, cols);
        EXPECT_TRUE(ke.WaitFor([&](const TerminalScreen& s) { return Rows(s) == before; }, kWait))
            << ke.Screen().Dump();
        ASSERT_TRUE(ke.WaitQuiet(Millis(100), kWait));
    }
    ke.Mark();
    ke.Signal(SIGWINCH);
    ASSERT_TRUE(ke.WaitQuiet(Millis(200), kWait));
    EXPECT_NE(ke.OutputSinceMark().find("\x1b[2J"), std::string::npos) << "repainted whole";
    EXPECT_EQ(Rows(ke.Screen()), before);
}

}  // namespace
}  // namespace e2e
