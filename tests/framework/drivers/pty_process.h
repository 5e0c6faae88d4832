// TPtyProcess: a program started in a pseudo-terminal of a given size, for the driver tests.
// Owns the master side and the child; the destructor kills a child still running.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>
#include <vector>

class TPtyProcess {
  public:
    // Starts `program args...` with exactly the environment `env`; `stdoutToNull` sends its
    // standard output to /dev/null instead of the terminal.
    TPtyProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                int columns, int rows, bool stdoutToNull = false);
    ~TPtyProcess();
    TPtyProcess(const TPtyProcess&) = delete;
    TPtyProcess& operator=(const TPtyProcess&) = delete;

    // Everything the program writes until it has been quiet for quietMs (at most maxMs).
    std::string ReadUntilQuiet(int quietMs = 150, int maxMs = 5000);
    void Send(std::string_view bytes);
    void Resize(int columns, int rows);
    void Signal(int sig);
    // Signals the terminal's foreground process group, as the terminal does for Ctrl-Z.
    void SignalForeground(int sig);
    // Closes the master side, as a terminal window being closed does.
    void HangUp();
    // The line discipline's modes, shared by both sides of the pty.
    termios Modes() const;
    // Waits for the end and returns the wait status; output written meanwhile goes to `tail`.
    int Wait(std::string* tail = nullptr);

  private:
    pid_t Pid = -1;
    int Master = -1;
};
