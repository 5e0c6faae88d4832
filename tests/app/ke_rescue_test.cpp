// The real ke ending at once and keeping every modified text: under an interactive shell whose
// terminal goes away (the kernel's hang-up and the shell's own), with end signals that follow
// the first one during the rescue, with a terminal that stopped reading, for every signal whose
// default is the end; a size limit that fails a save without ending the program; and a closing
// report that shows the control characters of a file name instead of sending them.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/harness/pty_session.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class KeRescue : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            c = c == '/' ? '-' : c;
        Dir = fs::temp_directory_path() / ("ke-rescue-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    e2e::LaunchOptions Options(std::vector<std::string> argv) {
        e2e::LaunchOptions options;
        options.Argv = std::move(argv);
        options.WorkingDirectory = Dir.string();
        // In the sanitizer build the leak check at exit stops ke's threads with ptrace; the
        // SIGCONT a shell sends its jobs on a hang-up cancels that stop, and the check then
        // waits for ever (seen under load). These tests are about the rescue, not leaks.
        options.SetEnv = {{"TERM", "xterm-256color"},
                          {"LANG", "C.UTF-8"},
                          {"HOME", Dir.string()},
                          {"PS1", "$ "},
                          {"ASAN_OPTIONS", "detect_leaks=0"}};
        options.UnsetEnv = {"KE"};
        options.CaptureStderr = true;
        return options;
    }

    // Writes `count` files f1.txt ... and returns their names.
    std::vector<std::string> Files(int count, std::size_t size = 0) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            std::string name = "f" + std::to_string(i) + ".txt";
            std::string text = "Zeile " + std::to_string(i) + "\n";
            while (text.size() < size)
                text += std::string(63, 'a' + static_cast<char>(i % 26)) + "\n";
            std::ofstream(Dir / name, std::ios::binary) << text;
            names.push_back(name);
        }
        return names;
    }

    // Types "x" into every window, from the front one back (F6 goes to the next).
    static void ModifyEach(e2e::PtySession& ke, int windows) {
        for (int i = 0; i < windows; ++i) {
            if (i > 0)
                ke.Press(e2e::Key::F6);
            ke.Type("x");
        }
        ASSERT_TRUE(ke.WaitQuiet(200ms, 10s));
    }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Every file rescued with the "x" in front, and no temporary file left.
    void ExpectAllRescued(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const std::string original = Read(Dir / name);
            EXPECT_EQ(Read(Dir / (name + ".save")), "x" + original) << name;
        }
        for (const auto& entry : fs::directory_iterator(Dir))
            EXPECT_NE(entry.path().filename().string().rfind(".ke-save", 0), 0u) << entry.path();
    }

    bool WaitForFile(const fs::path& path, std::chrono::milliseconds timeout) {
        for (auto end = std::chrono::steady_clock::now() + timeout;
             std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(2ms)) {
            if (fs::exists(path))
                return true;
        }
        return false;
    }

    // Whether the process has ended (a zombie counts: nobody here reaps it).
    static bool Gone(pid_t pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        std::size_t paren = text.rfind(')');
        return text.empty() || (paren != std::string::npos && text.substr(paren + 2, 1) == "Z");
    }

    fs::path Dir;
};

