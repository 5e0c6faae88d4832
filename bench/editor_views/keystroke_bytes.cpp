// Whole-program figures through the end-to-end harness, 80x25, for ke and any other console
// editors named on the command line: the bytes written to the terminal for one character
// typed in the middle of a full screen (samples in which ke's clock ticked are left out) and
// for one page down through plain ASCII, German and Chinese text, and with --open FILE the time
// from start to the first screen of FILE beside `wc -l FILE` (median and maximum of nine
// interleaved rounds) and the peak memory (VmHWM) then; an editor that asks whether to open a big
// file is answered yes, and the time it waited for the answer is left out. For each editor the time
// a character typed at the end of a single line of 10 MB of ASCII, and of one of Chinese, takes
// until it is shown (median of 15, typed one by one). For ke also a 2 MB bracketed paste into an
// empty text: the time until its last line is shown and the bytes written to the terminal
// meanwhile. With --show, the bytes of ke's last sample are printed, escapes written as \e. With
// KE_BENCH_UTF8=1 the screen's text is UTF-8 with umlauts and Chinese and "ä" is typed. With
// --ke-views, ke runs also with line numbers (Alt-Z), soft wrap (Shift-F8) and both, switched on
// once the text is shown (but for the start with --open, which is the same for them).
// Usage: keystroke_bytes [--show] [--ke-views] [--open FILE] [--program NAME=COMMAND]...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/editor_views/measuring.h"
#include "bench/peer_terminal.h"
#include "tests/e2e/harness/printable.h"
#include "tests/e2e/harness/pty_session.h"

namespace {

using e2e::Key;
using e2e::Millis;
using e2e::PtySession;
using measuring::Median;
using measuring::WcMs;

struct Program {
    std::string Name;
    std::vector<std::string> Argv;
    // What it asks before opening a big file, and the keys that answer yes.
    std::string Question;
    std::string Yes;
    // Keys sent once the text is shown, before anything is measured; Wraps: the columns of
    // the rows when they switch on soft wrap (End then goes to the row's end first).
    std::string Setup{};
    int Wraps = 0;
};

// The keys are sent and their screen waited for.
void SetUp(const Program& p, PtySession& session) {
    if (p.Setup.empty())
        return;
    session.Send(p.Setup);
    session.WaitQuiet(Millis(300), Millis(30000));
}

std::string TopRight(const e2e::TerminalScreen& t) {
    std::string out;
    for (int c = t.Cols() - 9; c < t.Cols(); ++c)
        out += t.CellAt(0, c).Text;
    return out;
}

bool Utf8Bench() {
    const char* value = std::getenv("KE_BENCH_UTF8");
    return value != nullptr && std::string(value) == "1";
}

// Lines wider than the screen, so the screen is full of text wherever the cursor goes.
std::string MakeText(const std::string& dir) {
    std::string path = dir + "/screen.txt";
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 200; ++i) {
        out << "Zeile " << (100 + i) << ":";
        for (int w = 0; w < 9; ++w)
            out << (Utf8Bench() ? " Größe文本" : " abcdefghi");
        out << "\n";
    }
    return path;
}

void KeystrokeBytes(const Program& p, const std::string& file, const std::string& dir, bool show) {
    std::vector<std::string> argv = p.Argv;
    argv.push_back(file);
    PtySession session(bench::PeerTerminal(argv, dir));
    if (!session.WaitForText("Zeile 105:", Millis(10000)) ||
        !session.WaitQuiet(Millis(300), Millis(10000))) {
        std::printf("%-8s did not show the file\n", p.Name.c_str());
        return;
    }
    SetUp(p, session);
    for (int i = 0; i < 11; ++i)
        session.Press(Key::Down);
    for (int i = 0; i < 40; ++i)
        session.Press(Key::Right);
    session.WaitQuiet(Millis(300), Millis(5000));
    std::vector<double> sizes;
    std::string last;
    int ticks = 0;
    for (int i = 0; i < 15; ++i) {
        const std::string clock = TopRight(session.Screen());
        session.Mark();
        session.Type(Utf8Bench() ? "ä" : "x");
        session.WaitQuiet(Millis(150), Millis(5000));
        if (TopRight(session.Screen()) != clock) {
            ++ticks;  // the clock's own update is in this sample
            continue;
        }
        sizes.push_back(static_cast<double>(session.BytesSinceMark()));
        last = session.OutputSinceMark();
    }
    std::sort(sizes.begin(), sizes.end());
    std::printf(
        "%-8s bytes for one typed character: median %.0f, min %.0f, max %.0f "
        "(%zu samples, %d with a clock tick left out)\n",
        p.Name.c_str(), Median(sizes), sizes.empty() ? -1 : sizes.front(),
        sizes.empty() ? -1 : sizes.back(), sizes.size(), ticks);
    if (show)
        std::printf("  %s\n", e2e::Printable(last).c_str());
    session.Kill();
}

