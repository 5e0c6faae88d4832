// Every match of a pattern with two groups in a 100 MB text of 100-byte lines (a million
// matches), replaced into a new text with the groups swapped, beside `sed -E` doing the same to
// the same bytes in a file: the median of three runs of each, and whether the results agree.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "framework/core/utf8.h"
#include "framework/editor/pattern/pattern.h"
#include "framework/editor/pattern/pattern_search.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t Lines = 1000 * 1000;

// The filler is 57 bytes, so a line is built 125 to 130 bytes long and then cut to 99: for i = 42,
// "Zielwort 42" takes bytes 57 to 67 and the second filler loses its tail.
std::string MakeText() {
    const std::string filler = "der Text mit Zeilen und Worten, die nichts zur Sache tun ";
    std::string text;
    text.reserve(Lines * 100);
    for (std::size_t i = 0; i < Lines; ++i) {
        std::string line = filler + "Zielwort " + std::to_string(i) + " " + filler;
        line.resize(99, '.');
        text += line;
        text += '\n';
    }
    return text;
}

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Needs at least one value; of an even number it gives the upper of the two middle ones.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The text with every match replaced, the pieces appended as the replacement gives them.
std::string ReplaceAll(const TPattern& pattern, const std::vector<TReplacementPiece>& pieces,
                       const TTextBuffer& text, std::size_t& count) {
    std::string out;
    // Here each match shrinks by 4 bytes ("Zielwort 42" becomes "42-wort"), so out never has to
    // grow beyond this.
    out.reserve(text.Size().Count() + text.Size().Count() / 8);
    TPatternSearch search(pattern, text, Utf8PatternReading);
    TTextBuffer::Pos at;
    count = 0;
    // Before each search out holds the finished result for the text before at; what lies between
    // at and the match is copied unchanged.
    while (auto match = search.Find(at)) {
        out += text.Text(at, match->Start - at);
        for (const TReplacementPiece& piece : pieces) {
            if (piece.Group < 0) {
                for (const char32_t ch : piece.Literal)
                    utf8::Append(out, ch);
            } else {
                const auto g = static_cast<std::size_t>(piece.Group);
                // A group that took no part in the match adds nothing.
                if (match->GroupStart(g) != TTextBuffer::NotFound)
                    out +=
                        text.Text(match->GroupStart(g), match->GroupEnd(g) - match->GroupStart(g));
            }
        }
        ++count;
        at = match->End;
        // An empty match leaves at where it was, and the next search would find it again, so the
        // character there is copied and stepped over. At the end of the text nothing is copied and
        // at goes past the end, which stops the loop.
        if (match->End == match->Start) {
            if (at < text.End())
                out += text.At(at);
            ++at;
        }
        if (at > text.End())
            break;
    }
    // The rest behind the last match; at may already be past the end, where the length would be
    // invalid.
    if (at < text.End())
        out += text.Text(at, text.End() - at);
    return out;
}

}  // namespace

int main() {
    const std::string source = MakeText();
    const TTextBuffer text(source);
    const char* patternText = "Ziel(wort) ([0-9]+)";
    const char* replacementText = "\\2-\\1";
    std::printf("text: %zu bytes, pattern %s, replacement %s\n", text.Size().Count(), patternText,
                replacementText);
    std::u32string pattern32;
    for (const char* p = patternText; *p; ++p)
        pattern32 += static_cast<char32_t>(*p);
    auto compiled = TPattern::Compile(pattern32);
    // std::get throws if the pattern did not compile; pattern refers into compiled, which must
    // outlive it.
    const TPattern& pattern = std::get<TPattern>(compiled);
    // Parsed from its own literal, as replacementText is only printed: both and the sed command
    // must change together for the results to agree.
    auto parsed = ParseReplacement(U"\\2-\\1", pattern.GroupCount());
    const auto& pieces = std::get<0>(parsed);

    std::vector<double> ke;
    std::string result;
    std::size_t count = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        result = ReplaceAll(pattern, pieces, text, count);
        ke.push_back(Ms(start));
    }

    const std::string path = "/tmp/ke-pattern-bench.txt";
    const std::string sedOut = "/tmp/ke-pattern-bench.sed.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // sed starts.
    std::ofstream(path, std::ios::binary) << source;
    std::vector<double> sed;
    for (int run = 0; run < 3; ++run) {
        // sed's time includes starting the shell and reading and writing files, while ke's runs go
        // from memory to memory.
        const auto start = Clock::now();
        const std::string command =
            "sed -E 's/Ziel(wort) ([0-9]+)/\\2-\\1/g' " + path + " > " + sedOut;
        if (std::system(command.c_str()) != 0) {
            std::printf("sed failed\n");
            return 1;
        }
        sed.push_back(Ms(start));
    }
    std::ifstream in(sedOut, std::ios::binary);
    std::stringstream sedText;
    sedText << in.rdbuf();
    std::remove(path.c_str());
    std::remove(sedOut.c_str());
    std::printf("ke pattern replace: %zu matches, %.0f ms (median of 3)\n", count, Median(ke));
    std::printf("sed -E:             %.0f ms (median of 3), %s\n", Median(sed),
                sedText.str() == result ? "same result" : "DIFFERENT RESULT");
    std::printf("ratio ke/sed: %.2f\n", Median(ke) / Median(sed));
    return 0;
}