// The terminal window closes while ke runs as a job of an interactive shell: the kernel hangs
// up, and bash sends its jobs SIGHUP again.
class KeRescueUnderShell : public KeRescue, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(KeRescueUnderShell, HangUpKeepsEveryText) {
    const int count = GetParam();
    std::vector<std::string> names = Files(count);
    e2e::LaunchOptions options = Options({"bash", "--norc", "--noprofile", "-i"});
    options.CaptureStderr = false;  // the shell's prompt goes there
    e2e::PtySession shell(options);
    ASSERT_TRUE(shell.WaitForText("$", 5s));
    std::string command =
        "sh -c 'echo $$ > ke.pid; exec " + std::string(KE_PROGRAM) + " \"$@\"' ke";
    for (const std::string& name : names)
        command += " " + name;
    shell.Send(command + "\r");
    ASSERT_TRUE(shell.WaitForRowText(0, "Hilfe", 5s));
    ModifyEach(shell, count);
    pid_t ke = std::stoi(Read(Dir / "ke.pid"));
    shell.HangUp();
    shell.WaitExit(10s);
    for (auto end = std::chrono::steady_clock::now() + 20s;
         !Gone(ke) && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(Gone(ke)) << "ke still runs";
    ExpectAllRescued(names);
}

INSTANTIATE_TEST_SUITE_P(Files, KeRescueUnderShell, ::testing::Values(1, 20), [](const auto& info) {
    return info.param == 1 ? std::string("OneFile") : std::to_string(info.param) + "Files";
});

// End requests after the first never cut the rescue short: SIGTERM and SIGHUP at once (what a
// session manager sends), and more of them while a slow rescue is writing.
TEST_F(KeRescue, LaterEndSignalsDoNotStopTheRescue) {
    struct TCase {
        const char* Name;
        int First;
        bool WaitForFirstSave;  // the next signals come while the texts are being written
        std::vector<int> Then;
        std::size_t FileSize;
    };
    const TCase cases[] = {
        {"SIGTERM then SIGHUP", SIGTERM, false, {SIGHUP}, 0},
        {"hang-up during a slow rescue", SIGHUP, true, {SIGHUP, SIGTERM, SIGINT}, 4 << 20},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        std::vector<std::string> names = Files(20, c.FileSize);
        std::vector<std::string> argv = {KE_PROGRAM};
        argv.insert(argv.end(), names.begin(), names.end());
        e2e::PtySession ke(Options(argv));
        ASSERT_TRUE(ke.WaitForRowText(0, "Hilfe", 10s));
        ModifyEach(ke, 20);
        ke.Signal(c.First);
        if (c.WaitForFirstSave) {
            ASSERT_TRUE(WaitForFile(Dir / (names.back() + ".save"), 10s));
        }
        for (int sig : c.Then)
            ke.Signal(sig);
        e2e::ExitStatus status = ke.WaitExit(30s);
        ASSERT_TRUE(status.Exited) << "signal " << status.Signal;
        if (c.WaitForFirstSave) {
            EXPECT_EQ(status.Code, 128 + c.First);
        } else {
            // Sent at once, both can be pending before ke runs; the kernel then delivers the
            // lower number first, so the hang-up may be the one that counts.
            EXPECT_TRUE(status.Code == 128 + c.First || status.Code == 128 + c.Then.front())
                << status.Code;
        }
        ExpectAllRescued(names);
    }
}

// A terminal that takes no more output (a frozen remote session) keeps neither the rescue nor
// the end from happening.
TEST_F(KeRescue, ATerminalThatStopsReadingDoesNotHoldTheRescue) {
    std::vector<std::string> names = Files(1);
    e2e::PtySession ke(Options({KE_PROGRAM, names[0]}));
    ASSERT_TRUE(ke.WaitForRowText(0, "Hilfe", 5s));
    ModifyEach(ke, 1);
    ke.Freeze();
    // Whole repaints until far more is waiting than a pty holds.
    for (int i = 0; i < 200; ++i) {
        ke.Resize(i % 2 ? 25 : 50, i % 2 ? 80 : 132);
        std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(100ms);
    ke.Signal(SIGTERM);
    e2e::ExitStatus status = ke.WaitExit(10s);
    ASSERT_TRUE(status.Exited) << "timed out " << status.TimedOut;
    EXPECT_EQ(status.Code, 143);
    ExpectAllRescued(names);
}

// Every signal whose default ends the process ends ke the way SIGTERM does: texts kept, the
// terminal given back, 128 plus the signal as exit code.
TEST_F(KeRescue, EverySignalThatEndsRescuesFirst) {
    for (int sig :
         {SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        std::vector<std::string> names = Files(1);
        e2e::PtySession ke(Options({KE_PROGRAM, names[0]}));
        ASSERT_TRUE(ke.WaitForRowText(0, "Hilfe", 5s));
        ModifyEach(ke, 1);
        ke.Mark();
        ke.Signal(sig);
        e2e::ExitStatus status = ke.WaitExit(10s);
        ASSERT_TRUE(status.Exited) << "signal " << status.Signal;
        EXPECT_EQ(status.Code, 128 + sig);
        ExpectAllRescued(names);
        EXPECT_NE(ke.OutputSinceMark().find("\x1b[?1049l"), std::string::npos);
        EXPECT_NE(ke.TerminalModes().c_lflag & ICANON, 0u) << "the terminal is given back";
    }
}

// A crash keeps what it can from the signal handler: every modified text in a new file (the
// next free name where NAME.save exists, KE-unbenannt-1.save for an untitled one), the terminal
// given back, standard error naming each file, and the end the signal brings.
TEST_F(KeRescue, ACrashKeepsTheTextsAndEndsWithItsSignal) {
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        std::vector<std::string> names = Files(2, 200);
        std::ofstream(Dir / "f2.txt.save") << "earlier rescue\n";
        // Older than its file, or it would be offered back at the start.
        fs::last_write_time(Dir / "f2.txt.save", fs::last_write_time(Dir / "f2.txt") - 1h);
        std::vector<std::string> argv = {KE_PROGRAM};
        argv.insert(argv.end(), names.begin(), names.end());
        e2e::PtySession ke(Options(argv));
        ASSERT_TRUE(ke.WaitForRowText(0, "Hilfe", 5s));
        ModifyEach(ke, 2);
        // Typed in the middle too, so the text's storage has its gap inside the text.
        ke.Press(e2e::Key::Down);
        ke.Press(e2e::Key::Right);
        ke.Type("yz");
        ASSERT_TRUE(ke.WaitQuiet(200ms, 10s));
        ke.PressAlt('d');
        ASSERT_TRUE(ke.WaitForText("Neue Datei", 10s)) << ke.Screen().Dump();
        ke.Type("n");
        ke.Type("neu\r");
        ASSERT_TRUE(ke.WaitQuiet(200ms, 10s));
        ke.Mark();
        ke.Signal(sig);
        e2e::ExitStatus status = ke.WaitExit(10s);
        ASSERT_FALSE(status.Exited) << "exit code " << status.Code;
        EXPECT_EQ(status.Signal, sig);
        // The window in front is the first file's: its second line, after "x" and two more.
        const std::string first = Read(Dir / "f1.txt");
        const std::size_t gap = first.find('\n') + 3;
        EXPECT_EQ(Read(Dir / "f1.txt.save"), "x" + first.substr(0, gap) + "yz" + first.substr(gap));
        EXPECT_EQ(Read(Dir / "f2.txt.save"), "earlier rescue\n");
        EXPECT_EQ(Read(Dir / "f2.txt.save.1"), "x" + Read(Dir / "f2.txt"));
        EXPECT_EQ(Read(Dir / "KE-unbenannt-1.save"), "neu\n");
        const std::string dir = Dir.string() + "/";
        EXPECT_EQ(ke.Stderr(), "ke: " + dir + "f1.txt gerettet in " + dir + "f1.txt.save\n" +
                                   "ke: " + dir + "f2.txt gerettet in " + dir + "f2.txt.save.1\n" +
                                   "ke: Unbenannter Text gerettet in " + dir +
                                   "KE-unbenannt-1.save\n");
        EXPECT_NE(ke.OutputSinceMark().find("\x1b[?1049l"), std::string::npos);
        EXPECT_NE(ke.TerminalModes().c_lflag & ICANON, 0u) << "the terminal is given back";
    }
}

// While Datei -> DOS-Shell hands the terminal to a program, runs it and takes the terminal
// back, Ctrl-\ and Ctrl-C reach only that program: a stream of them all the way through ends
// the program (or, once it has started, is ignored by it), never ke, which comes back with its
// text.
TEST_F(KeRescue, TheTerminalsSignalKeysDuringTheShellReachOnlyTheShell) {
    std::vector<std::string> names = Files(1);
    struct TCase {
        const char* Name;
        const char* Script;
        const char* Keys;
        bool RunsThrough;
    };
    const TCase cases[] = {
        {"ended by Ctrl-\\", "#!/bin/sh\nsleep 0.3\n", "\x1c", false},
        {"ended by Ctrl-C", "#!/bin/sh\nsleep 0.3\n", "\x03\x1c", false},
        {"ignoring them", "#!/bin/sh\ntrap '' INT QUIT\n: > started\nsleep 0.3\n: > done\n",
         "\x1c\x03", true},
    };
    for (const TCase& c : cases) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(c.Name) + ", round " + std::to_string(round));
            const fs::path shell = Dir / "shell.sh";
            std::ofstream(shell) << c.Script;
            fs::permissions(shell, fs::perms::owner_all);
            fs::remove(Dir / "started");
            fs::remove(Dir / "done");
            e2e::LaunchOptions options = Options({KE_PROGRAM, names[0]});
            options.SetEnv["SHELL"] = shell.string();
            e2e::PtySession ke(options);
            ASSERT_TRUE(ke.WaitForRowText(0, "Hilfe", 5s));
            ModifyEach(ke, 1);
            ke.PressAlt('d');
            ASSERT_TRUE(ke.WaitForText("DOS-Shell", 5s));
            ke.Type("d");
            if (c.RunsThrough) {
                ASSERT_TRUE(WaitForFile(Dir / "started", 5s));
            }
            // From before the hand-over until well after the way back.
            for (auto end = std::chrono::steady_clock::now() + 1s;
                 std::chrono::steady_clock::now() < end;) {
                for (int i = 0; i < 8; ++i)
                    ke.Send(c.Keys);
                ke.Pump(0ms);
            }
            ASSERT_TRUE(ke.WaitForRowText(0, "Hilfe", 5s)) << ke.Screen().Dump();
            EXPECT_EQ(fs::exists(Dir / "done"), c.RunsThrough) << "the program ran to its end";
            ke.Signal(SIGTERM);
            ASSERT_EQ(ke.WaitExit(10s).Code, 143);
            ExpectAllRescued(names);
            fs::remove(Dir / (names[0] + ".save"));
        }
    }
}

