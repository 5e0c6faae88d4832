// Syntax colours' figures through the end-to-end harness, 80x25, for ke with colours, ke
// without them (-SYNTAX-) and the console editors named on the command line: the time from the
// start to the first screen of a 100 MB and a 1 GB C text and the peak memory then (VmHWM), the
// time from the key for the text's end (ke Ctrl-PgDn, dte Alt-E, vim G, others Ctrl-End) to its
// last line on the screen, 10 000 characters of C typed in one write into a new C file (time until
// the last line is shown, bytes written), and 100 times PgDn through a 5000-line C file (the sum of
// the times from each key to its page, and the bytes written). Medians of three runs (--runs), the
// editors taking turns; the 1 GB text once each; --no-open leaves the big texts out; --ke adds
// another ke (an earlier build, to compare with) with and without colours. Usage:
// syntax_figures [--no-1gb] [--no-open] [--runs N] [--ke NAME=PATH]... [--program NAME=COMMAND]...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/editor_views/measuring.h"
#include "bench/peer_terminal.h"
#include "tests/e2e/harness/pty_session.h"

namespace {

using e2e::Key;
using e2e::Millis;
using e2e::PtySession;

struct Program {
    std::string Name;
    std::vector<std::string> Argv;
    bool Ke = false;
    bool Vim = false;
};

constexpr const char* FirstLine = "/* block 00000000: a comment over";
constexpr const char* LastLine = "/* the end of the text */";

// A C text of about `bytes` bytes: comments across lines, functions with strings, numbers and
// keywords, preprocessor lines; every line different.
std::string MakeC(const std::string& path, std::size_t bytes) {
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) >= bytes)
        return path;
    std::ofstream out(path, std::ios::binary);
    std::size_t written = 0;
    char buffer[512];
    for (unsigned i = 0; written < bytes; ++i) {
        const int n =
            std::snprintf(buffer, sizeof buffer,
                          "/* block %08u: a comment over\n   two lines */\n"
                          "static int f_%08u(int a, const char *s) { return a + 0x1F; } // note\n"
                          "#define M_%08u \"string \\\"x\\\"\" /* c */\n",
                          i, i, i);
        out.write(buffer, n);
        written += static_cast<std::size_t>(n);
    }
    out << LastLine << "\n";
    return path;
}

