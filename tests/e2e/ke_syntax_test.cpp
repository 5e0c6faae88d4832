// End-to-end: a C file shows in syntax colours on the terminal, each class in a foreground of
// its own, the window naming the language; F8 and -SYNTAX- show it in one colour; Save As under
// a C name colours a plain text; a broken definition of the user's is named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/harness/pty_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
constexpr Millis kWait(10000);

// The file, and the class of each of its characters as the C rules give it.
constexpr const char* Source = "int x; // note";
constexpr const char* Classes = "kkk....ccccccc";

class KeSyntax : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ke_syntax_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        Dir = tmpl;
        std::ofstream(Dir / "main.c") << Source << "\n";
    }
    void TearDown() override { fs::remove_all(Dir); }

    LaunchOptions Options(std::vector<std::string> args) const {
        LaunchOptions o;
        o.Argv = {KE_PROGRAM};
        o.Argv.insert(o.Argv.end(), args.begin(), args.end());
        o.WorkingDirectory = Dir.string();
        o.SetEnv = {{"TERM", "xterm-256color"},
                    {"HOME", Dir.string()},
                    {"LANG", "C.UTF-8"},
                    {"LC_ALL", "C.UTF-8"}};
        o.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY", "XDG_CONFIG_HOME"};
        return o;
    }

    fs::path Dir;
};

// Characters of one class share a foreground, characters of different classes do not; the
// background is the same throughout. With `coloured` false: one foreground for all.
::testing::AssertionResult ShownInClasses(const TerminalScreen& s, bool coloured) {
    int row = -1;
    int col = -1;
    for (int r = 0; r < s.Rows() && col < 0; ++r) {
        col = s.Find(r, Source);
        row = r;
    }
    if (col < 0)
        return ::testing::AssertionFailure() << "no text\n" << s.Dump();
    const std::string classes = Classes;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        for (std::size_t j = 0; j < classes.size(); ++j) {
            const Cell a = s.CellAt(row, col + static_cast<int>(i));
            const Cell b = s.CellAt(row, col + static_cast<int>(j));
            if (a.Text == " " || b.Text == " ")
                continue;  // a blank shows no foreground
            const bool same = !coloured || classes[i] == classes[j];
            if ((a.Foreground == b.Foreground) != same || !(a.Background == b.Background))
                return ::testing::AssertionFailure()
                       << "columns " << i << " and " << j << ": " << a.Foreground.ToString()
                       << " / " << b.Foreground.ToString() << "\n"
                       << s.Dump();
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(KeSyntax, ACFileIsColouredByClassAndF8OrTheOptionTurnsItOff) {
    {
        PtySession ke(Options({"main.c"}));
        ASSERT_TRUE(ke.WaitForText(Source, kWait)) << ke.Screen().Dump();
        EXPECT_TRUE(
            ke.WaitFor([](const TerminalScreen& s) { return ShownInClasses(s, true); }, kWait))
            << ShownInClasses(ke.Screen(), true).message();
        // The window's bottom line names the language.
        EXPECT_GE(ke.Screen().Find(ke.Screen().Rows() - 2, "C/C++ UTF-8 LF"), 0)
            << ke.Screen().Dump();
        ke.Press(Key::F8);
        EXPECT_TRUE(
            ke.WaitFor([](const TerminalScreen& s) { return ShownInClasses(s, false); }, kWait))
            << ShownInClasses(ke.Screen(), false).message();
        ke.PressAlt('x');
        EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
    }
    PtySession ke(Options({"-SYNTAX-", "main.c"}));
    ASSERT_TRUE(ke.WaitForText(Source, kWait)) << ke.Screen().Dump();
    EXPECT_TRUE(ShownInClasses(ke.Screen(), false));
    ke.PressAlt('x');
    EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
}

// Saved under a name of another type, the text takes that type's language at once: colours and
// the name on the window's bottom line.
TEST_F(KeSyntax, SaveAsAnotherTypeChoosesItsLanguage) {
    std::ofstream(Dir / "notes.txt") << Source << "\n";
    PtySession ke(Options({"notes.txt"}));
    ASSERT_TRUE(ke.WaitForText(Source, kWait)) << ke.Screen().Dump();
    EXPECT_TRUE(ShownInClasses(ke.Screen(), false));
    ke.PressAlt('d');
    ke.Send("p");
    ASSERT_TRUE(ke.WaitForText("Speichern als", kWait)) << ke.Screen().Dump();
    ke.Send("\x01\x19");  // the name line emptied
    ke.Send((Dir / "saved.c").string() + "\r");
    EXPECT_TRUE(ke.WaitFor(
        [](const TerminalScreen& s) { return s.Find(s.Rows() - 2, "C/C++ UTF-8 LF") >= 0; }, kWait))
        << ke.Screen().Dump();
    EXPECT_TRUE(ke.WaitFor([](const TerminalScreen& s) { return ShownInClasses(s, true); }, kWait))
        << ShownInClasses(ke.Screen(), true).message();
    EXPECT_TRUE(fs::exists(Dir / "saved.c"));
    ke.PressAlt('x');
    EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
}

TEST_F(KeSyntax, ABrokenDefinitionOfTheUserIsNamedWithItsLine) {
    fs::create_directories(Dir / ".config/ke/syntax");
    std::ofstream(Dir / ".config/ke/syntax/mine.syn") << "language Mine\nstate a\n  farbe \"x\"\n";
    PtySession ke(Options({"main.c"}));
    EXPECT_TRUE(ke.WaitForText("mine.syn, Zeile 3", kWait)) << ke.Screen().Dump();
    ke.Press(Key::Enter);
    EXPECT_TRUE(ke.WaitFor([](const TerminalScreen& s) { return ShownInClasses(s, true); }, kWait))
        << ShownInClasses(ke.Screen(), true).message();
    ke.PressAlt('x');
    EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
}

}  // namespace
}  // namespace e2e
