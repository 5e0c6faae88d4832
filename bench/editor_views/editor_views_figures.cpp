// Figures of the editor views in a program on the headless driver, 80x25: opening a 100 MB
// text until its first screen is painted and until the whole text is read (nine rounds
// interleaved with `wc -l` on the same file), the peak memory after opening, Ctrl-PgDn until the
// last lines are painted, and for one typed character in the middle of a full screen the cells that
// change and the time it takes; End and typing on a single line of 10 MB, of ASCII in a code page
// 437 text and in a UTF-8 text, and of Chinese in a UTF-8 text. With KE_BENCH_UTF8=1 the screen
// shows Unicode and the file is UTF-8, German with umlauts and Chinese, and the typed character
// is "ä". KE_BENCH_VIEW names what is switched on in each window once it is open:
// "numbers" (Alt-Z), "wrap" (Shift-F8) or both ("numbers,wrap"); while wrapping, End is pressed
// twice on the long line (the row's end, then the line's). Usage: editor_views_figures [FILE]
// (default: KE_BENCH_FILE or a 100 MB file made in /tmp)
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/editor_views/measuring.h"
#include "framework/app/program.h"
#include "framework/drivers/headless/headless_driver.h"
#include "framework/editor/edit_window.h"
#include "framework/windows/desktop.h"

namespace {

using measuring::Clock;
using measuring::Median;
using measuring::MsSince;
constexpr std::size_t FileSize = 100 * 1000 * 1000;

bool Utf8Bench() {
    const char* value = std::getenv("KE_BENCH_UTF8");
    return value != nullptr && std::string(value) == "1";
}

// Lines of about 60 characters of words, written in small pieces so that making the file does
// not raise this process's peak memory.
void MakeFile(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) >= FileSize / 2)
        return;
    static const char* plainWords[] = {"der", "Text",  "editor", "Zeile", "und",    "the", "quick",
                                       "mit", "Datei", "buffer", "line",  "Suchen", "ist", "ein"};
    static const char* utf8Words[] = {"der",  "Größe", "Köln", "für",  "Straße", "und",  "Zeile",
                                      "编辑", "文本",  "文件", "搜索", "中文",   "字符", "行"};
    const char** words = Utf8Bench() ? utf8Words : plainWords;
    std::mt19937 random(7);
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    std::size_t written = 0;
    while (written < FileSize) {
        std::string line;
        while (line.size() < 55)
            line += std::string(words[random() % 14]) + " ";
        line.back() = '\n';
        chunk += line;
        if (chunk.size() > (1 << 20)) {
            out << chunk;
            written += chunk.size();
            chunk.clear();
        }
    }
    out << chunk;
}

int CellsChanged(const TScreenBuffer& a, const TScreenBuffer& b) {
    int changed = 0;
    for (std::size_t i = 0; i < a.AllCells().size(); ++i)
        changed += a.AllCells()[i] != b.AllCells()[i];
    return changed;
}

// Notes when the screen is first flushed after Mark.
class TTimedDriver : public THeadlessDriver {
  public:
    using THeadlessDriver::THeadlessDriver;
    void Mark() { Flushed = false; }
    void Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) override {
        THeadlessDriver::Flush(screen, cursor, shape);
        if (!Flushed)
            FirstFlush = Clock::now();
        Flushed = true;
    }
    Clock::time_point FirstFlush;

  private:
    bool Flushed = true;
};

void Press(TEditor& editor, TKeyCode key) {
    TEvent e = TEvent::Key(key);
    editor.HandleEvent(e);
}

bool ViewWanted(const char* what) {
    const char* value = std::getenv("KE_BENCH_VIEW");
    return value != nullptr && std::string(value).find(what) != std::string::npos;
}

// Line numbers and soft wrap as KE_BENCH_VIEW asks.
void SwitchViews(TEditor& editor) {
    if (ViewWanted("numbers"))
        Press(editor, AltLetter('Z'));
    if (ViewWanted("wrap"))
        Press(editor, kbShiftF8);
}

