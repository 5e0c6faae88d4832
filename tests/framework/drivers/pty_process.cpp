// TPtyProcess: forkpty, a poll loop on the master side, and waitpid.
#include "tests/framework/drivers/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

// Starts a program on a pseudo-terminal and plays the terminal's side of it: the other methods
// read, write, resize and signal through Master and Pid. Wait and HangUp set Pid and Master to -1
// once they are used up, which tells the destructor what is left to clean up.
TPtyProcess::TPtyProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         int columns, int rows, bool stdoutToNull) {
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // The pointers borrow from argv and env, and execve needs both arrays to end in a null
    // pointer.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Passing the size here means the program finds it on its first query.
    Pid = forkpty(&Master, nullptr, nullptr, &size);
    if (Pid < 0)
        throw std::runtime_error("forkpty failed");
    if (Pid == 0) {
        if (stdoutToNull) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
        }
        // There is no PATH search, so argv[0] must be a path. Execution goes on only on failure,
        // and _exit then skips the exit handlers inherited from the parent.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
}

TPtyProcess::~TPtyProcess() {
    // The guard matters, as kill with -1 would address every process it may signal.
    if (Pid > 0) {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
    if (Master >= 0)
        close(Master);
}

std::string TPtyProcess::ReadUntilQuiet(int quietMs, int maxMs) {
    using Clock = std::chrono::steady_clock;
    auto end = Clock::now() + std::chrono::milliseconds(maxMs);
    std::string out;
    // The limit is checked between polls, so with 20 and 50 a poll begun at 49 ms can last until
    // about 69.
    while (Clock::now() < end) {
        pollfd fd{Master, POLLIN, 0};
        if (poll(&fd, 1, quietMs) <= 0)
            break;
        char bytes[4096];
        ssize_t n = read(Master, bytes, sizeof bytes);
        if (n <= 0)
            break;  // EIO once the child has closed the terminal
        out.append(bytes, static_cast<std::size_t>(n));
    }
    return out;
}

termios TPtyProcess::Modes() const {
    termios modes{};
    tcgetattr(Master, &modes);
    return modes;
}

void TPtyProcess::Send(std::string_view bytes) {
    // A write may take just part of the bytes.
    while (!bytes.empty()) {
        ssize_t n = write(Master, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void TPtyProcess::Resize(int columns, int rows) {
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(Master, TIOCSWINSZ, &size);
}

void TPtyProcess::Signal(int sig) {
    kill(Pid, sig);
}

void TPtyProcess::SignalForeground(int sig) {
    pid_t group = tcgetpgrp(Master);
    // A negative pid addresses the whole process group.
    if (group > 0)
        kill(-group, sig);
}

void TPtyProcess::HangUp() {
    close(Master);
    Master = -1;
}

int TPtyProcess::Wait(std::string* tail) {
    using Clock = std::chrono::steady_clock;
    auto end = Clock::now() + std::chrono::seconds(10);
    int status = -1;
    while (Clock::now() < end) {
        // Draining while waiting keeps the child from blocking on a full terminal buffer.
        std::string out = ReadUntilQuiet(20, 50);
        if (tail)
            *tail += out;
        if (waitpid(Pid, &status, WNOHANG) == Pid) {
            Pid = -1;
            if (tail)
                *tail += ReadUntilQuiet(20, 200);
            // This is the raw wait status: exit code 127 arrives as 0x7F00.
            return status;
        }
        usleep(5000);
    }
    return -1;
}
