// Tests of PtySession on the probe program: screen, attributes, keys, resize, exit codes,
// byte counts and the bounds that keep a stuck program from hanging a test.
#include "tests/e2e/harness/pty_session.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace e2e {
namespace {

// Limit for waits that are expected to succeed. The tests that want a timeout pass a few hundred
// milliseconds of their own, so they don't have to sit through this one.
constexpr Millis kWait(5000);

// The probe's path becomes Argv[0] and the mode with its arguments follows. TERM is set here so
// the result does not depend on the terminal the tests are run from; a test may still change the
// returned options before it starts a session.
LaunchOptions Probe(std::vector<std::string> args) {
    LaunchOptions o;
    o.Argv = {KE_E2E_PROBE};
    o.Argv.insert(o.Argv.end(), args.begin(), args.end());
    o.SetEnv["TERM"] = "xterm-256color";
    return o;
}

TEST(PtySessionTest, ReadsTheDrawnScreenAndItsAttributes) {
    PtySession p(Probe({"screen", "0"}));
    ASSERT_TRUE(p.WaitForText("keys:", kWait)) << p.Screen().Dump();
    const TerminalScreen& s = p.Screen();
    EXPECT_TRUE(s.AltScreenActive());
    // substr counts bytes while the screen counts columns: the title takes 11 columns but 19
    // bytes, because its four line-drawing characters are three bytes long in UTF-8. Hence the
    // length is taken from the literal itself.
    EXPECT_EQ(s.Row(0).substr(0, std::string("┌─ Probe ─┐").size()), "┌─ Probe ─┐");
    Cell corner = s.CellAt(0, 0);
    EXPECT_TRUE(corner.Bold);
    EXPECT_EQ(corner.Foreground, Color::Indexed(7));
    EXPECT_EQ(corner.Background, Color::Indexed(4));
    EXPECT_TRUE(s.CellAt(1, 0).Reverse);
    EXPECT_EQ(s.CellAt(1, 4).Foreground, Color::Indexed(208));
    EXPECT_EQ(s.CellAt(1, 6).Foreground, Color::Rgb(10, 20, 30));
    EXPECT_EQ(s.CellAt(1, 6).Background, Color::Rgb(1, 2, 3));
    // The result is a column counted from 0, not a byte offset into the row's UTF-8 text.
    EXPECT_EQ(s.Find(1, "äöü≡│"), 8);
    EXPECT_EQ(s.Find(2, "size 25x80"), 0);
    EXPECT_EQ(s.Cursor().Row, 4);
    EXPECT_EQ(s.Cursor().Col, 2);
}

TEST(PtySessionTest, KeysArriveAsTheTerminalSendsThem) {
    struct Case {
        Key K;
        unsigned Mods;
        const char* Hex;
    };
    // Hex is what the probe shows for the bytes it read. A modifier is sent as a number, 1 plus 1
    // for Shift or 4 for Ctrl: Shift+F4 is ESC [ 1 ; 2 S, and Ctrl+Insert is ESC [ 2 ; 5 ~.
    const Case cases[] = {
        {Key::F1, NoMod, "1b 4f 50"},          {Key::F10, NoMod, "1b 5b 32 31 7e"},
        {Key::F4, Shift, "1b 5b 31 3b 32 53"}, {Key::Insert, Ctrl, "1b 5b 32 3b 35 7e"},
        {Key::Up, NoMod, "1b 5b 41"},
    };
    PtySession p(Probe({"screen", "0"}));
    ASSERT_TRUE(p.WaitForText("keys:", kWait)) << p.Screen().Dump();
    for (const auto& c : cases) {
        p.Press(c.K, c.Mods);
        // Waiting here before the next press ties the row's text to one key.
        EXPECT_TRUE(p.WaitForRowText(3, std::string("keys: ") + c.Hex + " ", kWait))
            << p.Screen().Dump();
    }
    // Alt puts an ESC (1b) in front of the character, here 78 for x.
    p.PressAlt('x');
    EXPECT_TRUE(p.WaitForRowText(3, "keys: 1b 78 ", kWait)) << p.Screen().Dump();
    p.Type("ä");
    EXPECT_TRUE(p.WaitForRowText(3, "keys: c3 a4 ", kWait)) << p.Screen().Dump();
}

TEST(PtySessionTest, CursorKeysFollowTheProgramsMode) {
    PtySession p(Probe({"screen", "0", "app-cursor"}));
    ASSERT_TRUE(p.WaitForText("keys:", kWait)) << p.Screen().Dump();
    // The same key gave ESC [ A in the test above. Here it must give ESC O A, because the probe
    // has switched the terminal to application cursor keys.
    p.Press(Key::Up);
    EXPECT_TRUE(p.WaitForRowText(3, "keys: 1b 4f 41 ", kWait)) << p.Screen().Dump();
}

TEST(PtySessionTest, ResizeSignalsTheProgram) {
    PtySession p(Probe({"screen", "0"}));
    // The old size has to be on the screen first; then the new text can come only from the resize.
    ASSERT_TRUE(p.WaitForText("size 25x80", kWait)) << p.Screen().Dump();
    p.Resize(10, 30);
    EXPECT_TRUE(p.WaitForRowText(2, "size 10x30", kWait)) << p.Screen().Dump();
    EXPECT_EQ(p.Screen().Rows(), 10);
    EXPECT_EQ(p.Screen().Cols(), 30);
}

TEST(PtySessionTest, ExitCodesAndTheMainScreenComeBack) {
    // Two different codes besides 0 show that the number itself is passed on, not just success or
    // failure.
    for (int code : {0, 3, 42}) {
        PtySession p(Probe({"screen", std::to_string(code)}));
        ASSERT_TRUE(p.WaitForText("keys:", kWait)) << p.Screen().Dump();
        EXPECT_EQ(p.TerminalModes().c_lflag & ICANON, 0u);  // the probe runs raw
        p.Type("q");
        ExitStatus st = p.WaitExit(kWait);
        EXPECT_TRUE(st.Exited);
        EXPECT_FALSE(st.TimedOut);
        EXPECT_EQ(st.Code, code);
        EXPECT_FALSE(p.Running());
        EXPECT_FALSE(p.Screen().AltScreenActive());
        // Canonical mode is back once the probe has ended, and the modes can still be read
        // although the program is gone.
        EXPECT_NE(p.TerminalModes().c_lflag & ICANON, 0u);
    }
}

TEST(PtySessionTest, CountsBytesSinceAMark) {
    PtySession p(Probe({"screen", "0"}));
    // The cursor placement is the last thing the probe draws.
    ASSERT_TRUE(p.WaitFor(
        [](const TerminalScreen& s) { return s.Cursor().Row == 4 && s.Cursor().Col == 2; }, kWait));
    uint64_t before = p.BytesWritten();
    EXPECT_GT(before, 0u);
    // The mark restarts BytesSinceMark and OutputSinceMark. BytesWritten keeps counting from the
    // start, which is why it is compared with before + 1234 below.
    p.Mark();
    EXPECT_EQ(p.BytesSinceMark(), 0u);
    p.Type("count 1234");
    ASSERT_TRUE(
        p.WaitFor([&](const TerminalScreen&) { return p.BytesSinceMark() >= 1234; }, kWait));
    // The wait above ends as soon as 1234 bytes are there. The quiet period gives surplus bytes
    // time to arrive, so that the exact counts below would show them.
    ASSERT_TRUE(p.WaitQuiet(Millis(50), kWait));
    EXPECT_EQ(p.BytesSinceMark(), 1234u);
    EXPECT_EQ(p.OutputSinceMark(), std::string(1234, 'x'));
    EXPECT_EQ(p.BytesWritten(), before + 1234);
    // Not strictly greater: two clock readings may be equal.
    EXPECT_GE(p.LastOutputTime(), p.FirstOutputTime());
    EXPECT_GE(p.FirstOutputTime(), p.StartTime());
}

TEST(PtySessionTest, AnswersTheProgramsTerminalQueries) {
    PtySession p(Probe({"query"}));
    // No step of this test sends the reply; the session has to answer by itself while it is
    // waiting. The expected bytes are ESC [ 1 ; 1 R, the report for a cursor in the top left
    // corner, counted from 1.
    ExitStatus st = p.WaitExit(kWait);
    EXPECT_EQ(st.Code, 0) << p.Screen().Dump();
    EXPECT_GE(p.Screen().Find(0, "answer: 1b 5b 31 3b 31 52"), 0) << p.Screen().Dump();
}

TEST(PtySessionTest, EnvironmentWorkingDirectoryAndStdin) {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/e2e_cwd_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    LaunchOptions o = Probe({"env", "E2E_VALUE"});
    o.SetEnv["E2E_VALUE"] = "grün";
    o.WorkingDirectory = tmpl;
    {
        PtySession p(o);
        EXPECT_TRUE(p.WaitExit(kWait).Exited);
        EXPECT_EQ(p.Screen().Find(0, "E2E_VALUE=grün"), 0) << p.Screen().Dump();
        EXPECT_EQ(p.Screen().Find(1, std::string("cwd=") + tmpl), 0) << p.Screen().Dump();
        EXPECT_EQ(p.Screen().Find(2, "stdin tty=1"), 0) << p.Screen().Dump();
    }
    // SetEnv still holds the value from the first run, so this also checks that UnsetEnv wins when
    // a name is in both.
    o.UnsetEnv = {"E2E_VALUE"};
    o.StdinFromDevNull = true;
    {
        PtySession p(o);
        EXPECT_TRUE(p.WaitExit(kWait).Exited);
        EXPECT_EQ(p.Screen().Find(0, "E2E_VALUE=(unset)"), 0) << p.Screen().Dump();
        EXPECT_EQ(p.Screen().Find(2, "stdin tty=0"), 0) << p.Screen().Dump();
    }
    o.StdinFromDevNull = false;
    o.StdoutToDevNull = true;
    {
        PtySession p(o);
        EXPECT_TRUE(p.WaitExit(kWait).Exited);
        // With its output on /dev/null the probe writes past the pty, so there is nothing to
        // count.
        EXPECT_EQ(p.BytesWritten(), 0u);
    }
    std::filesystem::remove(tmpl);
}

TEST(PtySessionTest, CapturesStandardErrorApart) {
    LaunchOptions o = Probe({"stderr"});
    o.CaptureStderr = true;
    PtySession p(o);
    ExitStatus st = p.WaitExit(kWait);
    EXPECT_EQ(st.Code, 3);
    EXPECT_EQ(p.Stderr(), "probe: Fehler\n");
    // Captured error text does not pass through the pty and so is not counted as screen output.
    EXPECT_EQ(p.BytesWritten(), 0u);
}

TEST(PtySessionTest, AProgramThatCannotStartEndsWith127) {
    LaunchOptions o;
    o.Argv = {"/nonexistent/e2e-no-such-program"};
    o.CaptureStderr = true;
    // A missing program does not make the constructor fail. It shows up later as exit code 127,
    // the code shells use for a command not found, with the reason on standard error.
    PtySession p(o);
    ExitStatus st = p.WaitExit(kWait);
    EXPECT_EQ(st.Code, 127);
    EXPECT_NE(p.Stderr().find("cannot execute"), std::string::npos);
}

TEST(PtySessionTest, StuckProgramsAreKilledWhenAWaitTimesOut) {
    {
        PtySession p(Probe({"hang"}));
        ExitStatus st = p.WaitExit(Millis(200));
        EXPECT_TRUE(st.TimedOut);
        EXPECT_EQ(st.Signal, SIGKILL);
    }
    {
        PtySession p(Probe({"flood"}));
        // Flood does not pause for 100 ms, so the second limit, 300 ms for the whole wait, has to
        // end it.
        EXPECT_FALSE(p.WaitQuiet(Millis(100), Millis(300)));
        EXPECT_FALSE(p.Running());
    }
    {
        PtySession p(Probe({"screen", "0"}));
        EXPECT_FALSE(p.WaitForText("never shown", Millis(200)));
        EXPECT_FALSE(p.Running());
        EXPECT_GE(p.Screen().Find(3, "keys:"), 0);  // the screen stays readable
    }
    // Declared outside the block so that the number outlives the session.
    pid_t pid;
    {
        PtySession p(Probe({"hang"}));
        pid = p.Pid();
    }
    // Signal 0 sends nothing and just asks whether the process exists. A killed child that has not
    // been reaped would still be found, so a failure here shows both.
    EXPECT_NE(kill(pid, 0), 0);  // the destructor ended and reaped it
}

}  // namespace
}  // namespace e2e
