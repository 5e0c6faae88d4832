// End-to-end tests of the real `ke` program in a pseudo-terminal: the start-up screen, the
// menu opened with F10 and Alt-D, a resize, small terminals, Alt-X ending with code 0 and the
// terminal given back, and the refusals when there is no usable terminal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/harness/pty_session.h"

namespace e2e {
namespace {

constexpr Millis kWait(10000);

// The order counts: InOrder expects the items from left to right, and the start-up test takes the
// column of Datei from index 1.
const std::vector<std::string> kMenuBarItems = {"≡KE≡",   "Datei",   "ShortCut",   "Editor",
                                                "Suchen", "Fenster", "Rückgängig", "Hilfe"};
const std::vector<std::string> kStatusItems = {
    "KE │", "F2 Speichern", "F3 Öffnen", "Alt-F3 Schließen", "F5 Zoom", "F6 Nächstes", "F10 Menü"};

class KeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ke_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        Dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    // A clean environment: no default options from KE, a private HOME, a UTF-8 locale.
    LaunchOptions Options(int rows = 25, int cols = 80) const {
        LaunchOptions o;
        o.Argv = {KE_PROGRAM};
        o.Rows = rows;
        o.Cols = cols;
        o.WorkingDirectory = Dir;
        o.SetEnv = {
            {"TERM", "xterm-256color"}, {"HOME", Dir}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
        o.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY"};
        return o;
    }

    // Returns null after recording a failure, so a caller must check the pointer before using it.
    // It looks only for "≡KE≡" and "KE", which fit on a narrow terminal too, and takes the bottom
    // row from the options.
    std::unique_ptr<PtySession> StartAndWaitForScreen(const LaunchOptions& o) {
        auto ke = std::make_unique<PtySession>(o);
        int bottom = o.Rows - 1;
        bool drawn = ke->WaitFor(
            [&](const TerminalScreen& s) {
                return s.Find(0, "≡KE≡") >= 0 && s.Find(bottom, "KE") >= 0;
            },
            kWait);
        if (!drawn) {
            ADD_FAILURE() << "ke drew no menu bar and status line:\n" << ke->Screen().Dump();
            return nullptr;
        }
        return ke;
    }

    std::string Dir;
};

// The texts appear left to right in this order; returns their columns.
::testing::AssertionResult InOrder(const TerminalScreen& s, int row,
                                   const std::vector<std::string>& texts,
                                   std::vector<int>* columns = nullptr) {
    int col = 0;
    for (const auto& t : texts) {
        int at = s.Find(row, t, col);
        if (at < 0) {
            return ::testing::AssertionFailure()
                   << "\"" << t << "\" not found in row " << row << " from column " << col << ":\n"
                   << s.Dump();
        }
        if (columns)
            columns->push_back(at);
        // The next search begins one column after the start of this text, not after its end. So
        // the starting columns must rise, but the texts could overlap.
        col = at + 1;
    }
    return ::testing::AssertionSuccess();
}

// Compares colours, bold and reverse but not the text, so different letters can be checked for the
// same highlighting.
bool SameLook(const Cell& a, const Cell& b) {
    return a.Foreground == b.Foreground && a.Background == b.Background && a.Bold == b.Bold &&
           a.Reverse == b.Reverse;
}

// The row of the Datei menu box's first item, or -1.
int DateiBoxRow(const TerminalScreen& s) {
    // Leaves out the top and bottom rows, the places of the menu bar and the status line.
    for (int r = 1; r < s.Rows() - 1; ++r) {
        if (s.Find(r, "Datei Öffnen...") >= 0)
            return r;
    }
    return -1;
}

// A clock hh:mm:ss (a real time of day) in `row` at or after `fromCol`.
bool HasClock(const TerminalScreen& s, int row, int fromCol) {
    // Joins the cells up to the right edge into one string, as the pattern has to match across
    // cells.
    std::string tail;
    for (int c = fromCol; c < s.Cols(); ++c)
        tail += s.CellAt(row, c).Text;
    std::smatch m;
    static const std::regex clock("([0-2][0-9]):[0-5][0-9]:[0-5][0-9]");
    // The pattern alone would let hours 24 to 29 through: "29:10:00" matches but is refused by the
    // comparison.
    return std::regex_search(tail, m, clock) && std::stoi(m[1]) < 24;
}

// Whether two cells of a row have the same colours and attributes.
bool SameLookAt(const TerminalScreen& s, int row, int colA, int colB) {
    return SameLook(s.CellAt(row, colA), s.CellAt(row, colB));
}

TEST_F(KeTest, StartUpScreenShowsMenuBarClockAndStatusLine) {
    auto ke = StartAndWaitForScreen(Options());
    ASSERT_TRUE(ke);
    // Settled: the undo item on the bar is dimmed, as no editor is open.
    ASSERT_TRUE(ke->WaitFor(
        [](const TerminalScreen& s) {
            // Dimming removes the hot letter's own colour, so the first two letters must look
            // alike, and the second must differ from the second letter of Datei, which is an
            // enabled item. Before ke has disabled the item this does not hold yet, hence the
            // wait.
            int undo = s.Find(0, "Rückgängig");
            int datei = s.Find(0, "Datei");
            return undo >= 0 && datei >= 0 && s.Find(24, "F10 Menü") >= 0 &&
                   SameLookAt(s, 0, undo, undo + 1) && !SameLookAt(s, 0, undo + 1, datei + 1);
        },
        kWait))
        << ke->Screen().Dump();
    const TerminalScreen& s = ke->Screen();
    EXPECT_TRUE(s.AltScreenActive());

    std::vector<int> menuCols;
    ASSERT_TRUE(InOrder(s, 0, kMenuBarItems, &menuCols));
    EXPECT_LE(menuCols[0], 2) << s.Row(0);

    // The clock fills the right end of the top row, after the last menu item.
    EXPECT_TRUE(HasClock(s, 0, 80 - 9)) << s.Row(0);
    // Hilfe is 5 columns wide and the clock begins at column 71, so the last item must end before
    // it.
    EXPECT_LT(menuCols.back() + 5, 80 - 9) << s.Row(0);

    ASSERT_TRUE(InOrder(s, 24, kStatusItems));
    for (int r : {0, 24}) {
        EXPECT_EQ(s.Find(r, "~"), -1) << "a tilde shows in row " << r << ": " << s.Row(r);
    }
    // Hot letters are shown in their own colour instead of with tildes; items whose command
    // is disabled (saving, with no editor open) are dimmed, hot letter and all.
    int datei = menuCols[1];
    EXPECT_FALSE(SameLookAt(s, 0, datei, datei + 1)) << "D of Datei";
    int ke1 = s.Find(24, "KE │");
    // Offset 3 is the separator after "KE ", so this compares the K with a character that is no
    // hot letter.
    EXPECT_FALSE(SameLookAt(s, 24, ke1, ke1 + 3)) << "KE of KE │";
    int f3 = s.Find(24, "F3 Öffnen");
    // F and 3 belong to one key name and look alike; offset 3 is the first letter of the label,
    // which must differ. The F2 item uses the same offsets with the opposite expectation.
    EXPECT_TRUE(SameLookAt(s, 24, f3, f3 + 1));
    EXPECT_FALSE(SameLookAt(s, 24, f3, f3 + 3)) << "F3 of F3 Öffnen";
    int f2 = s.Find(24, "F2 Speichern");
    EXPECT_TRUE(SameLookAt(s, 24, f2, f2 + 3)) << "F2 Speichern is not dimmed as a whole";
    EXPECT_FALSE(SameLookAt(s, 24, f2 + 3, f3 + 3)) << "Speichern looks like the enabled Öffnen";
}

TEST_F(KeTest, F10OpensTheMenuAndEscClosesIt) {
    auto ke = StartAndWaitForScreen(Options());
    ASSERT_TRUE(ke);
    // The looks kept below serve as the reference for the whole test, so they must come from a
    // screen that is no longer changing.
    ASSERT_TRUE(ke->WaitQuiet(Millis(200), kWait));
    // This reference follows the session: after each wait it shows the new screen, while keBefore
    // and dateiBefore are copies and keep the old look.
    const TerminalScreen& s = ke->Screen();
    int kePos = s.Find(0, "≡KE≡");
    int dateiCol = s.Find(0, "Datei");
    ASSERT_GE(dateiCol, 0);
    const Cell keBefore = s.CellAt(0, kePos + 1);
    // The second letter is taken because the first is the hot letter with a colour of its own.
    const Cell dateiBefore = s.CellAt(0, dateiCol + 1);

    // F10 makes the menu bar active on its first item; the status line shows the menu
    // definition.
    ke->Press(Key::F10);
    // Waits for both signs, the new status line and the changed look of the first item, since
    // output can arrive in pieces and one may show before the other.
    ASSERT_TRUE(ke->WaitFor(
        [&](const TerminalScreen& t) {
            return t.Find(24, "F1 Info") >= 0 && !SameLook(t.CellAt(0, kePos + 1), keBefore);
        },
        kWait))
        << ke->Screen().Dump();
    EXPECT_TRUE(InOrder(
        s, 24, {"ZAKO-Edit │", "F1 Info", "ESC Zurück", "Alt-X Verlassen", "Alt-F1 Hilfe"}));
    EXPECT_EQ(DateiBoxRow(s), -1) << "F10 alone drops no menu:\n" << s.Dump();

    ke->Press(Key::Right);
    ASSERT_TRUE(ke->WaitFor(
        [&](const TerminalScreen& t) {
            // Datei must have changed and the first item must be back to its old look, so a
            // highlight left behind on the first item fails as well.
            return !SameLook(t.CellAt(0, dateiCol + 1), dateiBefore) &&
                   SameLook(t.CellAt(0, kePos + 1), keBefore);
        },
        kWait))
        << "the highlight does not move to Datei:\n"
        << ke->Screen().Dump();

    ke->Press(Key::Down);
    ASSERT_TRUE(ke->WaitFor([](const TerminalScreen& t) { return DateiBoxRow(t) >= 0; }, kWait))
        << ke->Screen().Dump();
    int row = DateiBoxRow(s);
    EXPECT_EQ(row, 2) << s.Dump();  // the frame's top edge is row 1, under the menu bar
    int itemCol = s.Find(row, "Datei Öffnen...");
    // The item is set in from the edge of its box, so a distance of up to 3 columns from the menu
    // title is accepted.
    EXPECT_NEAR(itemCol, dateiCol, 3) << s.Dump();
    // Searching from the item's own column makes sure that the key name stands to its right in the
    // same row.
    EXPECT_GT(s.Find(row, "F3", itemCol), itemCol) << s.Row(row);
    EXPECT_GE(s.Find(row - 1, "┌", dateiCol - 3), 0) << s.Row(row - 1);

    // One Esc closes the whole menu.
    ke->Press(Key::Escape);
    EXPECT_TRUE(ke->WaitFor(
        [&](const TerminalScreen& t) {
            // The box being gone is not enough: the status line of the normal screen and the old
            // look of Datei show that the menu bar was left too, with a single Esc.
            return DateiBoxRow(t) < 0 && t.Find(24, "F2 Speichern") >= 0 &&
                   SameLook(t.CellAt(0, dateiCol + 1), dateiBefore);
        },
        kWait))
        << ke->Screen().Dump();
}

TEST_F(KeTest, AltDOpensTheDateiMenu) {
    auto ke = StartAndWaitForScreen(Options());
    ASSERT_TRUE(ke);
    ASSERT_TRUE(ke->WaitQuiet(Millis(150), kWait));
    ke->PressAlt('d');
    ASSERT_TRUE(ke->WaitFor([](const TerminalScreen& s) { return DateiBoxRow(s) >= 0; }, kWait))
        << ke->Screen().Dump();
    const TerminalScreen& s = ke->Screen();
    int row = DateiBoxRow(s);
    // The entry directly below the first one, with "Neu!" to the right of its text.
    EXPECT_TRUE(InOrder(s, row + 1, {"Neue Datei erzeugen", "Neu!"}));
}

TEST_F(KeTest, AltXEndsWithCodeZeroAndRestoresTheTerminal) {
    auto ke = StartAndWaitForScreen(Options());
    ASSERT_TRUE(ke);
    ASSERT_TRUE(ke->WaitQuiet(Millis(150), kWait));
    // While ke runs, line mode is off. This makes the check after the exit meaningful, since it
    // shows that the modes really were changed in between.
    EXPECT_EQ(ke->TerminalModes().c_lflag & ICANON, 0u);
    // Set after the screen is quiet, so the sequences searched for below must have been written on
    // the way out.
    ke->Mark();
    ke->PressAlt('x');
    ExitStatus st = ke->WaitExit(kWait);
    EXPECT_TRUE(st.Exited) << "signal " << st.Signal << (st.TimedOut ? ", timed out" : "");
    EXPECT_EQ(st.Code, 0);
    EXPECT_FALSE(ke->Screen().AltScreenActive());
    EXPECT_TRUE(ke->Screen().Cursor().Visible);
    // 1006 is the SGR form of mouse reports, 1002 reports button presses and drags, and 2004 is
    // bracketed paste. Left on, they would send stray bytes to the shell afterwards.
    for (std::string_view off : {"\x1b[?1006l", "\x1b[?1002l", "\x1b[?2004l"})
        EXPECT_NE(ke->OutputSinceMark().find(off), std::string::npos) << "mouse and paste off";
    termios t = ke->TerminalModes();
    EXPECT_NE(t.c_lflag & ICANON, 0u);
    EXPECT_NE(t.c_lflag & ECHO, 0u);
}

TEST_F(KeTest, SmallTerminalStillDrawsAndQuits) {
    // With 20 columns the menu bar cannot show all its items, so the test asks only for a start, a
    // drawn screen and an orderly end.
    auto ke = StartAndWaitForScreen(Options(6, 20));
    ASSERT_TRUE(ke);
    ASSERT_TRUE(ke->WaitQuiet(Millis(150), kWait));
    ke->PressAlt('x');
    ExitStatus st = ke->WaitExit(kWait);
    EXPECT_TRUE(st.Exited);
    EXPECT_EQ(st.Code, 0);
    EXPECT_FALSE(ke->Screen().AltScreenActive());
}

TEST_F(KeTest, ResizedTerminalIsDrawnAnew) {
    auto ke = StartAndWaitForScreen(Options());
    ASSERT_TRUE(ke);
    ASSERT_TRUE(ke->WaitQuiet(Millis(200), kWait));
    ke->Resize(30, 100);
    EXPECT_TRUE(ke->WaitFor(
        [](const TerminalScreen& s) {
            // The status line must have moved to the new last row and be gone from row 24, where
            // the old one stood. The clock moves along to the new right edge, from column 91 on.
            return s.Find(29, "F10 Menü") >= 0 && s.Find(24, "F10 Menü") < 0 &&
                   HasClock(s, 0, 100 - 9) && s.Find(0, "Hilfe") >= 0;
        },
        kWait))
        << ke->Screen().Dump();
    ke->PressAlt('x');
    EXPECT_EQ(ke->WaitExit(kWait).Code, 0);
}

TEST_F(KeTest, RefusesToStartWithoutAUsableTerminal) {
    struct Case {
        const char* Name;
        bool StdinNull;
        bool StdoutNull;
        const char* Term;
    };
    // Each case spoils one condition and leaves the others usable, so a refusal can be put down to
    // that one.
    const Case cases[] = {
        {"stdin not a terminal", true, false, "xterm-256color"},
        {"stdout not a terminal", false, true, "xterm-256color"},
        {"unknown TERM", false, false, "unknown-terminal-xyz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LaunchOptions o = Options();
        o.StdinFromDevNull = c.StdinNull;
        o.StdoutToDevNull = c.StdoutNull;
        o.SetEnv["TERM"] = c.Term;
        o.CaptureStderr = true;
        PtySession ke(o);
        ExitStatus st = ke.WaitExit(kWait);
        EXPECT_TRUE(st.Exited);
        EXPECT_NE(st.Code, 0);
        const std::string& err = ke.Stderr();
        EXPECT_FALSE(err.empty());
        // The first line end must be the last character, so there is exactly one line and it is
        // finished. With empty text both sides would be equal as npos, so the check for emptiness
        // above is needed as well.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: \"" << err << "\"";
        EXPECT_FALSE(ke.Screen().AltScreenActive());
        for (int r = 0; r < 25; ++r) {
            // The size is the default of 25 rows and 80 columns. Standard error is captured apart
            // from the screen, so even the message must not appear here.
            EXPECT_EQ(ke.Screen().Row(r), std::string(80, ' ')) << "row " << r << " written";
        }
        // The refusal must come before raw mode is left switched on, so line mode is still set on
        // the terminal.
        EXPECT_NE(ke.TerminalModes().c_lflag & ICANON, 0u);
    }
}

}  // namespace
}  // namespace e2e
