// Starts a given ke once in a pseudo-terminal as a user's first run does: the menu bar and the
// status line must appear, and Alt-X must end it with code 0. CI runs it on the build that
// scripts/run.sh makes.
//     ke_first_screen <path to ke>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/harness/pty_session.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <path to ke>\n", argv[0]);
        return 2;
    }
    // The program runs in a directory of its own; a relative path is taken from here.
    const std::string program = std::filesystem::absolute(argv[1]).string();
    char dir[] = "/tmp/ke_first_screen_XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        std::perror("ke_first_screen: mkdtemp");
        return 1;
    }
    e2e::LaunchOptions options;
    options.Argv = {program};
    options.WorkingDirectory = dir;
    options.SetEnv = {{"TERM", "xterm-256color"}, {"HOME", dir}, {"LANG", "C.UTF-8"}};
    options.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY"};
    options.CaptureStderr = true;

    int result = 0;
    {
        e2e::PtySession ke(options);
        const e2e::Millis wait(10000);
        bool drawn = ke.WaitFor(
            [](const e2e::TerminalScreen& s) {
                return s.Find(0, "≡KE≡") >= 0 && s.Find(0, "Hilfe") >= 0 &&
                       s.Find(s.Rows() - 1, "F10 Menü") >= 0;
            },
            wait);
        if (!drawn) {
            std::fprintf(stderr, "ke_first_screen: no menu bar and status line:\n%s\n%s",
                         ke.Screen().Dump().c_str(), ke.Stderr().c_str());
            result = 1;
        } else {
            ke.PressAlt('x');
            e2e::ExitStatus status = ke.WaitExit(wait);
            if (!status.Exited || status.Code != 0) {
                std::fprintf(stderr, "ke_first_screen: Alt-X ended ke with %s %d\n",
                             status.Exited ? "code" : "signal",
                             status.Exited ? status.Code : status.Signal);
                result = 1;
            }
        }
    }
    std::filesystem::remove_all(dir);
    if (result == 0)
        std::printf("ke_first_screen: %s showed its menu bar and ended with 0 on Alt-X\n", argv[1]);
    return result;
}
