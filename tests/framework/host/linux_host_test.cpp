// The Linux host against the real system: a scratch directory for the attribute mapping and
// searches, child processes for RunProgram and Exit.
#include "framework/host/linux_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/host/file_attributes.h"

namespace {

namespace fs = std::filesystem;

// Runs TLinuxHost against real files, programs and terminals. Each fixture test gets its own
// scratch directory and a host built without arguments, creates entries there and compares what
// the host reports about them. Whatever would end the test process or needs a terminal of its own
// runs in a child, which reports back through its exit code. Root is not held back by permission
// bits, so checks that depend on them are left out when the tests run as root.
class LinuxHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "ke-host-XXXXXX").string();
        // mkdtemp writes the final name over the X's in templ itself, so Dir may be set only after
        // it.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        Dir = templ;
    }
    void TearDown() override { fs::remove_all(Dir); }

    // Writing to an existing name truncates that file and keeps its inode; the file identity test
    // depends on this.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(Dir / name, std::ios::binary) << bytes;
    }

    fs::path Dir;
    TLinuxHost Host;
};

TEST_F(LinuxHostTest, MapsPosixEntriesToDosAttributes) {
    Write("plain.txt", "12345");
    Write(".hidden", "");
    Write("locked.txt", "");
    fs::create_directory(Dir / "sub");
    chmod((Dir / "locked.txt").c_str(), 0444);
    // A leading dot reads as hidden. Plain files carry faArchive, directories do not.
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"plain.txt", faArchive},
        {".hidden", faArchive | faHidden},
        {"sub", faDirectory},
    };
    for (auto [name, attr] : cases) {
        auto found = Host.FindEntries((Dir / name).string(), faAnyFile);
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_EQ(found[0].Name, name);
        EXPECT_EQ(found[0].Attr, attr) << name;
    }
    EXPECT_EQ(Host.FindEntries((Dir / "plain.txt").string(), faAnyFile)[0].Size, 5);
    auto locked = Host.FindEntries((Dir / "locked.txt").string(), faAnyFile);
    ASSERT_EQ(locked.size(), 1u);
    // Read-only here means that this process may not write the file, not just that the mode is
    // 0444. The skip stands after the checks that hold for root as well.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file, so nothing reads as read-only";
    EXPECT_EQ(locked[0].Attr, faArchive | faReadOnly);
}