double Ms(e2e::Clock::time_point from, e2e::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::vector<std::string> ArgvWith(const Program& p, const std::string& file) {
    std::vector<std::string> argv = p.Argv;
    argv.push_back(file);
    return argv;
}

struct OpenSample {
    double FirstScreenMs = -1;
    double EndMs = -1;
    long PeakKb = -1;
};

OpenSample OpenAndGoToEnd(const Program& p, const std::string& file, const std::string& dir) {
    OpenSample s;
    PtySession session(bench::PeerTerminal(ArgvWith(p, file), dir));
    const auto start = e2e::Clock::now();
    if (!session.WaitForText(FirstLine, Millis(300000)))
        return s;
    s.FirstScreenMs = Ms(start, session.LastOutputTime());
    session.WaitQuiet(Millis(500), Millis(300000));
    s.PeakKb = measuring::StatusKb(std::to_string(session.Pid()), "VmHWM:");
    const auto pressed = e2e::Clock::now();
    if (p.Ke)
        session.Press(Key::PageDown, e2e::Ctrl);
    else if (p.Vim)
        session.Send("G");
    else if (p.Name == "dte")
        session.PressAlt('e');
    else
        session.Press(Key::End, e2e::Ctrl);
    if (session.WaitForText(LastLine, Millis(300000)))
        s.EndMs = Ms(pressed, session.LastOutputTime());
    session.Kill();
    return s;
}

// 196 lines of C, 10 000 characters with their Enter keys; no line starts with a blank and
// each ends a statement, so no editor indents them.
std::string BurstText() {
    std::string text;
    constexpr int lines = 196;
    for (int i = 1; i <= lines; ++i) {
        const std::size_t left = 10'000 - text.size();
        const std::size_t width = left / static_cast<std::size_t>(lines - i + 1) - 1;
        char head[64];
        std::snprintf(head, sizeof head, "int v%03d = 0x%02X + \"s\"; // ", i, i);
        std::string line = head;
        for (int w = 0; line.size() < width; ++w)
            line += std::string(1, static_cast<char>('a' + (i + w) % 26)) + "wort ";
        line.resize(width);
        text += line + "\r";
    }
    return text;
}

struct StreamSample {
    double Ms = -1;
    double Bytes = -1;
};

StreamSample Burst(const Program& p, const std::string& text, const std::string& dir) {
    StreamSample s;
    const std::string path = dir + "/burst-" + p.Name + ".c";
    std::filesystem::remove(path);
    PtySession session(bench::PeerTerminal(ArgvWith(p, path), dir));
    if (!session.WaitQuiet(Millis(300), Millis(10000)))
        return s;
    if (p.Vim) {
        session.Send("i");
        session.WaitQuiet(Millis(100), Millis(5000));
    }
    std::string lastLine = text.substr(0, text.size() - 1);
    lastLine = lastLine.substr(lastLine.rfind('\r') + 1);
    session.Mark();
    const auto start = e2e::Clock::now();
    session.Send(text);
    if (session.WaitForText(lastLine.substr(0, 40), Millis(60000))) {
        // What follows at once belongs to the burst; ke's clock, which shows the next second
        // on its own, does not: the quiet looked for is short.
        session.WaitQuiet(Millis(50), Millis(10000));
        s.Ms = Ms(start, session.LastOutputTime());
        s.Bytes = static_cast<double>(session.BytesSinceMark());
    }
    session.Kill();
    return s;
}

StreamSample PageDown(const Program& p, const std::string& file, const std::string& dir) {
    StreamSample s;
    PtySession session(bench::PeerTerminal(ArgvWith(p, file), dir));
    if (!session.WaitForText(FirstLine, Millis(10000)) ||
        !session.WaitQuiet(Millis(300), Millis(10000)))
        return s;
    session.Mark();
    double total = 0;
    for (int i = 0; i < 100; ++i) {
        const std::vector<std::string> before = session.Screen().AllRows();
        const auto pressed = e2e::Clock::now();
        session.Press(Key::PageDown);
        if (!session.WaitFor([&](const e2e::TerminalScreen& t) { return t.AllRows() != before; },
                             Millis(10000)))
            return s;
        session.WaitQuiet(Millis(30), Millis(10000));
        total += Ms(pressed, session.LastOutputTime());
    }
    s.Ms = total;
    s.Bytes = static_cast<double>(session.BytesSinceMark());
    session.Kill();
    return s;
}

template <typename T, typename F>
double MedianOf(const std::vector<T>& samples, F field) {
    std::vector<double> v;
    for (const T& s : samples) {
        if (field(s) >= 0)
            v.push_back(field(s));
    }
    return measuring::Median(v);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Program> programs = {{"ke", {KE_PROGRAM}, true, false},
                                     {"ke-plain", {KE_PROGRAM, "-SYNTAX-"}, true, false}};
    bool big = true;
    bool opening = true;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-1gb") {
            big = false;
        } else if (a == "--no-open") {
            opening = false;
            big = false;
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--ke" && i + 1 < argc) {
            const std::string nameAndPath = argv[++i];
            const auto eq = nameAndPath.find('=');
            const std::string name = nameAndPath.substr(0, eq);
            const std::string path = nameAndPath.substr(eq + 1);
            programs.push_back({name, {path}, true, false});
            programs.push_back({name + "-plain", {path, "-SYNTAX-"}, true, false});
        } else if (a == "--program" && i + 1 < argc) {
            const std::string nameAndCommand = argv[++i];
            const auto eq = nameAndCommand.find('=');
            Program p{nameAndCommand.substr(0, eq), {}, false, false};
            p.Vim = p.Name == "vim";
            std::istringstream words(nameAndCommand.substr(eq + 1));
            for (std::string w; words >> w;)
                p.Argv.push_back(w);
            programs.push_back(p);
        } else {
            std::fprintf(stderr,
                         "usage: syntax_figures [--no-1gb] [--no-open] [--runs N] [--ke "
                         "NAME=PATH]... [--program NAME=CMD]...\n");
            return 2;
        }
    }
    // Not "-syntax-": a ke from before options were whole arguments took that for the option.
    const std::string dir = (std::filesystem::temp_directory_path() / "ke-syntaxfigures").string();
    std::filesystem::create_directories(dir);
    const std::string file100 = MakeC(dir + "/text-100mb.c", 100u << 20);
    const std::string pages = MakeC(dir + "/pages.c", 5000 * 40);
    const std::string text = BurstText();

    std::vector<std::vector<OpenSample>> open(programs.size());
    std::vector<std::vector<StreamSample>> burst(programs.size()), paging(programs.size());
    for (int r = 0; r < runs; ++r) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            if (opening)
                open[i].push_back(OpenAndGoToEnd(programs[i], file100, dir));
            burst[i].push_back(Burst(programs[i], text, dir));
            paging[i].push_back(PageDown(programs[i], pages, dir));
        }
    }
    std::printf("80x25, medians of %d runs:\n", runs);
    std::printf("%-13s %12s %12s %10s | %12s %10s | %12s %10s\n", "", "100MB first", "100MB end",
                "peak MB", "burst ms", "bytes", "100 PgDn ms", "bytes");
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::printf("%-13s %12.1f %12.1f %10.1f | %12.1f %10.0f | %12.1f %10.0f\n",
                    programs[i].Name.c_str(),
                    MedianOf(open[i], [](const OpenSample& s) { return s.FirstScreenMs; }),
                    MedianOf(open[i], [](const OpenSample& s) { return s.EndMs; }),
                    MedianOf(open[i], [](const OpenSample& s) { return s.PeakKb / 1024.0; }),
                    MedianOf(burst[i], [](const StreamSample& s) { return s.Ms; }),
                    MedianOf(burst[i], [](const StreamSample& s) { return s.Bytes; }),
                    MedianOf(paging[i], [](const StreamSample& s) { return s.Ms; }),
                    MedianOf(paging[i], [](const StreamSample& s) { return s.Bytes; }));
    }
    if (big) {
        const std::string file1g = MakeC(dir + "/text-1gb.c", 1u << 30);
        std::printf("1 GB C text, once each:\n");
        for (const Program& p : programs) {
            const OpenSample s = OpenAndGoToEnd(p, file1g, dir);
            std::printf("%-13s first screen %10.1f ms, end %10.1f ms, peak %8.1f MB\n",
                        p.Name.c_str(), s.FirstScreenMs, s.EndMs, s.PeakKb / 1024.0);
        }
        std::filesystem::remove(file1g);
    }
    return 0;
}
