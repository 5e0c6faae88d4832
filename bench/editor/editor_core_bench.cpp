// Editor core figures on a 100 MB file of about 60-character lines whose only occurrence of the
// search text is its last line. The file is made once (KE_BENCH_FILE names it, default under
// /tmp). Before the benchmarks run, the memory held after one load is printed. With
// KE_BENCH_UTF8=1 the file is UTF-8, German words with umlauts and Chinese ones, and the search
// text has an umlaut: the figures of a UTF-8 text (validated while loading, searched as UTF-8).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sys/stat.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "framework/editor/core/text_buffer.h"
#include "framework/editor/core/text_metrics.h"
#include "framework/editor/core/text_search.h"
#include "framework/editor/files/file_io.h"

extern char** environ;

namespace {

constexpr std::size_t FileSize = 100 * 1000 * 1000;

bool Utf8Bench() {
    const char* value = std::getenv("KE_BENCH_UTF8");
    return value != nullptr && std::string(value) == "1";
}

TTextEncoding BenchEncoding() {
    return Utf8Bench() ? TTextEncoding::Utf8 : TTextEncoding::Cp437;
}

const char* const Marker = Utf8Bench() ? "Zielmarke Köln am Dateiende" : "Zielmarke am Dateiende";
const char* const MarkerOtherCase =
    Utf8Bench() ? "zIELMARKE kÖLN AM DATEIENDE" : "zIELMARKE AM DATEIENDE";

std::string BenchFile() {
    const char* name = std::getenv("KE_BENCH_FILE");
    return name          ? name
           : Utf8Bench() ? "/tmp/ke-editor-bench-100mb-utf8.txt"
                         : "/tmp/ke-editor-bench-100mb.txt";
}

// Lines of words, German and English, with code page 437 umlauts, written in small pieces so
// the generator itself does not raise the memory figure.
void MakeFile(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) == FileSize)
        return;
    static const char* words[] = {"der",
                                  "Text",
                                  "editor",
                                  "Zeile",
                                  "und",
                                  "f\x81r",
                                  "the",
                                  "quick",
                                  "Gr\x94\xe1"
                                  "e",
                                  "Fenster",
                                  "\x8e"
                                  "nderung",
                                  "mit",
                                  "Datei",
                                  "buffer",
                                  "line",
                                  "Suchen",
                                  "ersetzen",
                                  "ist",
                                  "ein"};
    // The UTF-8 file: German with umlauts and Chinese, half of the words each.
    static const char* utf8Words[] = {"der",      "Text",   "Zeile", "für",  "Größe", "Köln",
                                      "Änderung", "Straße", "und",   "编辑", "文本",  "文件",
                                      "搜索",     "替换",   "窗口",  "中文", "字符",  "行"};
    const bool utf8 = Utf8Bench();
    std::mt19937 rng(1);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string line;
    std::size_t written = 0;
    const std::string last = std::string("Schluss: ") + Marker + "\n";
    while (written + last.size() < FileSize) {
        line.clear();
        while (line.size() < 55) {
            line += utf8 ? utf8Words[rng() % (sizeof utf8Words / sizeof *utf8Words)]
                         : words[rng() % (sizeof words / sizeof *words)];
            line += ' ';
        }
        line.back() = '\n';
        std::size_t room = FileSize - last.size() - written;
        if (line.size() > room)
            line.assign(room - 1, 'x').push_back('\n');
        out << line;
        written += line.size();
    }
    out << last;
}

long StatusKilobytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = -1;
    while (in >> key) {
        if (key == field) {
            in >> value;
            break;
        }
        in.ignore(1 << 16, '\n');
    }
    return value;
}

TTextBuffer& Loaded() {
    static TTextBuffer text;
    if (text.Empty()) {
        const TLoadResult result = LoadFile(BenchFile(), text);
        if (result.Status != TLoadStatus::Loaded || result.Utf8 != Utf8Bench())
            std::abort();
    }
    return text;
}