// The bytes written to the terminal for one page down (PgDn) through a text of plain ASCII, of
// German and of Chinese and Japanese words, each line other words filling most of the
// screen's width; samples in which the clock ticked are left out.
void PageBytes(const Program& p, const std::string& dir) {
    struct Text {
        const char* Name;
        std::vector<std::string> Words;  // a line is "Zeile N:" and words, up to 74 columns
        int CellsPerChar;
    };
    const Text texts[] = {
        {"ASCII",
         {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "while", "seven",
          "wizards", "hex"},
         1},
        {"German",
         {"Größe", "für", "Übergänge", "weiß", "Straße", "Brücke", "schön", "Käse", "Öl", "müde",
          "heißt", "Bär"},
         1},
        {"CJK",
         {"中文", "文本", "显示", "编辑", "测试", "日本語", "東京", "漢字", "字符", "窗口", "屏幕",
          "光标"},
         2},
    };
    std::string line;
    for (const Text& t : texts) {
        const std::string path = dir + "/page-" + t.Name + ".txt";
        {
            std::ofstream out(path, std::ios::binary);
            for (int i = 0; i < 400; ++i) {
                out << "Zeile " << (100 + i) << ":";
                int columns = 10;
                for (int w = 0;; ++w) {
                    const std::string& word = t.Words[(i * 7 + w * 5) % t.Words.size()];
                    int chars = 0;
                    for (unsigned char b : word)
                        chars += (b & 0xC0) != 0x80 ? 1 : 0;
                    columns += 1 + chars * t.CellsPerChar;
                    if (columns > 74)
                        break;
                    out << " " << word;
                }
                out << "\n";
            }
        }
        std::vector<std::string> argv = p.Argv;
        argv.push_back(path);
        PtySession session(bench::PeerTerminal(argv, dir));
        if (!session.WaitForText("Zeile 105:", Millis(10000)) ||
            !session.WaitQuiet(Millis(300), Millis(10000))) {
            std::printf("%-8s did not show the file\n", p.Name.c_str());
            return;
        }
        SetUp(p, session);
        std::vector<double> sizes;
        for (int i = 0; i < 9; ++i) {
            const std::string clock = TopRight(session.Screen());
            session.Mark();
            session.Press(Key::PageDown);
            session.WaitQuiet(Millis(150), Millis(5000));
            if (TopRight(session.Screen()) == clock)
                sizes.push_back(static_cast<double>(session.BytesSinceMark()));
        }
        std::sort(sizes.begin(), sizes.end());
        line += std::string(line.empty() ? "" : ", ") + t.Name + " " +
                std::to_string(static_cast<long>(Median(sizes)));
        session.Kill();
    }
    std::printf("%-8s bytes for one page down (median of up to 9): %s\n", p.Name.c_str(),
                line.c_str());
}

// Typed one by one at the end of a line of 10 MB of `unit` (ASCII or a wide character, of
// `unitColumns`), each letter waited for until it is on the screen behind those before it.
void LongLineTyping(const Program& p, const std::string& dir, const char* name,
                    const std::string& unit, std::size_t unitColumns) {
    const std::size_t units = (10'000'000 + unit.size() - 1) / unit.size();
    const std::string path = dir + "/long-line-" + name + ".txt";
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < units; ++i)
            out << unit;
        out << "\n";
    }
    std::vector<std::string> argv = p.Argv;
    argv.push_back(path);
    PtySession session(bench::PeerTerminal(argv, dir));
    std::string start;
    for (int i = 0; i < 20; ++i)
        start += unit;
    if (!session.WaitForText(start, Millis(30000)) ||
        !session.WaitQuiet(Millis(300), Millis(30000))) {
        std::printf("%-8s did not show the 10 MB line\n", p.Name.c_str());
        return;
    }
    SetUp(p, session);
    session.Press(Key::End);
    if (p.Wraps > 0)
        session.Press(Key::End);
    session.WaitQuiet(Millis(300), Millis(30000));
    const std::string letters = "abcdefghijklmno";
    std::vector<double> ms;
    for (std::size_t k = 1; k <= letters.size(); ++k) {
        const std::string typed = k < 8 ? letters.substr(0, k) : letters.substr(k - 8, 8);
        const std::string before = k < 8 ? unit : "";
        std::string shown = before + typed;
        if (p.Wraps > 0) {
            // What the typed letter's row shows of it and before it (the rows before are full,
            // a row's width being a multiple of the unit's).
            const std::size_t column = units * unitColumns + k - 1;
            const std::size_t inRow = column % static_cast<std::size_t>(p.Wraps) + 1;
            if (inRow < (before.empty() ? 0 : unitColumns) + typed.size())
                shown = typed.substr(typed.size() - std::min(typed.size(), inRow));
        }
        const auto began = e2e::Clock::now();
        session.Type(letters.substr(k - 1, 1));
        if (!session.WaitForText(shown, Millis(10000))) {
            std::printf("%-8s did not show what was typed at the end of the 10 MB line\n",
                        p.Name.c_str());
            return;
        }
        ms.push_back(
            std::chrono::duration<double, std::milli>(session.LastOutputTime() - began).count());
    }
    std::printf(
        "%-8s a character typed at the end of a 10 MB %s line: shown after %.2f ms (median "
        "of %zu, max %.2f)\n",
        p.Name.c_str(), name, Median(ms), ms.size(), *std::max_element(ms.begin(), ms.end()));
    session.Kill();
}