// A single line of 10 MB of `unit` in a new text of `encoding`: End until drawn, then a typed
// character at its end until drawn (median of 9).
void LongLine(TApplication& app, const char* name, TTextEncoding encoding, std::string_view unit) {
    auto* single = static_cast<TEditWindow*>(
        app.InsertWindow(std::make_unique<TEditWindow>(Desktop->GetExtent(), "", wnNoNumber)));
    TEditor& editor = *single->Editor;
    editor.SetEncoding(encoding);
    std::string line;
    while (line.size() < 10 * 1000 * 1000)
        line += unit;
    editor.InsertText(line, false);
    SwitchViews(editor);
    Press(editor, kbCtrlPgUp);
    app.Repaint();
    auto start = Clock::now();
    Press(editor, kbEnd);
    if (editor.Wrapping())
        Press(editor, kbEnd);
    app.Repaint();
    const double endMs = MsSince(start);
    std::vector<double> keyRuns;
    for (int i = 0; i < 9; ++i) {
        start = Clock::now();
        TEvent e = TEvent::Key('y');
        editor.HandleEvent(e);
        app.Repaint();
        keyRuns.push_back(MsSince(start));
    }
    Desktop->Destroy(single);
    std::printf(
        "10 MB single line, %s: End until drawn %.3f ms, a typed character at its end %.3f ms "
        "(median of 9)\n",
        name, endMs, Median(keyRuns));
}

}  // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("KE_BENCH_FILE");
    const bool utf8 = Utf8Bench();
    const std::string path = argc > 1 ? argv[1]
                             : env    ? env
                             : utf8   ? "/tmp/ke-editor-bench-100mb-utf8.txt"
                                      : "/tmp/ke-editor-bench-100mb.txt";
    if (argc <= 1)
        MakeFile(path);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "editor_views_figures: no file %s\n", path.c_str());
        return 1;
    }
    const double size = static_cast<double>(st.st_size);
    measuring::WcMs(path);  // brings the file into the page cache

    auto driver = std::make_unique<TTimedDriver>(80, 25);
    TTimedDriver& timed = *driver;
    driver->Unicode = utf8;
    TEditor::NewTextEncoding = utf8 ? TTextEncoding::Utf8 : TTextEncoding::Cp437;
    TApplication app(std::move(driver));
    app.InitViews();
    app.Repaint();
    const long baseKb = measuring::StatusKb("self", "VmHWM:");

    // Nine rounds of `wc -l` once and one open, so that whatever the machine does meanwhile
    // falls on both alike; the first open is the process's first, into memory fresh from the
    // system.
    constexpr int Rounds = 9;
    std::vector<double> wcRuns, openRuns, readRuns;
    long peakKb = -1;
    TEditWindow* window = nullptr;
    for (int r = 0; r < Rounds; ++r) {
        wcRuns.push_back(measuring::WcOnceMs(path));
        if (window != nullptr)
            Desktop->Destroy(window);
        timed.Mark();
        const auto start = Clock::now();
        window = OpenEditWindow(*Desktop, path, wnNoNumber, true);
        if (window == nullptr) {
            std::fprintf(stderr, "editor_views_figures: %s did not open\n", path.c_str());
            return 1;
        }
        app.Repaint();
        readRuns.push_back(MsSince(start));
        openRuns.push_back(
            std::chrono::duration<double, std::milli>(timed.FirstFlush - start).count());
        if (r == 0)
            peakKb = measuring::StatusKb("self", "VmHWM:");
    }
    const double wc = Median(wcRuns);
    Clock::time_point start;
    TFileEditor& editor = *window->Editor;
    const bool utf8Text = editor.Encoding() == TTextEncoding::Utf8;
    const std::size_t lines = editor.Text().LineCount();
    start = Clock::now();
    SwitchViews(editor);
    app.Repaint();
    const double switchMs = MsSince(start);

    std::vector<double> endRuns;
    for (int i = 0; i < 9; ++i) {
        Press(editor, kbCtrlPgUp);
        app.Repaint();
        start = Clock::now();
        Press(editor, kbCtrlPgDn);
        app.Repaint();
        endRuns.push_back(MsSince(start));
    }

    // A full screen: the start of the text, the cursor on row 12, column 40.
    Press(editor, kbCtrlPgUp);
    for (int i = 0; i < 11; ++i)
        Press(editor, kbDown);
    for (int i = 0; i < 30; ++i)
        Press(editor, kbRight);
    app.Repaint();
    std::vector<double> keyRuns;
    std::vector<int> cells;
    for (int i = 0; i < 9; ++i) {
        const TScreenBuffer before = app.Screen();
        start = Clock::now();
        TEvent e = TEvent::Typed(utf8 ? U'ä' : U'x');
        editor.HandleEvent(e);
        app.Repaint();
        keyRuns.push_back(MsSince(start));
        cells.push_back(CellsChanged(before, app.Screen()));
    }
    std::sort(cells.begin(), cells.end());

    Desktop->Destroy(window);  // `editor` is gone from here on

    const char* view = std::getenv("KE_BENCH_VIEW");
    std::printf(
        "file: %s, %.1f MB, %zu lines, %s text; switched on after opening: %s (%.3f ms "
        "until drawn)\n",
        path.c_str(), size / 1e6, lines, utf8Text ? "UTF-8" : "code page 437",
        view != nullptr && *view != '\0' ? view : "nothing", switchMs);
    const double openMax = *std::max_element(openRuns.begin(), openRuns.end());
    const double readMax = *std::max_element(readRuns.begin(), readRuns.end());
    std::printf(
        "open until the first screen:  %8.1f ms  median of %d interleaved with wc -l, max %.1f "
        "ms, the first %.1f ms (wc -l: median %.1f ms, max %.1f ms; ratios to its median: "
        "%.2f and %.2f; goal <= 2)\n",
        Median(openRuns), Rounds, openMax, openRuns.front(), wc,
        *std::max_element(wcRuns.begin(), wcRuns.end()), Median(openRuns) / wc, openMax / wc);
    std::printf(
        "open until the whole text is read and shown: %.1f ms median, max %.1f ms, the first "
        "%.1f ms (%.2f and %.2f x wc -l)\n",
        Median(readRuns), readMax, readRuns.front(), Median(readRuns) / wc, readMax / wc);
    std::printf(
        "peak memory after opening:    %8.1f MB  (before: %.1f MB; (peak - 8 MB) / size "
        "= %.3f; goal <= 1.05)\n",
        peakKb / 1024.0, baseKb / 1024.0, (peakKb / 1024.0 - 8) * 1024 * 1024 / size);
    std::printf("Ctrl-PgDn until drawn:        %8.3f ms  (median of 9; goal < 5)\n",
                Median(endRuns));
    std::printf(
        "typed character, mid-screen:  %8.3f ms, %d cells changed on the screen "
        "(median of 9)\n",
        Median(keyRuns), cells[cells.size() / 2]);
    LongLine(app, "ASCII in a code page 437 text", TTextEncoding::Cp437, "x");
    LongLine(app, "ASCII in a UTF-8 text", TTextEncoding::Utf8, "x");
    LongLine(app, "Chinese in a UTF-8 text", TTextEncoding::Utf8, "中");
    return 0;
}
