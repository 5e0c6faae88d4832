// Tests of the terminal driver on a pseudo-terminal, through terminal_probe: the glyphs it
// sends, the bytes of small updates, keys and mouse read raw from the tty, resize, pastes, the
// refusal of a non-terminal or unknown TERM before touching anything, the end requests of a
// hang-up and SIGTERM, the restore on fatal signals, a stop and continue from outside, and
// copied blocks sent to the terminal's clipboard.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/drivers/terminal/clipboard_sequence.h"
#include "tests/e2e/harness/printable.h"
#include "tests/e2e/harness/terminal_screen.h"
#include "tests/framework/drivers/pty_process.h"

namespace {

// Path of the probe program, supplied by the build as a macro. The tests start it, drive it with
// single key bytes or signals, and judge it from two sides: the bytes it writes to the terminal
// and the lines it writes to its log. Several checks also read the terminal modes or the wait
// status.
const std::string Probe = KE_TERMINAL_PROBE;
// Both switches are searched for as one contiguous string, so their order and adjacency count:
// button tracking (1002) goes on before the SGR coordinate format (1006), and MouseOff undoes them
// in reverse.
constexpr std::string_view MouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr std::string_view MouseOff = "\x1b[?1006l\x1b[?1002l";
constexpr std::string_view PasteOn = "\x1b[?2004h";
constexpr std::string_view PasteOff = "\x1b[?2004l";

bool Contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

class TerminalDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running in parallel apart. Tests within one process
        // share the path, so the file is removed before and after each test; otherwise a line from
        // an earlier run could satisfy a check.
        LogPath = ::testing::TempDir() + "terminal_probe_" + std::to_string(getpid()) + ".log";
        std::remove(LogPath.c_str());
    }
    void TearDown() override { std::remove(LogPath.c_str()); }

    // `locale` is a complete NAME=value entry, not just a value, so a caller can choose which
    // variable is set. The child gets exactly this list, which keeps the locale and COLORTERM of
    // the machine running the tests out of the results.
    std::vector<std::string> Env(const std::string& term, const std::string& locale) {
        return {"TERM=" + term, locale, "PATH=/usr/bin:/bin"};
    }
    // Reads the whole file anew at each call. A log that does not exist yields an empty string, so
    // a Contains check on it fails and no error is raised here.
    std::string Log() {
        std::ifstream in(LogPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Handed to the probe as its first argument; the clipboard test also derives the name of its
    // block file from it.
    std::string LogPath;
};

TEST_F(TerminalDriverTest, DrawsUtf8GlyphsSendsSmallUpdatesAndRestores) {
    TPtyProcess probe({Probe, LogPath}, Env("xterm-256color", "LANG=C.UTF-8"), 80, 25);
    std::string first = probe.ReadUntilQuiet();
    EXPECT_TRUE(Contains(first, "\x1b[?1049h")) << "alternate screen";
    EXPECT_TRUE(Contains(first, MouseOn));
    EXPECT_TRUE(Contains(first, "\x1b[?1034l")) << "meta mode off: Alt as an Esc prefix";
    for (std::string_view glyphs : {"≡KE≡", "Größe", "┌────┐", "└────┘", "│", "äö"}) {
        EXPECT_TRUE(Contains(first, glyphs)) << glyphs;
    }

    probe.Send("c");
    std::string tick = probe.ReadUntilQuiet();
    EXPECT_TRUE(Contains(tick, "1"));
    // A full repaint of 80 by 25 would cover 2000 cells, so a bound of 30 bytes shows that just
    // the changed cells are sent.
    EXPECT_LE(tick.size(), 30u) << "clock tick: " << tick.size() << " bytes";
    probe.Send("t");
    probe.ReadUntilQuiet();  // the first one also shows the cursor
    probe.Send("t");
    std::string typed = probe.ReadUntilQuiet();
    EXPECT_TRUE(Contains(typed, "x"));
    // The pen is tracked across updates: no reset at the end of one.
    EXPECT_LE(typed.size(), 30u) << "typed character: " << typed.size() << " bytes";
    std::printf("bytes on the wire: clock tick %zu, typed character %zu\n", tick.size(),
                typed.size());

    // Raw mode: Ctrl-Q, Ctrl-S and a lone Esc reach the program, function keys and mouse too.
    probe.Send("\x11\x13\x1bOP\x1b[1;2S\x1b[<0;3;4M\x1b[<0;3;4m\xc3\xa4");
    probe.ReadUntilQuiet();
    // The Esc travels alone, with a quiet period before and after it. Sent together with the q it
    // could be read as Alt-Q, because Alt arrives as an Esc prefix.
    probe.Send("\x1b");
    probe.ReadUntilQuiet(200);
    probe.Send("q");
    std::string tail;
    // The restoring sequences are written while the program ends, so they are found in the tail
    // collected by Wait and not in the earlier reads.
    int status = probe.Wait(&tail);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Contains(tail, MouseOff));
    EXPECT_TRUE(Contains(tail, "\x1b[?1049l")) << "normal screen back";
    EXPECT_TRUE(Contains(tail, "\x1b[?1034h")) << "meta mode back";

    std::string log = Log();
    // The log lines expected for the bytes above. Mouse coordinates count from 1 on the wire and
    // from 0 in the log: 3;4 becomes 2 3, with the final M as the press and m as the release. The
    // UTF-8 pair C3 A4 (ä) becomes the code page 437 byte 84. The last entry spans two lines, so
    // it also proves that Esc and q arrived as separate, neighbouring keys.
    for (std::string_view line :
         {"key 1011 04\n", "key 1F13 04\n", "key 3B00 00\n", "key 5700 03\n", "mouse 1 2 3 1 0\n",
          "mouse 2 2 3 0 0\n", "key 0084 00\n", "key 011B 00\nkey 1071 00\n"}) {
        EXPECT_TRUE(Contains(log, line)) << line << "in:\n" << log;
    }
}