void PasteFigures(const Program& p, const std::string& dir) {
    std::vector<std::string> argv = p.Argv;
    argv.push_back(dir + "/paste.txt");
    PtySession session(bench::PeerTerminal(argv, dir));
    if (!session.WaitQuiet(Millis(300), Millis(10000))) {
        std::printf("%-8s did not start\n", p.Name.c_str());
        return;
    }
    SetUp(p, session);
    std::string text;
    int lines = 0;
    while (text.size() < 2'000'000)
        text += "Eingefuegte Zeile " + std::to_string(++lines) + " mit etwas Text\r";
    const std::string last = "Eingefuegte Zeile " + std::to_string(lines) + " mit";
    session.Mark();
    const auto start = e2e::Clock::now();
    session.Send("\x1b[200~" + text + "\x1b[201~");
    if (!session.WaitForText(last, Millis(60000))) {
        std::printf("%-8s did not show the end of the paste\n", p.Name.c_str());
        return;
    }
    const double ms = std::chrono::duration<double, std::milli>(e2e::Clock::now() - start).count();
    std::printf(
        "%-8s 2 MB bracketed paste (%d lines): its last line shown after %.0f ms, %llu "
        "bytes written to the terminal\n",
        p.Name.c_str(), lines, ms, static_cast<unsigned long long>(session.BytesSinceMark()));
    session.Kill();
}

// The start of the file's first line up to its first non-ASCII byte, which every editor
// shows alike.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    // ASCII, or with KE_BENCH_UTF8 whole UTF-8 characters, as the screen shows them.
    std::size_t n = 0;
    while (n < line.size() && n < 40 && line[n] != '\t' &&
           (Utf8Bench() || static_cast<unsigned char>(line[n]) < 0x80))
        ++n;
    while (n > 0 && n < line.size() && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80)
        --n;
    return line.substr(0, n);
}

// One start with the file until its first screen, in ms (-1 when it never came), and the peak
// memory then in kB.
std::pair<double, long> OpenOnce(const Program& p, const std::string& file,
                                 const std::string& dir) {
    std::vector<std::string> argv = p.Argv;
    argv.push_back(file);
    PtySession session(bench::PeerTerminal(argv, dir));
    const std::string first = FirstLine(file);
    auto shows = [](const e2e::TerminalScreen& screen, const std::string& text) {
        for (int row = 0; row < screen.Rows(); ++row) {
            if (screen.Find(row, text) >= 0)
                return true;
        }
        return false;
    };
    if (!session.WaitFor(
            [&](const e2e::TerminalScreen& screen) {
                return shows(screen, first) || (!p.Question.empty() && shows(screen, p.Question));
            },
            Millis(60000)))
        return {-1, -1};
    // The time the question waited for its answer is not the editor's.
    e2e::Clock::duration waited{};
    if (!shows(session.Screen(), first)) {
        const auto asked = session.LastOutputTime();
        session.Send(p.Yes);
        waited = e2e::Clock::now() - asked;
        if (!session.WaitForText(first, Millis(60000)))
            return {-1, -1};
    }
    const double ms = std::chrono::duration<double, std::milli>(session.LastOutputTime() -
                                                                session.StartTime() - waited)
                          .count();
    // An editor may show the start of a big file before it has read the rest: the peak is
    // taken once it has gone quiet.
    session.WaitQuiet(Millis(300), Millis(10000));
    const long peakKb = measuring::StatusKb(std::to_string(session.Pid()), "VmHWM:");
    session.Kill();
    return {ms, peakKb};
}