void Load(benchmark::State& state) {
    for (auto _ : state) {
        TTextBuffer text;
        TLoadResult result = LoadFile(BenchFile(), text);
        if (result.Status != TLoadStatus::Loaded)
            state.SkipWithError("load failed");
        // What the first screen needs: the first 25 lines and the line count.
        TTextBuffer::Pos pos;
        for (int row = 0; row < 25; ++row)
            pos = text.NextLineStart(pos);
        benchmark::DoNotOptimize(pos);
        benchmark::DoNotOptimize(text.LineCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}
BENCHMARK(Load)->Unit(benchmark::kMillisecond)->UseRealTime();

// `wc -l` on the same file, process start included, as the yardstick for loading.
void WcL(benchmark::State& state) {
    const std::string file = BenchFile();
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("wc"), const_cast<char*>("-l"),
                        const_cast<char*>(file.c_str()), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "wc", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("wc not started");
        } else {
            int status;
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize));
}
BENCHMARK(WcL)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ctrl-PgDn after an edit at the top: the last line's start and number and the 25 line starts
// of the last screen, with the gap at the start of the text and the last answer far away.
void JumpToEnd(benchmark::State& state) {
    TTextBuffer& text = Loaded();
    for (auto _ : state) {
        state.PauseTiming();
        text.Insert(TTextBuffer::Pos(), "x");
        text.Delete(TTextBuffer::Pos(), TByteCount(1));
        benchmark::DoNotOptimize(text.LineOf(TTextBuffer::Pos(10)));
        state.ResumeTiming();
        TTextBuffer::Pos pos = text.LineStartOf(text.LineCount() - 1);
        std::size_t line = text.LineOf(pos);
        for (int row = 0; row < 24; ++row)
            pos = text.PrevLineStart(pos);
        benchmark::DoNotOptimize(pos);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(JumpToEnd)->Unit(benchmark::kMicrosecond);

// A keystroke far from the last one: the gap moves across the whole text (here from one end
// to the other and back, two moves per iteration).
void EditAtTheOtherEnd(benchmark::State& state) {
    TTextBuffer& text = Loaded();
    for (auto _ : state) {
        text.Insert(TTextBuffer::Pos(), "x");
        text.Delete(TTextBuffer::Pos(), TByteCount(1));
        text.Insert(text.End(), "x");
        text.Delete(text.End() - TByteCount(1), TByteCount(1));
    }
}
BENCHMARK(EditAtTheOtherEnd)->Unit(benchmark::kMillisecond);

void Find(benchmark::State& state, const char* pattern, std::uint32_t options) {
    TTextBuffer& text = Loaded();
    for (auto _ : state) {
        TTextBuffer::Pos at =
            FindForward(text, pattern, TTextBuffer::Pos(), options, BenchEncoding());
        if (at != text.End() - TByteCount(1) - BytesIn(Marker)) {
            state.SkipWithError("marker not found at the end");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.Size().Count()));
}
BENCHMARK_CAPTURE(Find, CaseSensitive, Marker, efCaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, CaseInsensitive, MarkerOtherCase, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find, CaseInsensitiveWholeWords, MarkerOtherCase, efWholeWordsOnly)
    ->Unit(benchmark::kMillisecond);

// Memory after one load, before anything else has run, and the first jump to the end.
void ReportLoadFigures() {
    long before = StatusKilobytes("VmHWM:");
    auto start = std::chrono::steady_clock::now();
    TTextBuffer& text = Loaded();
    auto loaded = std::chrono::steady_clock::now();
    TTextBuffer::Pos last = text.LineStartOf(text.LineCount() - 1);
    auto jumped = std::chrono::steady_clock::now();
    long after = StatusKilobytes("VmHWM:");
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf(
        "file %zu bytes, %zu lines\n"
        "VmHWM before load %ld kB, after %ld kB: +%.1f MB for a %.1f MB file (goal <= %.1f MB)\n"
        "first load %.1f ms, then first jump to the last line (at %zu) %.3f ms\n",
        text.Size().Count(), text.LineCount(), before, after, (after - before) / 1024.0,
        text.Size().Count() / 1048576.0, text.Size().Count() * 1.05 / 1048576.0 + 8,
        ms(loaded - start), last.Bytes(), ms(jumped - loaded));
}

}  // namespace

int main(int argc, char** argv) {
    MakeFile(BenchFile());
    ReportLoadFigures();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