TEST_F(TerminalDriverTest, LineGraphicsWithoutUtf8Locale) {
    TPtyProcess probe({Probe, LogPath}, Env("xterm", "LC_ALL=C"), 80, 25);
    std::string first = probe.ReadUntilQuiet();
    EXPECT_TRUE(Contains(first, "\x1b(0")) << "alternate character set";
    EXPECT_TRUE(Contains(first, "KE")) << "the menu symbol falls back to =";
    EXPECT_EQ(first.find_first_of(std::string("\x80\xff", 2)), std::string::npos);
    // The loop variable must be unsigned: with a signed char, bytes from 0x80 up would be negative
    // and pass the comparison.
    for (unsigned char c : first)
        EXPECT_LT(c, 0x80) << "no byte beyond ASCII";
    probe.Send("q");
    int status = probe.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(TerminalDriverTest, NoLocaleAtAllMeansUtf8) {
    // HOME=/ merely fills the locale slot, so neither LC_ALL, LC_CTYPE nor LANG exists in the
    // child's environment.
    TPtyProcess probe({Probe, LogPath}, Env("xterm-256color", "HOME=/"), 80, 25);
    std::string first = probe.ReadUntilQuiet();
    EXPECT_TRUE(Contains(first, "≡KE≡"));
    EXPECT_TRUE(Contains(first, "┌────┐"));
    probe.Send("q");
    probe.Wait();
}

TEST_F(TerminalDriverTest, ColoursFollowTerm) {
    // The box's bright white on blue (0x1F), as a terminal shows it: 16 colours as they are,
    // 8 with bold for bright unless COLORTERM vouches for more, none as bold reverse video.
    struct TCase {
        std::string Term;
        std::string ColorTerm;
        e2e::Color Foreground;
        e2e::Color Background;
        bool Bold;
        bool Reverse;
    };
    // The attribute 0x1F splits into foreground 15 and background 1. Blue is 1 in the PC's colour
    // order but 4 in the terminal's, hence Indexed(4). With 8 colours, bright white 15 becomes 7
    // plus bold.
    const TCase cases[] = {
        {"xterm-256color", "", e2e::Color::Indexed(15), e2e::Color::Indexed(4), false, false},
        {"xterm", "", e2e::Color::Indexed(7), e2e::Color::Indexed(4), true, false},
        {"xterm", "truecolor", e2e::Color::Indexed(15), e2e::Color::Indexed(4), false, false},
        {"vt100", "", e2e::Color::Default(), e2e::Color::Default(), true, true},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> env = Env(c.Term, "LANG=C.UTF-8");
        // An empty ColorTerm leaves the variable out altogether instead of setting it to an empty
        // value.
        if (!c.ColorTerm.empty())
            env.push_back("COLORTERM=" + c.ColorTerm);
        TPtyProcess probe({Probe, LogPath}, env, 80, 25);
        // The size is given as rows, then columns here, the reverse of the order TPtyProcess
        // takes.
        e2e::TerminalScreen term(25, 80);
        // The output goes through a terminal emulator, so the checks below concern the cell as
        // displayed and do not depend on which escape sequences produced it.
        term.Feed(probe.ReadUntilQuiet());
        e2e::Cell box = term.CellAt(2, 2);
        std::string label = c.Term + " " + c.ColorTerm;
        EXPECT_EQ(box.Text, "┌") << label;
        EXPECT_EQ(box.Foreground, c.Foreground) << label << " " << box.Foreground.ToString();
        EXPECT_EQ(box.Background, c.Background) << label << " " << box.Background.ToString();
        EXPECT_EQ(box.Bold, c.Bold) << label;
        EXPECT_EQ(box.Reverse, c.Reverse) << label;
        probe.Send("q");
        probe.Wait();
    }
}

TEST_F(TerminalDriverTest, SuspendHandsBackACookedTerminalAndResumeRepaints) {
    TPtyProcess probe({Probe, LogPath}, Env("xterm-256color", "LANG=C.UTF-8"), 80, 25);
    probe.ReadUntilQuiet();
    probe.Send("s");
    std::string out = probe.ReadUntilQuiet();
    // One read covers both leaving and returning, so the order is checked by position: mouse off,
    // normal screen, alternate screen, mouse on, repaint. A missing MouseOff fails as well, since
    // npos is larger than any position.
    std::size_t left = out.find("\x1b[?1049l");
    std::size_t back = out.find("\x1b[?1049h");
    ASSERT_NE(left, std::string::npos);
    ASSERT_NE(back, std::string::npos);
    EXPECT_LT(out.find(MouseOff), left);
    EXPECT_LT(left, back);
    EXPECT_NE(out.find(MouseOn, left), std::string::npos);
    EXPECT_NE(out.find("≡KE≡", back), std::string::npos) << "repainted whole";
    probe.Send("q");
    probe.Wait();
    // The probe records the modes it saw while suspended; by the time the output is quiet the
    // terminal has already been taken back, so Modes() could not show them here.
    EXPECT_TRUE(Contains(Log(), "suspended icanon 1 echo 1\n")) << Log();
}

TEST_F(TerminalDriverTest, ResizeIsNoticedAndRepainted) {
    TPtyProcess probe({Probe, LogPath}, Env("tmux-256color", "LANG=C.UTF-8"), 80, 25);
    probe.ReadUntilQuiet();
    probe.Resize(100, 30);
    std::string after = probe.ReadUntilQuiet(300);
    EXPECT_TRUE(Contains(after, "≡KE≡")) << "repainted completely";
    probe.Resize(20, 6);
    probe.ReadUntilQuiet(300);
    probe.Send("q");
    probe.Wait();
    // The log is read after Wait, when the probe has ended and can add nothing more. Both sizes
    // appear as columns, then rows.
    std::string log = Log();
    EXPECT_TRUE(Contains(log, "size 100 30\n")) << log;
    EXPECT_TRUE(Contains(log, "size 20 6\n")) << log;
}

// SIGTERM and a hang-up do not end the process from the handler: the program is told through
// EndRequest and ends itself, giving the terminal back.
TEST_F(TerminalDriverTest, SigtermIsAnEndRequestAndTheTerminalIsGivenBack) {
    TPtyProcess probe({Probe, LogPath}, Env("screen-256color", "LANG=C.UTF-8"), 80, 25);
    EXPECT_TRUE(Contains(probe.ReadUntilQuiet(), PasteOn)) << "bracketed paste on";
    probe.Signal(SIGTERM);
    std::string tail;
    int status = probe.Wait(&tail);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // 128 plus the signal number, SIGTERM being 15: a normal exit that still tells the caller
    // which signal caused it.
    EXPECT_EQ(WEXITSTATUS(status), 143);
    EXPECT_TRUE(Contains(Log(), "end terminate\n")) << Log();
    for (std::string_view restore : {MouseOff, PasteOff, std::string_view("\x1b[?1049l")})
        EXPECT_TRUE(Contains(tail, restore)) << e2e::Printable(std::string(restore));
    // The master side is still open after the child's end, so the modes the program left behind
    // can be read.
    EXPECT_NE(probe.Modes().c_lflag & ICANON, 0u);
}

TEST_F(TerminalDriverTest, HangUpIsAnEndRequest) {
    TPtyProcess probe({Probe, LogPath}, Env("xterm-256color", "LANG=C.UTF-8"), 80, 25);
    probe.ReadUntilQuiet();
    probe.HangUp();
    // With the master closed there is no output left to collect, so the exit status and the log
    // are the evidence. The status 129 is 128 plus SIGHUP, which is 1.
    int status = probe.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 129);
    EXPECT_TRUE(Contains(Log(), "end hangup\n")) << Log();
}

