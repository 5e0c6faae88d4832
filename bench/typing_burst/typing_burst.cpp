// A burst of typing, as a paste into a terminal without bracketed paste or a slow link
// catching up delivers it: 10 000 characters in 196 lines sent in one write to each editor,
// 80x25, on a new file. Measured: the time until the last line is on the screen and the bytes
// the editor wrote to the terminal meanwhile (median of the runs), and whether the file it
// saves holds exactly what was sent (nano's with the line end it adds after the empty last
// line, as it always does). The editors take turns, run by run. With --ke-views, ke runs also
// with line numbers (Alt-Z), soft wrap (Shift-F8) and both switched on before the burst.
// Usage: typing_burst [--runs N] [--ke-views] [--program NAME=COMMAND]...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/peer_terminal.h"
#include "tests/e2e/harness/pty_session.h"

namespace {

using e2e::Millis;
using e2e::PtySession;

// How each editor saves its file and ends.
struct Program {
    std::string Name;
    std::vector<std::string> Argv;
    std::string Save;
    std::string Quit;
    bool AddsFinalNewline = false;
    std::string Setup{};  // keys sent before the burst
};

struct Sample {
    double Ms = -1;
    double Bytes = -1;
    bool SavedSame = false;
};

constexpr int Lines = 196;
constexpr std::size_t Characters = 10'000;

// 196 lines ending in Enter, 10 000 characters in all; no line starts with a blank, so an
// editor's automatic indentation changes nothing.
std::string BurstText() {
    std::string text;
    for (int i = 1; i <= Lines; ++i) {
        const std::size_t left = Characters - text.size();
        const std::size_t width = left / static_cast<std::size_t>(Lines - i + 1) - 1;
        char head[32];
        std::snprintf(head, sizeof head, "Zeile %03d:", i);
        std::string line = head;
        for (int w = 0; line.size() < width; ++w)
            line += " " + std::string(1, static_cast<char>('a' + (i + w) % 26)) + "wort";
        line.resize(width);
        if (line.back() == ' ')
            line.back() = '.';
        text += line + "\r";
    }
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Sample Run(const Program& p, const std::string& text, const std::string& dir) {
    Sample sample;
    const std::string path = dir + "/burst-" + p.Name + ".txt";
    std::filesystem::remove(path);
    std::vector<std::string> argv = p.Argv;
    argv.push_back(path);
    PtySession session(bench::PeerTerminal(argv, dir));
    if (!session.WaitQuiet(Millis(300), Millis(10000)))
        return sample;
    if (!p.Setup.empty()) {
        session.Send(p.Setup);
        session.WaitQuiet(Millis(300), Millis(10000));
    }
    std::string lastLine = text.substr(0, text.size() - 1);
    lastLine = lastLine.substr(lastLine.rfind('\r') + 1);
    session.Mark();
    const auto start = e2e::Clock::now();
    session.Send(text);
    if (!session.WaitForText(lastLine, Millis(60000)))
        return sample;
    sample.Ms = std::chrono::duration<double, std::milli>(session.LastOutputTime() - start).count();
    sample.Bytes = static_cast<double>(session.BytesSinceMark());
    session.Send(p.Save);
    session.WaitQuiet(Millis(300), Millis(5000));
    session.Send(p.Quit);
    session.WaitExit(Millis(5000));
    std::string sent = text;
    std::replace(sent.begin(), sent.end(), '\r', '\n');
    if (p.AddsFinalNewline)
        sent += '\n';
    sample.SavedSame = ReadFile(path) == sent;
    return sample;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Program> programs = {{"ke", {KE_PROGRAM}, "\x1bOQ", "\x1bx"}};
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--ke-views") {
            const std::string numbers = "\x1bz", wrap = "\x1b[19;2~";
            programs.push_back({"ke+num", {KE_PROGRAM}, "\x1bOQ", "\x1bx", false, numbers});
            programs.push_back({"ke+wrap", {KE_PROGRAM}, "\x1bOQ", "\x1bx", false, wrap});
            programs.push_back({"ke+both", {KE_PROGRAM}, "\x1bOQ", "\x1bx", false, numbers + wrap});
        } else if (a == "--program" && i + 1 < argc) {
            const std::string nameAndCommand = argv[++i];
            const auto eq = nameAndCommand.find('=');
            if (eq == std::string::npos) {
                std::fprintf(stderr, "typing_burst: --program NAME=COMMAND\n");
                return 2;
            }
            Program p{nameAndCommand.substr(0, eq), {}, "\x13", "\x11"};
            // nano saves with Ctrl-S as well but ends with Ctrl-X, and ends the file with a
            // line end even after an empty last line.
            if (p.Name == "nano") {
                p.Quit = "\x18";
                p.AddsFinalNewline = true;
            }
            std::istringstream words(nameAndCommand.substr(eq + 1));
            for (std::string w; words >> w;)
                p.Argv.push_back(w);
            programs.push_back(p);
        } else {
            std::fprintf(stderr,
                         "usage: typing_burst [--runs N] [--ke-views] [--program NAME=CMD]...\n");
            return 2;
        }
    }
    const std::string dir = (std::filesystem::temp_directory_path() / "ke-typing-burst").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string text = BurstText();
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int r = 0; r < runs; ++r) {
        for (std::size_t i = 0; i < programs.size(); ++i)
            samples[i].push_back(Run(programs[i], text, dir));
    }
    std::printf("%zu characters in %d lines sent in one write, 80x25, %d runs each:\n", text.size(),
                Lines, runs);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::vector<double> ms, bytes;
        int same = 0;
        for (const Sample& s : samples[i]) {
            if (s.Ms >= 0) {
                ms.push_back(s.Ms);
                bytes.push_back(s.Bytes);
            }
            same += s.SavedSame ? 1 : 0;
        }
        std::printf(
            "%-7s last line shown after %7.2f ms (median; max %.2f), %6.0f bytes written; "
            "saved file identical to the input%s in %d of %d runs\n",
            programs[i].Name.c_str(), Median(ms),
            ms.empty() ? -1 : *std::max_element(ms.begin(), ms.end()), Median(bytes),
            programs[i].AddsFinalNewline ? " and a final line end" : "", same, runs);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