// What a rescue kept is offered back: the start names the untitled texts' rescues, and opening
// a file whose rescue is newer asks; loading it gives a modified text and leaves the file.
TEST_F(KeRescue, RescuesAreOfferedBack) {
    std::vector<std::string> names = Files(1);
    fs::last_write_time(Dir / names[0], fs::file_time_type::clock::now() - 1h);
    std::ofstream(Dir / (names[0] + ".save")) << "gerettet\n";
    std::ofstream(Dir / "KE-unbenannt-1.save") << "ohne Titel\n";
    e2e::PtySession ke(Options({KE_PROGRAM, names[0]}));
    ASSERT_TRUE(ke.WaitForText("gerettete Fassung, die", 5s)) << ke.Screen().Dump();
    ke.Type("l");
    ASSERT_TRUE(ke.WaitForText("Gerettete Texte ohne Titel", 5s)) << ke.Screen().Dump();
    EXPECT_TRUE(ke.WaitForText("/KE-unbenannt-1.save", 5s));
    ke.Press(e2e::Key::Enter);
    ASSERT_TRUE(ke.WaitForText("gerettet", 5s));
    ke.PressAlt('x');
    ASSERT_TRUE(ke.WaitForText("Speichern?", 5s)) << "the loaded rescue is modified";
    ke.Type("n");
    EXPECT_EQ(ke.WaitExit(5s).Code, 0);
    EXPECT_EQ(Read(Dir / names[0]), "Zeile 1\n");
}