TEST_F(LinuxHostTest, PatternsIgnoreCaseAndMasksSelect) {
    Write("A.TXT", "");
    Write("b.txt", "");
    Write(".c.txt", "");
    Write("d.doc", "");
    fs::create_directory(Dir / "e.txt");
    auto names = [&](const char* pattern, std::uint8_t mask) {
        std::vector<std::string> out;
        for (const auto& e : Host.FindEntries((Dir / pattern).string(), mask))
            out.push_back(e.Name);
        // Directory order is not defined on Linux, so the names are sorted by byte value: "."
        // before upper case before lower case, as in the expected lists.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names("*.txt", 39), (std::vector<std::string>{".c.txt", "A.TXT", "b.txt"}));
    EXPECT_EQ(names("*.TXT", 0), (std::vector<std::string>{"A.TXT", "b.txt"}));
    // 55 is 39 plus 16, the bit that admits the directory e.txt; mask 0 above leaves out the
    // hidden file as well.
    EXPECT_EQ(names("*.txt", 55), (std::vector<std::string>{".c.txt", "A.TXT", "b.txt", "e.txt"}));
    // A plain name is looked up exactly: Linux names distinguish case.
    EXPECT_TRUE(names("a.txt", 63).empty());
    EXPECT_TRUE(Host.FindEntries(Dir.string() + "/", 63).empty());
    // A missing directory gives an empty result, just like a pattern without a match.
    EXPECT_TRUE(Host.FindEntries((Dir / "nothere" / "*").string(), 63).empty());
}

TEST_F(LinuxHostTest, FullPathIsLexical) {
    std::string cwd = Host.CurrentDirectory();
    // The path is worked out as text: b falls to the "..", whether or not such directories exist.
    EXPECT_EQ(Host.FullPath("/a/./b/../c"), "/a/c");
    EXPECT_EQ(Host.FullPath("/a/b/"), "/a/b/");
    EXPECT_EQ(Host.FullPath("/../.."), "/");
    // At the root the separator is already there; adding another would expect "//x".
    EXPECT_EQ(Host.FullPath("x"), cwd == "/" ? "/x" : cwd + "/x");
}

TEST_F(LinuxHostTest, ProgramIsTheRunningExecutable) {
    // Compares the files rather than their spelling, since /proc/self/exe is a link to the
    // executable.
    EXPECT_TRUE(fs::equivalent(Host.ParamStr(0), "/proc/self/exe"));
    EXPECT_EQ(Host.ParamCount(), 0);
    EXPECT_EQ(Host.ParamStr(1), "");
    const char* argv[] = {"ke", "-mono", "brief.txt"};
    // The program name is not counted: three entries give ParamCount 2, and the last is
    // ParamStr(2). An index past the end gave "" above.
    TLinuxHost withArgs(3, argv);
    EXPECT_EQ(withArgs.ParamCount(), 2);
    EXPECT_EQ(withArgs.ParamStr(2), "brief.txt");
}

TEST_F(LinuxHostTest, RunsProgramsWithoutAShell) {
    EXPECT_EQ(Host.RunProgram("/bin/true").ExitCode, 0);
    TRunResult failing = Host.RunProgram("/bin/false");
    // Started separates a program that ran and failed from one that could not be run.
    EXPECT_TRUE(failing.Started);
    EXPECT_EQ(failing.ExitCode, 1);
    // A command line is a file name here, not something a shell would split.
    EXPECT_FALSE(Host.RunProgram("/bin/true; touch " + (Dir / "x").string()).Started);
    // A shell would have run the touch after the semicolon and created x.
    EXPECT_FALSE(fs::exists(Dir / "x"));
    EXPECT_FALSE(Host.RunProgram("").Started);
}

TEST_F(LinuxHostTest, MemoryFiguresAreCappedAndPositive) {
    TMemoryFigures figures = Host.FreeMemory();
    EXPECT_GT(figures.TotalFree, 0);
    EXPECT_GT(figures.LargestBlock, 0);
    // The figures differ between machines, so only their sign and their relation can be checked.
    EXPECT_LE(figures.LargestBlock, figures.TotalFree);
}

TEST_F(LinuxHostTest, OutsideATerminalTheConsoleHasDefaults) {
    if (isatty(STDIN_FILENO) || isatty(STDOUT_FILENO))
        GTEST_SKIP() << "runs on a terminal";
    EXPECT_EQ(Host.CursorColumn(), 1);
}

// Runs CursorColumn in a child on a pseudo-terminal whose other end answers the position query
// with reply (or stays silent); the child's exit code is the column it read, or 200 when the
// bytes after the answer (typed ahead) are not what it reads next.
int ColumnReadThroughPty(const std::string& reply, const std::string& typedAhead = "") {
    int master = -1;
    // The child gets the pseudo-terminal as standard input and output; the parent plays the
    // terminal through master.
    pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        TLinuxHost host;
        int column = host.CursorColumn();
        if (!typedAhead.empty()) {
            termios raw{};
            tcgetattr(STDIN_FILENO, &raw);
            // In the usual line mode, read would hold the keys back until a newline came, and none
            // is sent.
            cfmakeraw(&raw);
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
            std::string rest;
            char byte = 0;
            pollfd input{STDIN_FILENO, POLLIN, 0};
            // The one-second limit turns lost keys into a short rest, and so into exit code 200,
            // instead of a hang.
            while (rest.size() < typedAhead.size() && poll(&input, 1, 1000) == 1 &&
                   read(STDIN_FILENO, &byte, 1) == 1) {
                rest.push_back(byte);
            }
            if (rest != typedAhead)
                _exit(200);
        }
        // An exit code holds only eight bits and 200 is taken, so the replies must use small
        // columns such as 17.
        _exit(column);
    }
    if (child < 0)
        return -1;
    std::string seen;
    char buffer[64];
    // The query may arrive in pieces or after other output, so the bytes are gathered until it is
    // complete. The loop also ends when the child's side closes.
    while (seen.find("\x1b[6n") == std::string::npos) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    if (!reply.empty())
        (void)!write(master, reply.data(), reply.size());
    int status = 0;
    // The child is awaited before master is closed, because closing it would hang up the child's
    // terminal.
    waitpid(child, &status, 0);
    close(master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LinuxHostConsole, CursorColumnAsksTheTerminal) {
    EXPECT_EQ(ColumnReadThroughPty("\x1b[5;17R"), 17);
    // Bytes ahead of the answer are passed over, and the second number is the column.
    EXPECT_EQ(ColumnReadThroughPty("xy\x1b[12;1R"), 1);
    EXPECT_EQ(ColumnReadThroughPty(""), 1);  // no answer: the first column after a short wait
    // Keys typed right after the answer stay for the program.
    EXPECT_EQ(ColumnReadThroughPty("\x1b[5;17Rab", "ab"), 17);
    // The key typed ahead starts with the same two bytes as the answer, so reading must stop
    // exactly at the R.
    EXPECT_EQ(ColumnReadThroughPty("\x1b[1;1R\x1b[A", "\x1b[A"), 1);
}

TEST(LinuxHostDeathTest, ExitRunsCleanupsAndEndsWithTheCode) {
    // The clean-up writes to stderr because that is the stream EXPECT_EXIT matches, which proves
    // that it ran before the process ended.
    EXPECT_EXIT(
        {
            TLinuxHost host;
            host.AddExitCleanup([] { std::fputs("restored", stderr); });
            host.WriteLine("bye");
            host.Exit(7);
        },
        ::testing::ExitedWithCode(7), "restored");
}

}  // namespace

