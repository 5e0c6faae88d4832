// The terminal every editor of the side-by-side figures runs in: 80x25, xterm-256color, a UTF-8
// locale, a home of its own, and nothing from the caller's terminal or KE settings.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/harness/pty_session.h"

namespace bench {

inline e2e::LaunchOptions PeerTerminal(const std::vector<std::string>& argv,
                                       const std::string& dir) {
    e2e::LaunchOptions o;
    o.Argv = argv;
    o.Rows = 25;
    o.Cols = 80;
    o.WorkingDirectory = dir;
    o.SetEnv = {
        {"TERM", "xterm-256color"}, {"HOME", dir}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    o.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY"};
    return o;
}

}  // namespace bench
