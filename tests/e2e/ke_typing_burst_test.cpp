// A burst of typing in the real ke: 10 000 characters in one write (as a paste into a
// terminal without bracketed paste delivers them) all arrive, in order, and are saved as sent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/harness/pty_session.h"

namespace e2e {
namespace {

constexpr Millis kWait(20000);

TEST(KeTypingBurst, TenThousandCharactersArriveWholeAndInOrder) {
    char tmpl[] = "/tmp/ke_e2e_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    // 196 numbered lines ending in Enter, 10 000 characters: a line out of place, doubled or
    // cut short shows in the saved file.
    std::string typed;
    for (int i = 1; i <= 196; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%03d %s", i,
                      std::string(45 + i % 7, 'a' + i % 26).c_str());
        typed += line;
        typed += '\r';
    }
    typed.resize(9'999);
    typed += '\r';
    ASSERT_EQ(typed.size(), 10'000u);

    LaunchOptions o;
    o.Argv = {KE_PROGRAM, "burst.txt"};
    o.WorkingDirectory = dir;
    o.SetEnv = {
        {"TERM", "xterm-256color"}, {"HOME", dir}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    o.UnsetEnv = {"KE", "COLORTERM", "TMUX", "STY"};
    PtySession ke(o);
    ASSERT_TRUE(ke.WaitForText("F2 Speichern", kWait)) << ke.Screen().Dump();
    ke.Send(typed);
    // The screen settles on the last line once everything is handled.
    const std::string last = typed.substr(typed.rfind('\r', typed.size() - 2) + 1, 20);
    ASSERT_TRUE(ke.WaitForText(last, kWait)) << ke.Screen().Dump();
    ke.Press(Key::F2);
    ke.PressAlt('x');
    const ExitStatus status = ke.WaitExit(kWait);
    EXPECT_TRUE(status.Exited && status.Code == 0) << ke.Screen().Dump();

    std::string expected = typed;
    std::replace(expected.begin(), expected.end(), '\r', '\n');
    std::ifstream in(dir + "/burst.txt", std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), expected);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace e2e