namespace {

// The identity of a real file moves with every kind of change from outside: the same size
// written again with the modification time put back, a file renamed over it, its removal; a
// file whose directory cannot be entered is Unknown rather than Missing.
TEST_F(LinuxHostTest, FileIdentityTellsEveryChangeFromOutside) {
    Write("brief.txt", "alt\n");
    const std::string path = (Dir / "brief.txt").string();
    const TFileIdentity loaded = Host.FileIdentity(path);
    ASSERT_EQ(loaded.State, TFileIdentity::TState::Present);
    EXPECT_EQ(loaded.Size, 4u);
    EXPECT_EQ(Host.FileIdentity(path), loaded) << "nothing changed";

    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // Again four bytes, so the size cannot give the change away.
    Write("brief.txt", "ALT\n");
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    // Putting the modification time back itself moves the status-change time, which a program
    // cannot set.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const TFileIdentity rewritten = Host.FileIdentity(path);
    EXPECT_EQ(rewritten.Size, loaded.Size);
    EXPECT_EQ(rewritten.ModifiedNanoseconds, loaded.ModifiedNanoseconds);
    EXPECT_NE(rewritten, loaded) << "the status-change time moved";

    Write("other.txt", "ALT\n");
    fs::rename(Dir / "other.txt", path);
    const TFileIdentity renamed = Host.FileIdentity(path);
    // Both files existed side by side before the rename, so their inode numbers must differ.
    EXPECT_NE(renamed.Inode, rewritten.Inode);

    fs::remove(path);
    EXPECT_EQ(Host.FileIdentity(path).State, TFileIdentity::TState::Missing);
    // A missing parent directory counts as Missing too, not as Unknown.
    EXPECT_EQ(Host.FileIdentity((Dir / "gone" / "x").string()).State,
              TFileIdentity::TState::Missing);

    if (geteuid() != 0) {
        fs::create_directory(Dir / "closed");
        Write("closed/x", "x");
        chmod((Dir / "closed").c_str(), 0);
        EXPECT_EQ(Host.FileIdentity((Dir / "closed" / "x").string()).State,
                  TFileIdentity::TState::Unknown);
        // Without its permissions back, the directory could not be emptied by TearDown.
        chmod((Dir / "closed").c_str(), 0700);
    }
}

}  // namespace