TEST_F(TerminalDriverTest, FatalSignalsGiveTheTerminalBackBeforeTheEnd) {
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGSYS, SIGTRAP}) {
        TPtyProcess probe({Probe, LogPath}, Env("xterm-256color", "LANG=C.UTF-8"), 80, 25);
        probe.ReadUntilQuiet();
        probe.Signal(sig);
        std::string tail;
        int status = probe.Wait(&tail);
        // The process must still die from the very signal it received. A handler that restored the
        // terminal and then called exit would hide the crash from the parent and fail here.
        ASSERT_TRUE(WIFSIGNALED(status)) << sig;
        EXPECT_EQ(WTERMSIG(status), sig);
        for (std::string_view restore :
             {MouseOff, PasteOff, std::string_view("\x1b[?25h"), std::string_view("\x1b[?1049l")})
            EXPECT_TRUE(Contains(tail, restore))
                << sig << " " << e2e::Printable(std::string(restore));
        // Read after the process is gone, so line input and echo must have been restored before
        // the signal ended it.
        termios modes = probe.Modes();
        EXPECT_NE(modes.c_lflag & ICANON, 0u) << sig;
        EXPECT_NE(modes.c_lflag & ECHO, 0u) << sig;
    }
}

// Stopped from outside, the terminal is cooked and on the normal screen; continued, it is raw
// again and the whole screen is drawn anew.
TEST_F(TerminalDriverTest, StopAndContinueFromOutside) {
    // The extra argument "job" sets this run apart from the next test, where SIGTSTP does not stop
    // the probe.
    TPtyProcess probe({Probe, LogPath, "job"}, Env("xterm-256color", "LANG=C.UTF-8"), 80, 25);
    probe.ReadUntilQuiet();
    probe.SignalForeground(SIGTSTP);
    std::string stopped = probe.ReadUntilQuiet();
    EXPECT_TRUE(Contains(stopped, "\x1b[?1049l"));
    EXPECT_TRUE(Contains(stopped, PasteOff));
    // Checked between the stop and the continue; after SIGCONT the same flag must be clear again.
    EXPECT_NE(probe.Modes().c_lflag & ICANON, 0u);
    probe.SignalForeground(SIGCONT);
    std::string continued = probe.ReadUntilQuiet(300);
    std::size_t back = continued.find("\x1b[?1049h");
    ASSERT_NE(back, std::string::npos);
    EXPECT_NE(continued.find(MouseOn, back), std::string::npos);
    EXPECT_NE(continued.find(PasteOn, back), std::string::npos);
    EXPECT_NE(continued.find("≡KE≡", back), std::string::npos) << "repainted whole";
    EXPECT_EQ(probe.Modes().c_lflag & ICANON, 0u);
    probe.Send("q");
    probe.Wait();
    EXPECT_TRUE(Contains(Log(), "screen lost\n")) << Log();
}

