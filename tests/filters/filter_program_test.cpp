// The real oem2ansi and ansi2oem: line model edge cases end to end, and the failures that only
// the system can produce: /dev/full, a closed pipe, a directory as input, Ctrl-C, a terminal.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Each test forks a real program with its standard input and output replaced, then checks the
// bytes it wrote, how it ended, or both. RunProgram serves the runs that need just a file as input
// and a pipe as output; tests that need an unusual descriptor or an input that stays open call
// Start and Wait themselves. The parent closes its copies of the child's descriptors right after
// Start, because ReadAll returns only when the last write end of the pipe is gone. Output is read
// before Wait, so a child blocked on a full pipe can't hang the test.
struct Result {
    std::string Output;
    int Status = -1;  // the exit status, or 128 + the signal that ended the program
};

// Death by SIGPIPE, signal 13, gives 141 and death by SIGINT gives 130, so neither can pass for
// the exit statuses EPIPE (32) or 255 expected below.
int StatusOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

std::string ReadAll(int fd) {
    std::string all;
    char buffer[4096];
    ssize_t n;
    // An interrupted read returns -1 with EINTR, appends nothing and is tried again; end of file
    // or another error ends the loop.
    while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        all.append(buffer, std::size_t(std::max<ssize_t>(n, 0)));
    }
    return all;
}

// A file holding `bytes`, already unlinked, positioned at its start.
int InputFile(const std::string& bytes) {
    FILE* f = tmpfile();
    EXPECT_NE(f, nullptr);
    EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    fflush(f);
    // The duplicate keeps the file open past fclose but shares its offset, which stands at the end
    // after writing. Without the lseek the program would see an empty input.
    const int fd = dup(fileno(f));
    fclose(f);
    lseek(fd, 0, SEEK_SET);
    return fd;
}

pid_t Start(const char* program, int input, int output) {
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        // Must follow the dup2 calls, which still need the original descriptors. A child holding
        // its own pipe's write end would never see the end of its input.
        close_range(3, ~0U, 0);  // above all the other end of its own input pipe
        // An ignored signal stays ignored across exec. With the default restored,
        // ClosedPipeEndsWithEpipe passes only if the program itself keeps SIGPIPE from ending it.
        signal(SIGPIPE, SIG_DFL);
        execl(program, program, "ignored-argument", static_cast<char*>(nullptr));
        // Reached only when execl fails; no test expects 127.
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return StatusOf(status);
}

Result RunProgram(const char* program, const std::string& input) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const int in = InputFile(input);
    const pid_t pid = Start(program, in, out[1]);
    close(in);
    close(out[1]);
    Result r;
    r.Output = ReadAll(out[0]);
    close(out[0]);
    r.Status = Wait(pid);
    return r;
}

struct ProgramCase {
    const char* Name;
    const char* Program;
    std::string Input;
    std::string Expected;
};

// The expected output keeps the 255 x and drops the 45 y, so a cut at the wrong place shows. Must
// stay above ProgramCases, whose initialisation reads it.
const std::string Line300 = std::string(255, 'x') + std::string(45, 'y');

// A carriage return ends a line, a lone LF does not: "a\nb\n" is one unfinished line and gains CR
// LF. The explicit length 9 keeps the leading NUL in the control byte case.
const ProgramCase ProgramCases[] = {
    {"Empty", OEM2ANSI_PATH, "", ""},
    {"NoFinalLineEnd", OEM2ANSI_PATH, "ab\r\n\x84", "ab\r\n\xE4\r\n"},
    {"CrAlone", ANSI2OEM_PATH, "a\rb\r", "a\r\nb\r\n"},
    {"LfAlone", ANSI2OEM_PATH, "a\nb\n", "a\nb\n\r\n"},
    {"Line300", OEM2ANSI_PATH, Line300 + "\r\nz\r\n", std::string(255, 'x') + "\r\nz\r\n"},
    {"CtrlZInLine", ANSI2OEM_PATH,
     "ab\x1A"
     "cd\r\n",
     "ab\r\n"},
    {"ControlBytes", OEM2ANSI_PATH, std::string("\0\x01\x09\x0B\x1B\x1F \r\n", 9),
     std::string("\0\x01\x09\x0B\x1B\x1F \r\n", 9)},
    {"OemToAnsi", OEM2ANSI_PATH, "\x27\x22\xFF\x84\xC0\r\n", "\x22\x22\xA0\xE4\x2B\r\n"},
    {"AnsiToOem", ANSI2OEM_PATH, "\x27\x22\xA0\xE4\xC0\r\n", "\x27\x22\xFF\x84\xC0\r\n"},
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << c.Name;
}

class Programs : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(Programs, ConvertStandardInputToStandardOutput) {
    const ProgramCase& c = GetParam();
    const Result r = RunProgram(c.Program, c.Input);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Output, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Filter, Programs, ::testing::ValuesIn(ProgramCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Programs, LargeInputPassesWhole) {
    std::string input;
    // This makes 248890 bytes, more than a pipe's usual 64 KiB, so the program can finish only
    // while ReadAll drains its output.
    for (int i = 0; i < 20000; ++i) {
        input += "Zeile " + std::to_string(i) + "\r\n";
    }
    const Result r = RunProgram(OEM2ANSI_PATH, input);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Output, input);
}

