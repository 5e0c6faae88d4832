// The real ke's command line: --help and --version answered on standard output without
// touching the terminal, and +N placing the cursor of the following file, with its edge cases.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness/printable.h"
#include "tests/e2e/harness/pty_session.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

constexpr Millis kWait(10000);

// Each test gets a directory of its own that serves ke as working directory and as HOME. The three
// files written here are the baseline that Files() is compared with, so a file added to SetUp must
// be added to those expected lists too.
class KeCommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ke_cmdline_XXXXXX";
        // mkdtemp overwrites the X's in its argument with the name it chose, so tmpl has to be a
        // writable array and Dir can be set only after the call.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        Dir = tmpl;
        std::string lines;
        for (int i = 1; i <= 30; ++i)
            lines += "Zeile " + std::to_string(i) + "\n";
        Write("zeilen.txt", lines);
        Write("a.txt", "a 1\na 2\na 3\na 4\n");
        Write("b.txt", "b 1\nb 2\nb 3\nb 4\n");
    }
    void TearDown() override { fs::remove_all(Dir); }

    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before a test starts ke on it. An existing file of that name is replaced.
        std::ofstream(Dir / name, std::ios::binary) << bytes;
    }

    LaunchOptions Options(std::vector<std::string> args) const {
        LaunchOptions o;
        o.Argv = {KE_PROGRAM};
        o.Argv.insert(o.Argv.end(), args.begin(), args.end());
        o.WorkingDirectory = Dir.string();
        // LC_ALL overrides LANG and the single LC_ variables, so the locale of whoever runs the
        // tests has no influence on the texts compared.
        o.SetEnv = {{"TERM", "xterm-256color"},
                    {"HOME", Dir.string()},
                    {"LANG", "C.UTF-8"},
                    {"LC_ALL", "C.UTF-8"}};
        o.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY"};
        o.CaptureStderr = true;
        return o;
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir))
            names.push_back(entry.path().filename().string());
        // The directory iterator gives names in no fixed order; sorted, they can be compared with
        // a literal list. Dot files and subdirectories count as well.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path Dir;
};

// The front window's position indicator reads LINE:1 and the cursor stands on the line whose
// text is given.
::testing::AssertionResult CursorOn(const TerminalScreen& s, int line, const std::string& text) {
    std::string indicator = std::to_string(line);
    indicator.insert(indicator.begin(), ' ');
    indicator += ":1 ";
    bool shown = false;
    for (int r = 0; r < s.Rows() && !shown; ++r)
        shown = s.Find(r, indicator) >= 0;
    if (!shown)
        return ::testing::AssertionFailure() << "no indicator" << indicator << "\n" << s.Dump();
    // The blank after the text makes "Zeile 1 " differ from "Zeile 17 ". This check looks at the
    // emulator's cursor row, independently of the indicator, so both have to agree.
    if (s.Find(s.Cursor().Row, text + " ") < 0)
        return ::testing::AssertionFailure()
               << "cursor row " << s.Cursor().Row << " lacks \"" << text << "\"\n"
               << s.Dump();
    return ::testing::AssertionSuccess();
}

