// PtySession on forkpty: the master is non-blocking and read with poll; the child runs in
// its own session (forkpty makes it one), so killing its process group ends any helpers
// it started too.
#include "tests/e2e/harness/pty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

// Starts a program on a pseudo-terminal, feeds its output to an emulated screen and lets a test
// wait for what appears, send input and collect the exit status. No thread runs in the background:
// output is read while a call such as Pump, a wait or a blocked write is under way. Pump polls,
// reads and reaps, and the waits are loops around it. Answers the terminal gives to the program's
// queries go back through its outbox. Status is set once, when the child has been reaped, and from
// then on the child's process id is no longer signalled.
extern char** environ;

namespace e2e {

namespace {

// Longest single poll in the loops that use it, so deadline and child are looked at again this
// often even without output.
constexpr Millis kSlice(5);
// How long the output pauses before the terminal draws what it holds back.
constexpr Millis kSettled(10);

// Later steps win: SetEnv overrides inherited values, and a name also in UnsetEnv ends up absent.
// Entries split at the first "=", so "A=b=c" gives A the value "b=c".
std::vector<std::string> BuildEnvironment(const LaunchOptions& o) {
    std::map<std::string, std::string> env;
    if (o.InheritEnvironment) {
        for (char** e = environ; *e; ++e) {
            std::string_view kv(*e);
            auto eq = kv.find('=');
            if (eq != std::string_view::npos) {
                env[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
            }
        }
    }
    for (const auto& [k, v] : o.SetEnv)
        env[k] = v;
    for (const auto& k : o.UnsetEnv)
        env.erase(k);
    std::vector<std::string> out;
    for (const auto& [k, v] : env)
        out.push_back(k + "=" + v);
    return out;
}

// The read loops depend on this: they end when nothing is left instead of blocking.
void SetNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void ChildExec(const LaunchOptions& o, char* const* argv, char* const* envp,
                            int stderrWrite) {
    // The signal mask and ignored signals survive exec, so without this the program would start
    // with whatever the test runner had set.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGCHLD, SIGWINCH, SIGTSTP, SIGHUP}) {
        signal(s, SIG_DFL);
    }
    // Has to follow the loop above, which sets SIGHUP back to its default.
    if (o.IgnoreHangUp)
        signal(SIGHUP, SIG_IGN);
    // Done first so that the messages below reach the capture pipe. The copy made by dup2 lacks
    // the close-on-exec flag and stays open in the program.
    if (stderrWrite >= 0) {
        dup2(stderrWrite, 2);
        close(stderrWrite);
    }
    if (o.StdinFromDevNull) {
        int fd = open("/dev/null", O_RDONLY);
        if (fd >= 0) {
            dup2(fd, 0);
            close(fd);
        }
    }
    if (o.StdoutToDevNull) {
        int fd = open("/dev/null", O_WRONLY);
        if (fd >= 0) {
            dup2(fd, 1);
            close(fd);
        }
    }
    if (!o.WorkingDirectory.empty() && chdir(o.WorkingDirectory.c_str()) != 0) {
        const char msg[] = "e2e harness: cannot change to the working directory\n";
        (void)!write(2, msg, sizeof msg - 1);
        // _exit skips exit handlers and the stdio buffers copied from the parent, which would
        // otherwise be flushed twice.
        _exit(127);
    }
    execvpe(argv[0], argv, envp);
    const char msg[] = "e2e harness: cannot execute the program\n";
    (void)!write(2, msg, sizeof msg - 1);
    _exit(127);
}

}  // namespace

PtySession::PtySession(const LaunchOptions& options) : Term(options.Rows, options.Cols) {
    if (options.Widths != nullptr)
        Term.CountWidthsAs(options.Widths);
    if (options.JoinEmojiSequences)
        Term.JoinEmojiSequences();
    if (options.Argv.empty()) {
        throw std::invalid_argument("PtySession: empty argv");
    }
    // Everything the child needs is prepared before the fork. A program's lasting state goes
    // into a folder of the session's own unless the test names one: no run finds another's.
    std::vector<std::string> envStrings = BuildEnvironment(options);
    if (!options.SetEnv.contains("XDG_STATE_HOME")) {
        char folder[] = "/tmp/ke-e2e-state-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            throw std::runtime_error("PtySession: no folder for the state");
        StateFolder = folder;
        // The inherited entry goes first, as a name listed twice has no sure meaning. The folder
        // is set even if UnsetEnv names the variable.
        std::erase_if(envStrings,
                      [](const std::string& e) { return e.starts_with("XDG_STATE_HOME="); });
        envStrings.push_back("XDG_STATE_HOME=" + StateFolder);
    }
    // These arrays point into options.Argv and envStrings, so neither may change from here until
    // exec.
    std::vector<char*> argv, envp;
    for (const auto& a : options.Argv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : envStrings)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int errPipe[2] = {-1, -1};
    if (options.CaptureStderr && pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(options.Rows);
    ws.ws_col = static_cast<unsigned short>(options.Cols);
    Started = Clock::now();
    FirstOutput = LastOutput = Started;
    Child = forkpty(&Master, nullptr, nullptr, &ws);
    if (Child < 0) {
        // Saved at once because close may overwrite errno.
        int err = errno;
        if (errPipe[0] >= 0) {
            close(errPipe[0]);
            close(errPipe[1]);
        }
        throw std::runtime_error(std::string("forkpty: ") + std::strerror(err));
    }
    if (Child == 0) {
        if (errPipe[0] >= 0)
            close(errPipe[0]);
        ChildExec(options, argv.data(), envp.data(), errPipe[1]);
    }
    // Keeps programs started later from inheriting the master; an inherited copy would hold the
    // terminal open after HangUp.
    fcntl(Master, F_SETFD, FD_CLOEXEC);
    SetNonBlocking(Master);
    if (errPipe[0] >= 0) {
        // As long as the parent held a write end, the pipe would never report its end.
        close(errPipe[1]);
        StderrPipe = errPipe[0];
        SetNonBlocking(StderrPipe);
    }
}

// The child must be dead before its state folder is removed, or it could still write there. The
// error code keeps remove_all from throwing in a destructor.
PtySession::~PtySession() {
    Kill();
    if (Master >= 0)
        close(Master);
    if (StderrPipe >= 0)
        close(StderrPipe);
    if (!StateFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(StateFolder, ignored);
    }
}

void PtySession::Kill() {
    // A child that already ended keeps its own status and is not marked as timed out.
    Reap(false);
    if (Status) {
        return;
    }
    kill(-Child, SIGKILL);
    // Reaches the child even if it has not yet become the leader of its own group.
    kill(Child, SIGKILL);
    Reap(true);
    if (Status) {
        Status->TimedOut = true;
    }
}

// Goes to the child alone, not to its group. Reaping first avoids signalling an id that is no
// longer the child's.
void PtySession::Signal(int sig) {
    Reap(false);
    if (!Status)
        kill(Child, sig);
}

void PtySession::HangUp() {
    Pump(Millis(0));
    if (Master >= 0)
        close(Master);
    // poll skips negative descriptors and FlushOutbox checks for them, so later calls leave the
    // closed master alone.
    Master = -1;
}

void PtySession::Reap(bool block) {
    if (Status) {
        return;
    }
    int st = 0;
    pid_t r;
    do {
        r = waitpid(Child, &st, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r < 0 && errno == ECHILD) {
        Status = ExitStatus{};  // reaped elsewhere (SIGCHLD ignored): gone, status unknown
        return;
    }
    // Without blocking, waitpid gives 0 while the child runs, and Status stays unset.
    if (r != Child) {
        return;
    }
    ExitStatus s;
    if (WIFEXITED(st)) {
        s.Exited = true;
        s.Code = WEXITSTATUS(st);
    } else if (WIFSIGNALED(st)) {
        s.Signal = WTERMSIG(st);
    }
    Status = s;
}

void PtySession::ReadAvailable() {
    // Output then stays in the pty, so a program that writes a lot will block.
    if (Frozen)
        return;
    char buf[16384];
    for (;;) {
        ssize_t n = read(Master, buf, sizeof buf);
        if (n > 0) {
            auto now = Clock::now();
            if (TotalBytes == 0)
                FirstOutput = now;
            LastOutput = now;
            TotalBytes += static_cast<uint64_t>(n);
            // Caps the kept text, not the screen: with 40 bytes of room and 100 read, 40 are kept
            // and the terminal still gets 100.
            size_t keep = std::min(static_cast<size_t>(n), kKeptSinceMark - SinceMark.size());
            SinceMark.append(buf, keep);
            Term.Feed(std::string_view(buf, static_cast<size_t>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;  // EAGAIN, or EIO once the child's side is closed
    }
    FlushOutbox();
}

void PtySession::ReadStderr() {
    if (StderrPipe < 0)
        return;
    char buf[4096];
    for (;;) {
        ssize_t n = read(StderrPipe, buf, sizeof buf);
        if (n > 0) {
            StderrText.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
}

// Waits at most the given time, less if output arrives, and returns the number of terminal bytes
// read, without those from stderr.
size_t PtySession::Pump(Millis wait) {
    uint64_t before = TotalBytes;
    pollfd fds[2] = {{Master, POLLIN, 0}, {StderrPipe, POLLIN, 0}};
    int n = poll(fds, StderrPipe >= 0 ? 2 : 1, static_cast<int>(wait.count()));
    if (n > 0) {
        ReadAvailable();
        ReadStderr();
        // A hung-up pty polls ready at once; do not spin while the child lingers.
        if (TotalBytes == before && (fds[0].revents & POLLHUP)) {
            std::this_thread::sleep_for(wait);
        }
    }
    // Reaped before the last read: what the child wrote is already buffered once its end is seen.
    Reap(false);
    if (Status) {
        // The child is gone: take what is still buffered.
        ReadAvailable();
        ReadStderr();
    }
    // A program's write may reach the pty in pieces: what the terminal holds back to see
    // whether an emoji sequence goes on is drawn once the output has paused.
    if (Status || Clock::now() - LastOutput >= kSettled)
        Term.Settle();
    return static_cast<size_t>(TotalBytes - before);
}

// The screen is checked before the deadline, so even a zero timeout looks once. Running out of
// time kills the program, so a session is over after a failed wait.
bool PtySession::WaitFor(const std::function<bool(const TerminalScreen&)>& done, Millis timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        Pump(Millis(0));
        if (done(Term))
            return true;
        auto now = Clock::now();
        if (now >= deadline)
            break;
        if (Status) {
            // Nothing more can arrive; keep the screen as the program left it.
            return false;
        }
        Pump(std::min(kSlice, std::chrono::duration_cast<Millis>(deadline - now)));
    }
    Kill();
    return false;
}

bool PtySession::WaitForText(std::string_view utf8, Millis timeout) {
    std::string text(utf8);
    return WaitFor(
        [&](const TerminalScreen& s) {
            // Searches row by row, so text that wraps onto the next row is not found.
            for (int r = 0; r < s.Rows(); ++r) {
                if (s.Find(r, text) >= 0)
                    return true;
            }
            return false;
        },
        timeout);
}

bool PtySession::WaitForRowText(int row, std::string_view utf8, Millis timeout) {
    std::string text(utf8);
    return WaitFor([&](const TerminalScreen& s) { return s.Find(row, text) >= 0; }, timeout);
}

// Needs some output first, then silence. With quiet at 50 ms and the last output 30 ms before the
// call, it still waits 50 ms from the call. A program that ended after writing counts as quiet.
bool PtySession::WaitQuiet(Millis quiet, Millis timeout) {
    // Silence is counted from the call at the earliest, so a key sent just before has its
    // answer waited for.
    const auto called = Clock::now();
    const auto deadline = called + timeout;
    for (;;) {
        auto now = Clock::now();
        auto silentSince = std::max(LastOutput, called);
        if (TotalBytes > 0 && now - silentSince >= quiet)
            return true;
        if (now >= deadline)
            break;
        if (Status && TotalBytes == 0)
            return false;
        auto untilQuiet = quiet - (now - silentSince);
        auto wait = std::min({std::chrono::duration_cast<Millis>(untilQuiet),
                              std::chrono::duration_cast<Millis>(deadline - now), Millis(50)});
        // Before any output the remaining quiet time can turn negative, which poll would take as
        // waiting forever; at least 1 ms also prevents spinning.
        Pump(std::max(wait, Millis(1)));
    }
    Kill();
    return false;
}

ExitStatus PtySession::WaitExit(Millis timeout) {
    auto deadline = Clock::now() + timeout;
    while (!Status && Clock::now() < deadline) {
        Pump(kSlice);
        if (!Status)
            std::this_thread::sleep_for(Millis(1));
    }
    // Kill waits for the child, so Status is set when it is dereferenced below.
    if (!Status) {
        Kill();
    }
    ReadAvailable();
    ReadStderr();
    return *Status;
}

void PtySession::Send(std::string_view bytes) {
    // Answers to queries that arrive meanwhile wait (FlushOutbox) so they never split these
    // bytes, and go out right after them.
    Sending = true;
    // Clears the flag even when WriteAll throws; otherwise answers would be held back for good.
    struct Reset {
        bool& Flag;
        ~Reset() { Flag = false; }
    } reset{Sending};
    std::string pending(bytes);
    // Goes round again for answers that came in while the last bytes were being written.
    while (!pending.empty()) {
        WriteAll(pending);
        pending = Term.TakeOutbox();
    }
}

void PtySession::WriteAll(std::string_view bytes) {
    // One limit for the whole text, looked at when the pty takes no more; progress does not extend
    // it.
    auto deadline = Clock::now() + Millis(2000);
    while (!bytes.empty()) {
        ssize_t n = write(Master, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            throw std::runtime_error(std::string("write to pty: ") + std::strerror(errno));
        }
        // The program does not read: drain its output so it can go on, within a bound, and
        // go on writing as soon as it has read.
        if (Clock::now() >= deadline || Status) {
            throw std::runtime_error("write to pty: the program reads no input");
        }
        pollfd ready{Master, POLLIN | POLLOUT, 0};
        poll(&ready, 1, static_cast<int>(kSlice.count()));
        if (ready.revents & POLLIN)
            ReadAvailable();
        Reap(false);
    }
}

void PtySession::FlushOutbox() {
    // While Send is at work the answers stay in the outbox, where its loop picks them up.
    if (Sending || Status || Master < 0) {
        return;
    }
    std::string out = Term.TakeOutbox();
    if (!out.empty()) {
        Send(out);
    }
}

void PtySession::Press(Key key, unsigned mods) {
    // The terminal encodes the key and leaves the bytes in the same outbox as its answers, so both
    // leave in order.
    Term.PressKey(key, mods);
    Send(Term.TakeOutbox());
}

void PtySession::PressAlt(char letter) {
    Term.PressChar(static_cast<unsigned char>(letter), Alt);
    Send(Term.TakeOutbox());
}

void PtySession::Type(std::string_view utf8) {
    Send(utf8);
}

// On Linux, asking the master gives the modes the program has set on its side.
termios PtySession::TerminalModes() const {
    termios t{};
    if (tcgetattr(Master, &t) != 0) {
        throw std::runtime_error(std::string("tcgetattr: ") + std::strerror(errno));
    }
    return t;
}

void PtySession::Resize(int rows, int cols) {
    // Output written for the old size is drawn first. The screen changes before the pty, because
    // the ioctl raises SIGWINCH and the redraw must find the new size.
    Pump(Millis(0));
    Term.Resize(rows, cols);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(Master, TIOCSWINSZ, &ws);
}

}  // namespace e2e
