// The manuals against the program: every option, variable and key that ke --help names is
// explained in KE.HLP, in KE.DOC and in the manual page, and the manual pages are set by groff
// without a warning and without a word broken by hyphenation.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line_help.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TCommandResult {
    std::string Out;
    int Status = -1;
};

TCommandResult Run(const std::string& command) {
    TCommandResult result;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return result;
    std::array<char, 4096> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0)
        result.Out.append(chunk.data(), got);
    result.Status = pclose(pipe.release());
    return result;
}

bool HaveGroff() {
    return Run("command -v groff > /dev/null 2>&1").Status == 0;
}

// What groff sets for a text hyphen and for a word it breaks; an escaped "\-" stays '-'.
constexpr std::string_view Hyphen = "\u2010";

// groff's rendering of a page as the terminal shows it.
std::string Rendered(const std::string& page, std::string* warnings = nullptr) {
    const std::string errors = ::testing::TempDir() + "/ke-groff-errors.txt";
    const TCommandResult result =
        Run("groff -k -man -Tutf8 -ww -P-cbou '" + page + "' 2> '" + errors + "'");
    if (warnings)
        *warnings = ReadFile(errors);
    return result.Out;
}

// Hyphens of every kind as '-', so terms compare as typed.
std::string WithPlainHyphens(std::string text) {
    for (const std::string_view dash : {Hyphen, std::string_view("\u2212")}) {
        for (std::size_t at = text.find(dash); at != std::string::npos; at = text.find(dash, at))
            text.replace(at, dash.size(), "-");
    }
    return text;
}

bool IsWordByte(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return std::isalnum(byte) || byte >= 0x80;
}

// The term as a whole word: "F1" is not found inside "F10", nor "-25" inside "-250".
bool MentionsTerm(const std::string& text, const std::string& term) {
    for (std::size_t at = text.find(term); at != std::string::npos; at = text.find(term, at + 1)) {
        const bool startsWord = at == 0 || !IsWordByte(text[at - 1]) || !IsWordByte(term.front());
        const std::size_t end = at + term.size();
        const bool endsWord =
            end == text.size() || !IsWordByte(text[end]) || !IsWordByte(term.back());
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// The terms of ke --help's rows beyond the file arguments ("DATEI", "*.txt" are examples):
// options, variables and keys, a row such as "F9, Shift-F9" giving two.
std::vector<std::string> HelpTerms() {
    std::vector<std::string> terms;
    std::istringstream lines(UsageText());
    std::string line;
    bool inFiles = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != ' ') {
            inFiles = line == "Dateien:";
            continue;
        }
        if (inFiles || line.size() < 3 || line[2] == ' ')
            continue;
        const std::string term = line.substr(2, line.find("  ", 2) - 2);
        std::size_t from = 0;
        for (std::size_t comma = term.find(", "); comma != std::string::npos;
             comma = term.find(", ", from)) {
            terms.push_back(term.substr(from, comma - from));
            from = comma + 2;
        }
        terms.push_back(term.substr(from));
    }
    return terms;
}

TEST(Manuals, KeyHelpManualAndManualPageExplainEveryTermOfTheUsage) {
    if (!HaveGroff())
        GTEST_SKIP() << "groff is not installed";
    const std::vector<std::string> terms = HelpTerms();
    ASSERT_GT(terms.size(), 10u) << UsageText();
    const std::string keyHelp = ReadFile(KE_SOURCE_DIR "/viewer/manual/ke_hlp.txt");
    const std::string manual = ReadFile(KE_SOURCE_DIR "/viewer/manual/ke_doc.txt");
    const std::string page = WithPlainHyphens(Rendered(KE_SOURCE_DIR "/man/ke.1"));
    ASSERT_FALSE(keyHelp.empty());
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(page.empty());
    for (const std::string& term : terms) {
        EXPECT_TRUE(MentionsTerm(keyHelp, term)) << term << " is missing from KE.HLP";
        EXPECT_TRUE(MentionsTerm(manual, term)) << term << " is missing from KE.DOC";
        EXPECT_TRUE(MentionsTerm(page, term)) << term << " is missing from ke.1";
    }
}

class ManualPage : public ::testing::TestWithParam<const char*> {};

// A line that ends in a hyphen after a letter either breaks a word that has its own hyphen in
// the source ("Alt-Taste") or was hyphenated by groff; the page must have none of the latter.
TEST_P(ManualPage, IsSetWithoutWarningsAndWithoutHyphenation) {
    if (!HaveGroff())
        GTEST_SKIP() << "groff is not installed";
    const std::string path = std::string(KE_SOURCE_DIR "/man/") + GetParam();
    std::string warnings;
    const std::string page = Rendered(path, &warnings);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(warnings, "");
    std::string source = ReadFile(path);
    for (std::size_t at = source.find("\\-"); at != std::string::npos; at = source.find("\\-", at))
        source.replace(at, 2, "-");
    std::istringstream lines(page);
    std::string line;
    std::string next;
    std::getline(lines, line);
    while (std::getline(lines, next)) {
        if (line.ends_with(Hyphen) && line.size() > Hyphen.size() &&
            IsWordByte(line[line.size() - Hyphen.size() - 1])) {
            const std::size_t end = line.size() - Hyphen.size();
            std::size_t start = end;
            while (start > 0 && IsWordByte(line[start - 1]))
                start--;
            const std::string head = line.substr(start, end - start);
            const std::size_t tailStart = next.find_first_not_of(' ');
            const std::string tail =
                next.substr(tailStart, next.find_first_of(" .,;:)", tailStart) - tailStart);
            EXPECT_NE(source.find(head + "-" + tail), std::string::npos)
                << GetParam() << " hyphenates " << head << "-" << tail;
        }
        line = next;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ManualPage, ::testing::Values("ke.1", "ansi2oem.1"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