TEST(Programs, FullDiskEndsWith101) {
    const int in = InputFile("ab\r\n");
    // Opening /dev/full succeeds and writing to it fails with ENOSPC. The expected status is 101,
    // not that errno value, unlike the next two tests.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0) << "no /dev/full";
    const pid_t pid = Start(OEM2ANSI_PATH, in, full);
    close(in);
    close(full);
    EXPECT_EQ(Wait(pid), 101);
}

TEST(Programs, ClosedPipeEndsWithEpipe) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    close(out[0]);
    const int in = InputFile("ab\r\n");
    const pid_t pid = Start(ANSI2OEM_PATH, in, out[1]);
    close(in);
    close(out[1]);
    EXPECT_EQ(Wait(pid), EPIPE);
}

TEST(Programs, UnreadableInputGivesTheRuntimeError) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // A directory opens for reading, but read fails with EISDIR. Start leaves standard error
    // alone, so the message must come through standard output.
    const int directory = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    const pid_t pid = Start(OEM2ANSI_PATH, directory, out[1]);
    close(directory);
    close(out[1]);
    EXPECT_EQ(ReadAll(out[0]), "Runtime error 021 at 0001:0000.\r\n");
    close(out[0]);
    EXPECT_EQ(Wait(pid), EISDIR);
}

// True once the program is asleep (waiting for input) with nothing left in its input pipe.
bool WaitsForInput(pid_t pid, int inputWriteEnd) {
    for (int i = 0; i < 1000; ++i) {
        // Stays -1 if ioctl fails, so a failure is not taken for an empty pipe.
        int unread = -1;
        ioctl(inputWriteEnd, FIONREAD, &unread);
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pidField, name, state;
        stat >> pidField >> name >> state;
        // Both conditions count: an empty pipe alone may mean the bytes are still being worked on,
        // and sleep alone may come before the first read. The caller must have written its input
        // already.
        if (unread == 0 && state == "S") {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(Programs, CtrlCWritesTheBufferAndEndsWith255) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = Start(OEM2ANSI_PATH, in[0], out[1]);
    close(in[0]);
    close(out[1]);
    ASSERT_EQ(write(in[1], "ab\r\ncd", 6), 6);
    ASSERT_TRUE(WaitsForInput(pid, in[1]));
    // The input is still open, so only the signal can end the program. The unfinished "cd" comes
    // out without an added CR LF.
    kill(pid, SIGINT);
    EXPECT_EQ(ReadAll(out[0]), "ab\r\ncd");
    EXPECT_EQ(Wait(pid), 255);
    close(in[1]);
    close(out[0]);
}

// A slow producer's bytes come out of the pipe while its input is still open.
TEST(Programs, PipeOutputFollowsItsInput) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = Start(OEM2ANSI_PATH, in[0], out[1]);
    close(in[0]);
    close(out[1]);
    std::string seen;
    for (const std::string piece : {"\x84\r\n", "b"}) {
        ASSERT_EQ(write(in[1], piece.data(), piece.size()), ssize_t(piece.size()));
        // Three bytes are wanted after the first piece and four after "b", which has no line end
        // and must still come out.
        const std::size_t want = seen.size() + (piece == "b" ? 1 : 3);
        pollfd ready{out[0], POLLIN, 0};
        for (int i = 0; i < 100 && seen.size() < want && poll(&ready, 1, 100) >= 0; ++i) {
            char buffer[16];
            const ssize_t n =
                (ready.revents & POLLIN) != 0 ? read(out[0], buffer, sizeof buffer) : 0;
            if (n > 0)
                seen.append(buffer, std::size_t(n));
        }
    }
    EXPECT_EQ(seen, "\xE4\r\nb");
    close(in[1]);
    EXPECT_EQ(ReadAll(out[0]), "\r\n");
    EXPECT_EQ(Wait(pid), 0);
    close(out[0]);
}

TEST(Programs, TerminalGetsEachLineAtOnce) {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        GTEST_SKIP() << "no pseudo-terminal available";
    }
    termios raw{};
    tcgetattr(slave, &raw);
    // Without raw mode the terminal would turn LF into CR LF, and the line would arrive as
    // "\x84\r\r\n".
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    const pid_t pid = Start(ANSI2OEM_PATH, in[0], slave);
    close(in[0]);
    close(slave);
    // The input stays open: the line must arrive before the end of the input.
    ASSERT_EQ(write(in[1], "\xE4\r\n", 3), 3);
    std::string seen;
    pollfd ready{master, POLLIN, 0};
    for (int i = 0; i < 100 && seen.size() < 3 && poll(&ready, 1, 100) >= 0; ++i) {
        char buffer[16];
        const ssize_t n = (ready.revents & POLLIN) != 0 ? read(master, buffer, sizeof buffer) : 0;
        if (n > 0) {
            seen.append(buffer, std::size_t(n));
        }
    }
    EXPECT_EQ(seen, "\x84\r\n");
    close(in[1]);
    EXPECT_EQ(Wait(pid), 0);
    close(master);
}

}  // namespace