// A process group without a shell behind it is not stopped by SIGTSTP: the terminal is taken
// back at once instead of being left cooked under a running program.
TEST_F(TerminalDriverTest, AStopThatDoesNotHappenKeepsTheTerminal) {
    TPtyProcess probe({Probe, LogPath}, Env("xterm-256color", "LANG=C.UTF-8"), 80, 25);
    probe.ReadUntilQuiet();
    probe.Signal(SIGTSTP);
    std::string out = probe.ReadUntilQuiet(300);
    std::size_t back = out.find("\x1b[?1049h");
    ASSERT_NE(back, std::string::npos);
    EXPECT_NE(out.find("≡KE≡", back), std::string::npos) << "repainted whole";
    EXPECT_EQ(probe.Modes().c_lflag & ICANON, 0u);
    probe.Send("q");
    // The raw wait status is compared: 0 means a normal exit with code 0, so no separate WIFEXITED
    // check is needed.
    EXPECT_EQ(probe.Wait(), 0);
}

// A paste arrives as one event however it is split, and keys around it stay keys.
TEST_F(TerminalDriverTest, BracketedPasteIsOneEvent) {
    TPtyProcess probe({Probe, LogPath}, Env("xterm-256color", "LANG=C.UTF-8"), 80, 25);
    probe.ReadUntilQuiet();
    std::string text(300000, 'a');
    text[1000] = '\x1b';  // an Esc in the text stays text
    // The cut falls right before the Esc at index 1000, so the second write begins with a byte
    // that could be taken for a key or the start of a sequence.
    probe.Send("\x1b[200~" + text.substr(0, 1000));
    probe.ReadUntilQuiet(50);
    // The end marker is cut before its final ~, so the probe must keep the unfinished marker
    // across a pause without counting it as text.
    probe.Send(text.substr(1000) + "\x1b[201");
    probe.ReadUntilQuiet(50);
    probe.Send("~t");
    probe.ReadUntilQuiet();
    probe.Send("q");
    probe.Wait();
    std::string log = Log();
    // The length counts the embedded Esc but neither marker. The t sent directly behind the ~ must
    // follow as an ordinary key.
    EXPECT_TRUE(Contains(log, "paste 300000\nkey 1474 00\nkey 1071 00\n")) << log;
}

