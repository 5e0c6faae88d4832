// Whole-program figures for the console editors, measured through the end-to-end harness:
// start-up to the first complete screen (median of several runs, every program measured the
// same way in one run) and the bytes the editor writes when only its clock's seconds change.
// The program is also its own floor: with --draw-floor it draws one full screen and waits.
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness/printable.h"
#include "tests/e2e/harness/pty_session.h"

namespace {

using e2e::LaunchOptions;
using e2e::Millis;
using e2e::PtySession;

struct Program {
    std::string Name;
    std::vector<std::string> Argv;
};

struct Settings {
    int Runs = 20;
    int QuietMs = 250;
    int Rows = 25;
    int Cols = 80;
    std::vector<Program> Programs;
    std::optional<Program> ClockOf;
    std::string Self;
};

struct Run {
    double Ms = 0;
    double FirstByteMs = 0;
    uint64_t Bytes = 0;     // written until the screen was complete
    bool Complete = false;  // something on the top row and on one of the two bottom rows
};

int DrawFloor() {
    std::string screen = "\x1b[?1049h\x1b[H\x1b[2J";
    for (int r = 0; r < 25; ++r) {
        screen += "\x1b[" + std::to_string(r + 1) + ";1H\x1b[30;47m";
        screen += std::string(80, static_cast<char>('A' + r % 26));
    }
    screen += "\x1b[0m";
    if (write(1, screen.data(), screen.size()) != static_cast<ssize_t>(screen.size())) {
        return 1;
    }
    pollfd p{0, POLLIN, 0};
    poll(&p, 1, 30000);
    return 0;
}

LaunchOptions Options(const Settings& s, const std::vector<std::string>& argv,
                      const std::string& dir) {
    LaunchOptions o;
    o.Argv = argv;
    o.Rows = s.Rows;
    o.Cols = s.Cols;
    o.WorkingDirectory = dir;
    o.SetEnv = {
        {"TERM", "xterm-256color"}, {"HOME", dir}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    o.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY"};
    return o;
}

bool RowUsed(const e2e::TerminalScreen& t, int row) {
    return t.Row(row).find_first_not_of(' ') != std::string::npos;
}

// The screen as text and looks, without the top row's last nine cells, where ke's clock
// ticks: a tick is not part of drawing the first screen.
std::string Snapshot(const e2e::TerminalScreen& t) {
    std::string out;
    for (int r = 0; r < t.Rows(); ++r) {
        for (int c = 0; c < t.Cols(); ++c) {
            if (r == 0 && c >= t.Cols() - 9)
                continue;
            e2e::Cell cell = t.CellAt(r, c);
            out += cell.Text;
            out += cell.Foreground.ToString();
            out += cell.Background.ToString();
            out += static_cast<char>('0' + cell.Bold + 2 * cell.Reverse);
        }
    }
    return out;
}

// From the fork to the last byte that changed the screen before it stays unchanged for the
// quiet time (which is not counted): the first complete screen as a user sees it, whether a
// program draws it in one burst or finishes it in a later pass.
Run MeasureStartUp(const Settings& s, const Program& p, const std::string& dir) {
    PtySession session(Options(s, p.Argv, dir));
    Run r;
    const auto deadline = e2e::Clock::now() + Millis(10000);
    std::string last = Snapshot(session.Screen());
    std::optional<e2e::Clock::time_point> changed;
    for (;;) {
        auto now = e2e::Clock::now();
        if (changed && now - *changed >= Millis(s.QuietMs))
            break;
        if (now >= deadline || !session.Running())
            return r;
        if (session.Pump(Millis(5)) == 0)
            continue;
        std::string shown = Snapshot(session.Screen());
        if (shown != last) {
            last = std::move(shown);
            changed = session.LastOutputTime();
            r.Bytes = session.BytesWritten();
        }
    }
    auto sinceStart = [&](e2e::Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - session.StartTime()).count();
    };
    r.Ms = sinceStart(*changed);
    r.FirstByteMs = sinceStart(session.FirstOutputTime());
    // Editors keep the last row for messages or the status line; either of the two will do.
    const e2e::TerminalScreen& t = session.Screen();
    r.Complete = RowUsed(t, 0) && (RowUsed(t, s.Rows - 1) || RowUsed(t, s.Rows - 2));
    return r;
}

std::string ClockText(const e2e::TerminalScreen& t) {
    std::string out;
    for (int c = t.Cols() - 9; c < t.Cols(); ++c)
        out += t.CellAt(0, c).Text;
    return out;
}

// Waits for the clock text to change and the output to settle; false on timeout.
bool NextClockUpdate(PtySession& session, const Settings& s) {
    std::string before = ClockText(session.Screen());
    if (!session.WaitFor([&](const e2e::TerminalScreen& t) { return ClockText(t) != before; },
                         Millis(3000))) {
        return false;
    }
    return session.WaitQuiet(Millis(s.QuietMs), Millis(3000));
}

int MeasureClock(const Settings& s, const Program& p, const std::string& dir) {
    PtySession session(Options(s, p.Argv, dir));
    if (!session.WaitQuiet(Millis(300), Millis(10000)) || !NextClockUpdate(session, s)) {
        std::printf("clock update of %s: no clock change seen\n", p.Name.c_str());
        return 1;
    }
    const int updates = 2;
    std::vector<uint64_t> sizes;
    std::string sample;
    for (int i = 0; i < updates; ++i) {
        session.Mark();
        if (!NextClockUpdate(session, s)) {
            std::printf("clock update of %s: the clock stopped\n", p.Name.c_str());
            return 1;
        }
        sizes.push_back(session.BytesSinceMark());
        sample = session.OutputSinceMark();
    }
    uint64_t total = 0;
    for (auto n : sizes)
        total += n;
    std::printf("\nbytes written by %s for one clock update (%d updates: ", p.Name.c_str(),
                updates);
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::printf("%s%llu", i ? ", " : "", static_cast<unsigned long long>(sizes[i]));
    }
    std::printf("): %.1f per update\n  last update: %s\n", static_cast<double>(total) / updates,
                e2e::Printable(sample).c_str());
    return 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<std::string> Split(const std::string& cmd) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < cmd.size()) {
        size_t j = cmd.find(' ', i);
        if (j == std::string::npos)
            j = cmd.size();
        if (j > i)
            out.push_back(cmd.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

std::optional<Program> ParseProgram(const std::string& arg) {
    size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size())
        return std::nullopt;
    return Program{arg.substr(0, eq), Split(arg.substr(eq + 1))};
}

int Usage() {
    std::fputs(
        "usage: startup_bench [--runs N] [--quiet MS] [--program NAME=COMMAND]... "
        "[--clock NAME=COMMAND]\n"
        "       startup_bench --draw-floor\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    s.Self = std::filesystem::canonical("/proc/self/exe").string();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 < argc)
                return std::string(argv[++i]);
            return std::nullopt;
        };
        if (a == "--draw-floor")
            return DrawFloor();
        std::optional<std::string> v = next();
        if (!v)
            return Usage();
        if (a == "--runs") {
            s.Runs = std::max(1, std::atoi(v->c_str()));
        } else if (a == "--quiet") {
            s.QuietMs = std::max(10, std::atoi(v->c_str()));
        } else if (a == "--program" || a == "--clock") {
            auto p = ParseProgram(*v);
            if (!p)
                return Usage();
            if (a == "--program") {
                s.Programs.push_back(*p);
            } else {
                s.ClockOf = *p;
            }
        } else {
            return Usage();
        }
    }
    s.Programs.insert(s.Programs.begin(), Program{"floor", {s.Self, "--draw-floor"}});

    char tmpl[] = "/tmp/startup_bench_XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 1;
    }
    std::string dir = tmpl;

    // Round robin, so drift in the machine's load touches every program alike.
    std::vector<std::vector<Run>> runs(s.Programs.size());
    for (int i = 0; i < s.Runs; ++i) {
        for (size_t p = 0; p < s.Programs.size(); ++p) {
            runs[p].push_back(MeasureStartUp(s, s.Programs[p], dir));
        }
    }
    std::printf(
        "start-up to the first complete screen, %dx%d, TERM=xterm-256color, %d runs "
        "each\n(fork to the last byte that changed the screen before %d ms without a "
        "change;\n the clock cells at the top right left out)\n\n",
        s.Cols, s.Rows, s.Runs, s.QuietMs);
    std::printf("%-8s %10s %8s %8s %12s %8s  %s\n", "program", "median ms", "min ms", "max ms",
                "1st byte ms", "bytes", "complete runs");
    int status = 0;
    for (size_t p = 0; p < s.Programs.size(); ++p) {
        std::vector<double> ms, first;
        uint64_t bytes = 0;
        for (const auto& r : runs[p]) {
            if (r.Complete) {
                ms.push_back(r.Ms);
                first.push_back(r.FirstByteMs);
                bytes = r.Bytes;
            }
        }
        if (ms.empty()) {
            std::printf("%-8s   no complete screen\n", s.Programs[p].Name.c_str());
            status = 1;
            continue;
        }
        std::printf("%-8s %10.2f %8.2f %8.2f %12.2f %8llu  %zu/%d\n", s.Programs[p].Name.c_str(),
                    Median(ms), *std::min_element(ms.begin(), ms.end()),
                    *std::max_element(ms.begin(), ms.end()), Median(first),
                    static_cast<unsigned long long>(bytes), ms.size(), s.Runs);
    }
    if (s.ClockOf) {
        status |= MeasureClock(s, *s.ClockOf, dir);
    }
    std::filesystem::remove_all(dir);
    return status;
}