// Copying a block that does not fit twice into memory is a message, never an abort: with the
// terminal's clipboard and without, the text stays and ke goes on.
TEST_F(KeRescue, ACopyWithoutMemoryIsAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    {
        std::ofstream big(Dir / "big.txt", std::ios::binary);
        const std::string line = std::string(69, 'a') + "\n";
        for (int i = 0; i < 50 * 1024 * 1024 / 70; ++i)
            big << line;
    }
    for (const char* clipboard : {"ja", "aus"}) {
        SCOPED_TRACE(clipboard);
        e2e::LaunchOptions options = Options(
            {"bash", "-c", "ulimit -v 100000; exec " + std::string(KE_PROGRAM) + " big.txt"});
        options.SetEnv["KE_CLIPBOARD"] = clipboard;
        e2e::PtySession ke(options);
        ASSERT_TRUE(ke.WaitForRowText(0, "Hilfe", 10s));
        ASSERT_TRUE(ke.WaitQuiet(300ms, 20s));
        ke.Type("x");
        ke.Press(e2e::Key::PageDown, e2e::Ctrl | e2e::Shift);
        ke.Press(e2e::Key::Insert, e2e::Ctrl);
        // Each message is gone before the next key, so that the next one found is new.
        const auto messageGone = [](const e2e::TerminalScreen& screen) {
            return screen.Dump().find("Arbeitsspeicher") == std::string::npos;
        };
        ASSERT_TRUE(ke.WaitForText("Arbeitsspeicher", 20s)) << ke.Screen().Dump();
        ke.Press(e2e::Key::Enter);
        ASSERT_TRUE(ke.WaitFor(messageGone, 10s));
        ke.Press(e2e::Key::Delete, e2e::Shift);
        ASSERT_TRUE(ke.WaitForText("Arbeitsspeicher", 20s)) << "cut, too\n" << ke.Screen().Dump();
        ke.Press(e2e::Key::Enter);
        ASSERT_TRUE(ke.WaitFor(messageGone, 10s));
        ASSERT_TRUE(ke.WaitQuiet(300ms, 10s));
        ASSERT_TRUE(ke.Running());
        ke.Signal(SIGTERM);
        ASSERT_EQ(ke.WaitExit(30s).Code, 143);
        EXPECT_TRUE(Read(Dir / "big.txt.save") == "x" + Read(Dir / "big.txt"))
            << "the text as it was";
        fs::remove(Dir / "big.txt.save");
    }
}