std::size_t Count(std::string_view haystack, std::string_view needle) {
    std::size_t n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
         at = haystack.find(needle, at + 1)) {
        ++n;
    }
    return n;
}

// Builds the full sequence including its terminator, with c naming the clipboard as the target, so
// a comparison covers the frame as well as the text.
std::string Osc52(std::string_view base64) {
    return "\x1b]52;c;" + std::string(base64) + "\x1b\\";
}

// A copied block goes out once, with the next update, as OSC 52: UTF-8 with LF line ends in
// base64, ended by ST. An empty block and one over the bound send nothing.
TEST_F(TerminalDriverTest, CopiedBlocksReachTheTerminalsClipboard) {
    std::string atBound;
    // Builds the base64 of MaxClipboardText letters a by hand: each group of three gives YWFh, and
    // the one letter left over gives YQ==.
    for (std::size_t i = 0; i < MaxClipboardText / 3; ++i)
        atBound += "YWFh";  // "aaa"
    // The padding appended next is right only for a remainder of 1. If the bound changes to
    // another remainder, the test stops here instead of reporting a puzzling mismatch.
    ASSERT_EQ(MaxClipboardText % 3, 1u);
    atBound += "YQ==";
    struct TCase {
        const char* Name;
        std::string Block;  // encoding letter, then the bytes
        const char* Result;
        // Empty means that no OSC 52 may appear. This is separate from Result: an empty block is
        // logged as copied, although nothing is sent.
        std::string Sent;
    };
    // The letter c marks code page 437 bytes, u marks UTF-8. In the second case 81, E1 and 94 are
    // ü, ß and ö, and the CR is dropped. Its literal is split after \xE1 because the following e
    // is a hex digit and would be drawn into the escape.
    const TCase cases[] = {
        {"ASCII with CR LF", "cHallo Welt\r\n", "copied", Osc52("SGFsbG8gV2VsdAo=")},
        {"umlauts of a code page 437 text",
         "cGr\x81\xE1"
         "e aus K\x94ln\r\n\tEnde",
         "copied", Osc52("R3LDvMOfZSBhdXMgS8O2bG4KCUVuZGU=")},
        {"UTF-8 with CJK", "u日本語\r\nテキスト", "copied",
         Osc52("5pel5pys6KqeCuODhuOCreOCueODiA==")},
        {"empty", "c", "copied", ""},
        {"at the bound", "u" + std::string(MaxClipboardText, 'a'), "copied", Osc52(atBound)},
        {"over the bound", "u" + std::string(MaxClipboardText + 1, 'a'), "too large", ""},
    };
    TPtyProcess probe({Probe, LogPath}, Env("xterm-256color", "LANG=C.UTF-8"), 80, 25);
    probe.ReadUntilQuiet();
    for (const TCase& c : cases) {
        // The temporary stream is closed at the end of this statement, so the block is completely
        // on disk before the y makes the probe read it. Binary mode keeps CR LF and the high bytes
        // as they are.
        std::ofstream(LogPath + ".block", std::ios::binary) << c.Block;
        probe.Send("y");
        const std::string sent = probe.ReadUntilQuiet();
        if (c.Sent.empty()) {
            EXPECT_FALSE(Contains(sent, "\x1b]52")) << c.Name;
        } else {
            EXPECT_TRUE(Contains(sent, c.Sent))
                << c.Name << ": " << e2e::Printable(sent.substr(0, 200));
            EXPECT_EQ(Count(sent, "\x1b]52"), 1u) << c.Name;
        }
        // A further update, which must not repeat the block. Its key line also becomes the end of
        // the log that is compared below.
        probe.Send("c");
        EXPECT_FALSE(Contains(probe.ReadUntilQuiet(), "\x1b]52")) << c.Name << ": sent again";
        const std::string log = Log();
        const std::string logged = std::string("copy ") + c.Result + "\nkey 2E63 00\n";
        // One probe serves all cases and its log keeps growing, so the end is compared; a search
        // could find the result of an earlier case.
        EXPECT_TRUE(log.ends_with(logged)) << c.Name << ":\n" << log;
    }
    // TearDown removes just the log, so the block file is deleted here.
    std::remove((LogPath + ".block").c_str());
    probe.Send("q");
    EXPECT_EQ(probe.Wait(), 0);
}