TEST_F(KeCommandLine, HelpAndVersionAnswerOnStandardOutputAndLeaveTheTerminalAlone) {
    struct Case {
        std::vector<std::string> Args;
        std::vector<std::string> Shown;
    };
    // The last case gives both switches and expects the usage text, so --version after --help does
    // not change the answer.
    const Case cases[] = {
        {{"--help"},
         {"Aufruf: ke [Optionen] [+N] [DATEI ...]", "*.txt", "+N", "./+5", "-MONO", "-HERC",
          "-VMode=N", "-50", "-28", "KE=", "KE_CLIPBOARD", "F10", "Menü", "F2", "F3", "Alt-X",
          "Alt-F1"}},
        {{"--version"}, {"Version: 4.04", "Revision: ", "Build: Linux"}},
        // Taken wherever they stand, before any file is opened or created.
        {{"neu.txt", "--version"}, {"Revision: "}},
        {{"-MONO", "--help", "--version"}, {"Aufruf: ke"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.back());
        LaunchOptions o = Options(c.Args);
        o.Rows = 60;  // the whole usage without scrolling
        PtySession ke(o);
        ExitStatus st = ke.WaitExit(kWait);
        EXPECT_TRUE(st.Exited);
        EXPECT_EQ(st.Code, 0);
        // Without an escape character in the output, ke cannot have switched screens, moved the
        // cursor or set colours.
        EXPECT_EQ(ke.OutputSinceMark().find('\x1b'), std::string::npos)
            << "escape sequences written: " << Printable(ke.OutputSinceMark());
        // ICANON still set means the terminal was left in line mode; a full-screen program would
        // normally clear it to read single keys.
        EXPECT_NE(ke.TerminalModes().c_lflag & ICANON, 0u);
        EXPECT_TRUE(ke.Stderr().empty()) << ke.Stderr();
        // Find works within one row, so each expected text has to stand unbroken on a single line
        // of the usage.
        for (const std::string& text : c.Shown) {
            bool found = false;
            for (int r = 0; r < ke.Screen().Rows() && !found; ++r)
                found = ke.Screen().Find(r, text) >= 0;
            EXPECT_TRUE(found) << "\"" << text << "\" missing:\n" << ke.Screen().Dump();
        }
    }
    // neu.txt was named together with --version above; its absence here shows that it was not
    // created.
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt", "b.txt", "zeilen.txt"}));

    // Neither needs a terminal at all.
    LaunchOptions o = Options({"--help"});
    // With standard output discarded there is no text to look at, so the exit code is all that is
    // checked.
    o.StdinFromDevNull = true;
    o.StdoutToDevNull = true;
    PtySession ke(o);
    EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
}

TEST_F(KeCommandLine, PlusNPutsTheCursorOfTheFollowingFileOnLineN) {
    struct Case {
        const char* Argument;
        int Line;
    };
    // Numbers past the end stop at the last line, even one too large for a 64-bit integer; +0
    // gives the first line and a bare + the last.
    const Case cases[] = {
        {"+1", 1}, {"+17", 17}, {"+30", 30}, {"+31", 30}, {"+99999999999999999999999", 30},
        {"+0", 1}, {"+", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Argument);
        PtySession ke(Options({c.Argument, "zeilen.txt"}));
        ASSERT_TRUE(ke.WaitForText("Zeile 1", kWait)) << ke.Screen().Dump();
        EXPECT_TRUE(ke.WaitFor(
            [&](const TerminalScreen& s) {
                return CursorOn(s, c.Line, "Zeile " + std::to_string(c.Line));
            },
            kWait))
            << CursorOn(ke.Screen(), c.Line, "Zeile " + std::to_string(c.Line)).message();
        ke.PressAlt('x');
        EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt", "b.txt", "zeilen.txt"}));
}

TEST_F(KeCommandLine, PlusNAppliesOnlyToTheNextFileArgument) {
    // An option between does not use it up; the file after the next starts on line 1.
    PtySession ke(Options({"+3", "-MONO-", "a.txt", "b.txt"}));
    ASSERT_TRUE(ke.WaitFor([](const TerminalScreen& s) { return CursorOn(s, 1, "b 1"); }, kWait))
        << CursorOn(ke.Screen(), 1, "b 1").message();
    ke.Press(Key::F6);
    EXPECT_TRUE(ke.WaitFor([](const TerminalScreen& s) { return CursorOn(s, 3, "a 3"); }, kWait))
        << CursorOn(ke.Screen(), 3, "a 3").message();
    ke.PressAlt('x');
    EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
}

TEST_F(KeCommandLine, AFileNamedLikePlusNIsReachedThroughItsDirectory) {
    Write("+5", "plus fuenf\n");
    PtySession ke(Options({"./+5"}));
    EXPECT_TRUE(ke.WaitForText("plus fuenf", kWait)) << ke.Screen().Dump();
    ke.PressAlt('x');
    EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
}

TEST_F(KeCommandLine, APlusWordThatIsNoNumberIsAFileName) {
    // A letter after the plus, a letter after the digits and a second sign each make the word a
    // file name. The file's text has "datei " before the name, so the name in a window title alone
    // cannot satisfy the wait.
    for (const char* argument : {"+x", "+5x", "+-1"}) {
        SCOPED_TRACE(argument);
        Write(argument, std::string("datei ") + argument + "\n");
        PtySession ke(Options({argument}));
        EXPECT_TRUE(ke.WaitForText(std::string("datei ") + argument, kWait)) << ke.Screen().Dump();
        ke.PressAlt('x');
        EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
    }
}

// The next run of ke puts the cursor where the last one left it in a file, unless +N says
// otherwise; a damaged history file is named on standard error at the end, once.
TEST_F(KeCommandLine, TheCursorComesBackWhereItWasInTheRunBefore) {
    // All four runs share this state directory, which is how the history passes from one to the
    // next. It lies inside Dir and goes away with it.
    auto options = [&](std::vector<std::string> args) {
        LaunchOptions o = Options(std::move(args));
        o.SetEnv["XDG_STATE_HOME"] = (Dir / "state").string();
        return o;
    };
    {
        PtySession ke(options({"zeilen.txt"}));
        ASSERT_TRUE(ke.WaitForText("Zeile 1", kWait)) << ke.Screen().Dump();
        for (int i = 0; i < 6; ++i)
            ke.Press(Key::Down);
        ASSERT_TRUE(
            ke.WaitFor([](const TerminalScreen& s) { return CursorOn(s, 7, "Zeile 7"); }, kWait))
            << ke.Screen().Dump();
        ke.PressAlt('x');
        EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
        EXPECT_EQ(ke.Stderr(), "");
    }
    struct stat st {};
    ASSERT_EQ(stat((Dir / "state" / "ke" / "history").c_str(), &st), 0);
    // The mask leaves the permission bits: the owner may read and write the history, group and
    // others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    {
        PtySession ke(options({"zeilen.txt"}));
        EXPECT_TRUE(
            ke.WaitFor([](const TerminalScreen& s) { return CursorOn(s, 7, "Zeile 7"); }, kWait))
            << CursorOn(ke.Screen(), 7, "Zeile 7").message();
        ke.PressAlt('x');
        EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
    }
    {
        PtySession ke(options({"+3", "zeilen.txt"}));
        EXPECT_TRUE(
            ke.WaitFor([](const TerminalScreen& s) { return CursorOn(s, 3, "Zeile 3"); }, kWait))
            << CursorOn(ke.Screen(), 3, "Zeile 3").message();
        ke.PressAlt('x');
        EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
    }
    std::ofstream(Dir / "state" / "ke" / "history", std::ios::binary | std::ios::trunc)
        << "kaputt\n";
    {
        PtySession ke(options({"zeilen.txt"}));
        ASSERT_TRUE(
            ke.WaitFor([](const TerminalScreen& s) { return CursorOn(s, 1, "Zeile 1"); }, kWait))
            << ke.Screen().Dump();
        ke.PressAlt('x');
        EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
        // Comparing all of standard error, not searching in it, is what proves that the message
        // comes only once.
        EXPECT_EQ(ke.Stderr(), "KE: Die Verlaufsdatei " +
                                   (Dir / "state" / "ke" / "history").string() +
                                   " ist fehlerhaft und wurde nicht gelesen.\n");
    }
}

// Alt-V and Alt-B reach the editor through the terminal: the word is completed, the cursor
// jumps to the matching bracket, and one F9 takes back the typed umlauts with the rest.
TEST_F(KeCommandLine, AltVCompletesAndAltBJumpsToTheBracket) {
    Write("leer.txt", "");
    PtySession ke(Options({"leer.txt"}));
    // The file is empty, so its name is the only text to wait for.
    ASSERT_TRUE(ke.WaitForText("leer.txt", kWait)) << ke.Screen().Dump();
    ke.Type("(Gr\u00fc\u00dfe Gr");
    ke.PressAlt('v');
    EXPECT_TRUE(ke.WaitForRowText(2, "(Gr\u00fc\u00dfe Gr\u00fc\u00dfe", kWait))
        << ke.Screen().Dump();
    ke.Type(")");
    // The cursor stands behind the closing bracket just typed. Column 1 is where the opening one
    // was typed, at the start of the line.
    ke.PressAlt('b');
    EXPECT_TRUE(ke.WaitFor([](const TerminalScreen& s) { return s.Cursor().Col == 1; }, kWait))
        << ke.Screen().Dump();
    // Only the state after three presses is checked: the opening bracket, typed first, must be
    // gone from the row.
    ke.Press(Key::F9);
    ke.Press(Key::F9);
    ke.Press(Key::F9);
    EXPECT_TRUE(ke.WaitFor([](const TerminalScreen& s) { return s.Find(2, "(") < 0; }, kWait))
        << ke.Screen().Dump();
    ke.PressAlt('x');
    // Unlike the other tests, this one has edited its text, so Alt-X is followed by an "n" before
    // ke is expected to end.
    ke.Type("n");
    EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
}

}  // namespace
}  // namespace e2e
