// End-to-end: file names holding controls a terminal acts on (C0, DEL, C1 as UTF-8, bidi
// controls) show as visible stand-ins in the window title and the file dialog's list, and none
// of those characters leaves ke in what it writes to the terminal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness/printable.h"
#include "tests/e2e/harness/pty_session.h"

namespace e2e {
namespace {

constexpr Millis kWait(10000);

struct NameCase {
    std::string Name;
    std::string Shown;
};

const std::vector<NameCase> kNames = {
    {"bidi\u202Etxt.exe", "bidi⇄txt.exe"},
    {"iso\u2066la\u2069te\u200F.c", "iso⇄la⇄te⇄.c"},
    {"c1\u009B2J\u0085.txt", "c1␦2J␦.txt"},
    {"esc\x1b[31m.txt", "esc←[31m.txt"},
    {"del\x7f.txt", "del⌂.txt"},
};

// The UTF-8 forms of the C1 and bidi controls.
std::vector<std::string> ForbiddenSequences() {
    std::vector<std::string> sequences;
    for (int byte = 0x80; byte <= 0x9F; ++byte)
        sequences.push_back(std::string("\xC2") + static_cast<char>(byte));
    for (const char* bidi : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E", "\u2066", "\u2067",
                             "\u2068", "\u2069", "\u200E", "\u200F", "\u061C"})
        sequences.push_back(bidi);
    return sequences;
}

bool ScreenShows(const TerminalScreen& s, const std::string& text) {
    for (int r = 0; r < s.Rows(); ++r) {
        if (s.Find(r, text) >= 0)
            return true;
    }
    return false;
}

TEST(KeControlNames, TitleAndFileListShowStandInsAndSendNoControl) {
    char tmpl[] = "/tmp/ke_names_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    for (const NameCase& c : kNames)
        std::ofstream(dir / c.Name) << "Text\n";

    LaunchOptions o;
    o.Argv = {KE_PROGRAM, kNames[0].Name};
    o.Cols = 100;
    o.WorkingDirectory = dir.string();
    o.SetEnv = {{"TERM", "xterm-256color"},
                {"HOME", dir.string()},
                {"LANG", "C.UTF-8"},
                {"LC_ALL", "C.UTF-8"}};
    o.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY"};
    PtySession ke(o);
    ke.Mark();  // from the first byte on
    EXPECT_TRUE(
        ke.WaitFor([&](const TerminalScreen& s) { return s.Find(1, kNames[0].Shown) >= 0; }, kWait))
        << "title:\n"
        << ke.Screen().Dump();

    ke.Press(Key::F3);
    for (const NameCase& c : kNames) {
        EXPECT_TRUE(
            ke.WaitFor([&](const TerminalScreen& s) { return ScreenShows(s, c.Shown); }, kWait))
            << c.Shown << " in the file list:\n"
            << ke.Screen().Dump();
    }
    ke.Press(Key::Escape);
    ASSERT_TRUE(ke.WaitQuiet(Millis(200), kWait));

    const std::string& sent = ke.OutputSinceMark();
    for (const std::string& sequence : ForbiddenSequences()) {
        const std::size_t at = sent.find(sequence);
        EXPECT_EQ(at, std::string::npos)
            << "sent " << Printable(sequence) << " in: "
            << Printable(sent.substr(
                   at == std::string::npos ? 0 : at - std::min<std::size_t>(at, 40), 80));
    }
    ke.PressAlt('x');
    EXPECT_EQ(ke.WaitExit(kWait).Code, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace e2e