// The refusals: one German line on standard error, exit code 1, not one byte before it.
TEST_F(TerminalDriverTest, RefusesWhatIsNoTerminal) {
    struct TCase {
        std::string Term;
        bool StdoutToNull;
        std::string Message;
    };
    // The terminal turns the newline into CR LF on output, hence \r\n. The empty Term sets TERM to
    // an empty value, which is reported like a missing variable. With standard output on /dev/null
    // the message still arrives, as standard error stays on the terminal.
    const TCase cases[] = {
        {"nosuchterm-xyz", false, "ke: Unbekannter Terminaltyp \"nosuchterm-xyz\".\r\n"},
        {"", false, "ke: Die Umgebungsvariable TERM ist nicht gesetzt.\r\n"},
        {"dumb", false, "ke: Der Terminaltyp \"dumb\" kann den Cursor nicht setzen.\r\n"},
        {"xterm-256color", true, "ke: Die Standardausgabe ist kein Terminal.\r\n"},
    };
    for (const TCase& c : cases) {
        TPtyProcess probe({Probe}, Env(c.Term, "LANG=C.UTF-8"), 80, 25, c.StdoutToNull);
        std::string output;
        int status = probe.Wait(&output);
        // The whole output is compared for equality, so an escape sequence sent before or after
        // the message would fail the test.
        EXPECT_EQ(output, c.Message);
        ASSERT_TRUE(WIFEXITED(status)) << c.Term;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.Term;
    }
}

TEST_F(TerminalDriverTest, RefusesStandardInputThatIsNoTerminal) {
    // Standard output is a pipe here and thus no terminal either, yet the message names the input:
    // that check comes first. Through a pipe the line ends in a plain \n.
    std::string command = Probe + " </dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char bytes[256];
    while (std::size_t n = std::fread(bytes, 1, sizeof bytes, pipe))
        output.append(bytes, n);
    // pclose returns a wait status like waitpid, so the exit code has to be taken out with the
    // macros.
    int status = pclose(pipe);
    EXPECT_EQ(output, "ke: Die Standardeingabe ist kein Terminal.\n");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