// A file-size limit is a failed save: the German message, the text still there and modified,
// the file as it was, no temporary file; the program goes on.
TEST_F(KeRescue, AFileSizeLimitIsAFailedSave) {
    std::vector<std::string> names = Files(1, 20000);
    const std::string original = Read(Dir / names[0]);
    e2e::PtySession ke(
        Options({"bash", "-c", "ulimit -f 8; exec " + std::string(KE_PROGRAM) + " " + names[0]}));
    ASSERT_TRUE(ke.WaitForRowText(0, "Hilfe", 5s));
    ModifyEach(ke, 1);
    ke.Press(e2e::Key::F2);
    ASSERT_TRUE(ke.WaitForText("Fehler beim Schreiben von", 5s));
    ke.Press(e2e::Key::Enter);
    ke.PressAlt('x');
    ASSERT_TRUE(ke.WaitForText("Speichern?", 3s)) << "the text is still modified";
    EXPECT_TRUE(ke.Running());
    EXPECT_EQ(Read(Dir / names[0]), original);
    for (const auto& entry : fs::directory_iterator(Dir))
        EXPECT_EQ(entry.path().filename(), names[0]) << "nothing else written";
}

// A file name with escape sequences, a line break, C1 or bidi controls reaches the report as
// visible text: it neither acts on the terminal, forges a report line nor turns the line around.
TEST_F(KeRescue, TheReportShowsControlCharactersOfNames) {
    struct TCase {
        std::string Name;
        std::string Shown;  // after the directory
    };
    const TCase cases[] = {
        {"a\x1b]0;Titel\x07\x1b[2J\nke: b.txt gerettet in b.save",
         "a\\x1B]0;Titel\\x07\\x1B[2J\\x0Ake: b.txt gerettet in b.save"},
        {"bidi\u202Etxt.exe", "bidi\\xE2\\x80\\xAEtxt.exe"},
        {"c1\u009B2J\u0085.txt", "c1\\xC2\\x9B2J\\xC2\\x85.txt"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        std::ofstream(Dir / c.Name) << "alt\n";
        e2e::PtySession ke(Options({KE_PROGRAM, c.Name}));
        ASSERT_TRUE(ke.WaitForRowText(0, "Hilfe", 5s));
        ModifyEach(ke, 1);
        ke.Signal(SIGTERM);
        ASSERT_EQ(ke.WaitExit(10s).Code, 143);
        EXPECT_EQ(Read(Dir / (c.Name + ".save")), "xalt\n");
        const std::string shown = (Dir / c.Shown).string();
        EXPECT_EQ(ke.Stderr(), "ke: " + shown + " gerettet in " + shown + ".save\n");
    }
}