// Nine rounds, each of them `wc -l FILE` once and every program once, so that whatever the
// machine does meanwhile falls on all of them alike.
void OpenTimes(const std::vector<Program>& programs, const std::string& file,
               const std::string& dir) {
    constexpr int Rounds = 9;
    std::vector<double> wc;
    std::vector<std::vector<double>> runs(programs.size());
    std::vector<long> peakKb(programs.size(), -1);
    for (int r = 0; r < Rounds; ++r) {
        wc.push_back(measuring::WcOnceMs(file));
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const auto [ms, kb] = OpenOnce(programs[i], file, dir);
            if (ms >= 0)
                runs[i].push_back(ms);
            peakKb[i] = std::max(peakKb[i], kb);
        }
    }
    const double wcMs = Median(wc);
    const double mb = static_cast<double>(std::filesystem::file_size(file)) / (1024 * 1024);
    std::printf("wc -l %s: %.1f ms (median of %d, max %.1f)\n", file.c_str(), wcMs, Rounds,
                *std::max_element(wc.begin(), wc.end()));
    for (std::size_t i = 0; i < programs.size(); ++i) {
        if (runs[i].empty()) {
            std::printf("%-8s did not show the first line of %s\n", programs[i].Name.c_str(),
                        file.c_str());
            continue;
        }
        const double median = Median(runs[i]);
        const double max = *std::max_element(runs[i].begin(), runs[i].end());
        std::printf(
            "%-8s start with the file until its first screen: median %.1f ms (%.2f x wc -l), "
            "max %.1f ms (%.2f x) of %zu; peak memory %.1f MB = %.3f x the file + 8 MB\n",
            programs[i].Name.c_str(), median, median / wcMs, max, max / wcMs, runs[i].size(),
            peakKb[i] / 1024.0, (peakKb[i] / 1024.0 - 8) / mb);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Program> programs = {{"ke", {KE_PROGRAM}, {}, {}}};
    std::string open;
    bool show = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--show") {
            show = true;
        } else if (a == "--ke-views") {
            const std::string numbers = "\x1bz", wrap = "\x1b[19;2~";
            programs.push_back({"ke+num", {KE_PROGRAM}, {}, {}, numbers});
            // The text is 78 columns wide, 76 beside the numbers of two lines.
            programs.push_back({"ke+wrap", {KE_PROGRAM}, {}, {}, wrap, 78});
            programs.push_back({"ke+both", {KE_PROGRAM}, {}, {}, numbers + wrap, 76});
        } else if (a == "--open" && i + 1 < argc) {
            open = argv[++i];
        } else if (a == "--program" && i + 1 < argc) {
            const std::string nameAndCommand = argv[++i];
            const auto eq = nameAndCommand.find('=');
            if (eq == std::string::npos) {
                std::fprintf(stderr, "keystroke_bytes: --program NAME=COMMAND\n");
                return 2;
            }
            Program p{nameAndCommand.substr(0, eq), {}, {}, {}};
            // mcedit asks before it opens a file over 64 MB; Enter is its Yes.
            if (p.Name == "mcedit") {
                p.Question = "Open it anyway?";
                p.Yes = "\r";
            }
            std::istringstream words(nameAndCommand.substr(eq + 1));
            for (std::string w; words >> w;)
                p.Argv.push_back(w);
            programs.push_back(p);
        } else {
            std::fprintf(stderr,
                         "usage: keystroke_bytes [--show] [--ke-views] [--open FILE] "
                         "[--program NAME=CMD]...\n");
            return 2;
        }
    }
    const std::string dir =
        (std::filesystem::temp_directory_path() / "ke-keystroke-bytes").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string text = MakeText(dir);
    for (const Program& p : programs)
        KeystrokeBytes(p, text, dir, show);
    for (const Program& p : programs)
        PageBytes(p, dir);
    for (const Program& p : programs)
        LongLineTyping(p, dir, "ASCII", "x", 1);
    for (const Program& p : programs)
        LongLineTyping(p, dir, "Chinese", "中", 2);
    PasteFigures(programs.front(), dir);
    if (!open.empty()) {
        WcMs(open);  // brings the file into the page cache
        std::vector<Program> opening;
        for (const Program& p : programs) {
            if (p.Setup.empty())
                opening.push_back(p);
        }
        OpenTimes(opening, open, dir);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
