// PtySession: one program run in a pseudo-terminal of a given size, its output fed into a
// TerminalScreen. Every wait is bounded; a wait that times out kills the program, and the
// destructor kills whatever still runs, so no test can hang on a stuck child.
// The session owns the child (its process group), the pty master and the stderr pipe.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness/terminal_screen.h"

namespace e2e {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

struct LaunchOptions {
    std::vector<std::string> Argv;  // Argv[0] is the program; looked up in PATH without a '/'
    int Rows = 25;
    int Cols = 80;
    bool InheritEnvironment = true;
    std::map<std::string, std::string> SetEnv;  // applied after inheriting
    std::vector<std::string> UnsetEnv;
    std::string WorkingDirectory;   // empty: the caller's
    bool StdinFromDevNull = false;  // standard input not a terminal
    bool StdoutToDevNull = false;   // standard output not a terminal
    bool CaptureStderr = false;     // standard error into a pipe, read with Stderr()
    bool IgnoreHangUp = false;      // started with SIGHUP ignored, as nohup does
    // The terminal counts the width of characters with this table instead of its own (see
    // TerminalScreen::CountWidthsAs); null: its own.
    int (*Widths)(char32_t) = nullptr;
    // The terminal draws emoji sequences as one picture (TerminalScreen::JoinEmojiSequences).
    bool JoinEmojiSequences = false;
};

struct ExitStatus {
    bool Exited = false;  // ended by exit(); Code is valid
    int Code = -1;
    int Signal = 0;         // ended by this signal
    bool TimedOut = false;  // did not end in time and was killed
};

class PtySession {
  public:
    // Starts the program; throws std::runtime_error if the pty or the fork fails. A program
    // that cannot be executed ends with code 127 and a message on its standard error.
    explicit PtySession(const LaunchOptions& options);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    const TerminalScreen& Screen() const { return Term; }
    pid_t Pid() const { return Child; }
    bool Running() const { return !Status.has_value(); }

    // Reads what the program wrote, waiting at most `wait` for the first bytes; returns
    // the number of bytes read. Also reaps the child if it has ended.
    size_t Pump(Millis wait = Millis(0));

    // Pumps until `done(screen)` holds (true) or `timeout` passes (false, the child killed).
    bool WaitFor(const std::function<bool(const TerminalScreen&)>& done, Millis timeout);
    bool WaitForText(std::string_view utf8, Millis timeout);
    bool WaitForRowText(int row, std::string_view utf8, Millis timeout);
    // Waits until output has started and nothing arrives for `quiet`, counted from this call
    // at the earliest.
    bool WaitQuiet(Millis quiet, Millis timeout);
    // Waits for the end; on timeout kills the child and reports TimedOut.
    ExitStatus WaitExit(Millis timeout);
    void Kill();
    void Signal(int sig);
    // Closes the master side, as a terminal window being closed does: the program sees a
    // hang-up. Nothing can be sent or read afterwards; WaitExit still works.
    void HangUp();
    // Stops reading the program's output for good, as a frozen remote session does: once the
    // pty's buffer is full, the program's terminal writes cannot proceed. WaitExit still works.
    void Freeze() { Frozen = true; }

    void Send(std::string_view bytes);
    void Press(Key key, unsigned mods = NoMod);
    void PressAlt(char letter);
    void Type(std::string_view utf8);
    // Changes the terminal size as a terminal window would: TIOCSWINSZ, which signals the
    // foreground process group with SIGWINCH.
    void Resize(int rows, int cols);

    uint64_t BytesWritten() const { return TotalBytes; }
    void Mark() {
        MarkBytes = TotalBytes;
        SinceMark.clear();
    }
    uint64_t BytesSinceMark() const { return TotalBytes - MarkBytes; }
    // The bytes themselves, kept up to kKeptSinceMark, to show what an update consists of.
    const std::string& OutputSinceMark() const { return SinceMark; }
    static constexpr size_t kKeptSinceMark = 1 << 20;
    Clock::time_point StartTime() const { return Started; }
    Clock::time_point FirstOutputTime() const { return FirstOutput; }
    Clock::time_point LastOutputTime() const { return LastOutput; }
    // The pty's line discipline settings (shared by both sides), to see whether a program
    // left the terminal in raw mode.
    termios TerminalModes() const;
    // What the program wrote to standard error (with CaptureStderr).
    const std::string& Stderr() const { return StderrText; }

  private:
    void ReadAvailable();
    void ReadStderr();
    void FlushOutbox();
    void WriteAll(std::string_view bytes);
    void Reap(bool block);

    TerminalScreen Term;
    pid_t Child = -1;
    int Master = -1;
    int StderrPipe = -1;
    std::optional<ExitStatus> Status;
    std::string StateFolder;  // XDG_STATE_HOME when the test names none; removed at the end
    uint64_t TotalBytes = 0;
    uint64_t MarkBytes = 0;
    Clock::time_point Started;
    Clock::time_point FirstOutput;
    Clock::time_point LastOutput;
    std::string StderrText;
    std::string SinceMark;
    bool Sending = false;
    bool Frozen = false;
};

}  // namespace e2e
