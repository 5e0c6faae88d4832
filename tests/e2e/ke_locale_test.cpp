// The real ke in a pseudo-terminal under the locales a session brings: a locale named UTF-8 makes
// ke a UTF-8 program whether or not the system has it installed (de_DE.UTF-8 and de_DE.utf8 are
// not on the test machines, C.UTF-8 is), no locale at all as well; under C and POSIX the texts are
// code page 437 and what the terminal sends as UTF-8 is typed as its characters, no refusal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/harness/pty_session.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace e2e {
namespace {

TEST(KeLocale, ALocaleNamedUtf8MakesKeUtf8InstalledOrNot) {
    struct TCase {
        const char* Name;
        std::map<std::string, std::string> Env;
        bool Utf8;
    };
    const TCase cases[] = {
        {"de_DE.UTF-8", {{"LANG", "de_DE.UTF-8"}}, true},
        {"de_DE.utf8 in LC_CTYPE", {{"LANG", "C"}, {"LC_CTYPE", "de_DE.utf8"}}, true},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, true},
        {"C", {{"LANG", "C"}}, false},
        {"POSIX in LC_ALL", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "POSIX"}}, false},
        {"unset", {}, true},
    };
    const fs::path dir = fs::temp_directory_path() / ("ke-locale-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ofstream(dir / "t.txt", std::ios::binary | std::ios::trunc) << "Köln\n";
        LaunchOptions options;
        options.Argv = {KE_PROGRAM, "t.txt"};
        options.WorkingDirectory = dir.string();
        options.SetEnv = {{"TERM", "xterm-256color"}, {"HOME", dir.string()}};
        for (const auto& [name, value] : c.Env)
            options.SetEnv[name] = value;
        options.UnsetEnv = {"KE", "TMUX", "STY", "KE_CLIPBOARD"};
        for (const char* name : {"LANG", "LC_ALL", "LC_CTYPE"}) {
            if (!c.Env.contains(name))
                options.UnsetEnv.push_back(name);
        }
        PtySession ke(options);
        // The menus in German either way: with umlauts, or spelt out without them.
        ASSERT_TRUE(ke.WaitForRowText(0, c.Utf8 ? "Rückgängig" : "Ruckgangig", 5s))
            << ke.Screen().Dump();
        if (c.Utf8) {
            EXPECT_TRUE(ke.WaitForRowText(2, "Köln", 5s)) << ke.Screen().Dump();
        }
        ASSERT_TRUE(ke.WaitQuiet(Millis(150), 5s));
        // What the terminal sends is UTF-8, whatever the locale says.
        ke.Type("Grüße ");
        ASSERT_TRUE(ke.WaitForRowText(2, c.Utf8 ? "Grüße Köln" : "Gruse", 5s))
            << ke.Screen().Dump();
        ke.Press(Key::F2);
        ASSERT_TRUE(ke.WaitQuiet(Millis(150), 5s));
        ke.PressAlt('x');
        EXPECT_TRUE(ke.WaitExit(5s).Exited);
        std::ifstream saved(dir / "t.txt", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(saved), {}};
        // A UTF-8 text takes it as UTF-8; a code page 437 one as its bytes, the file's own kept.
        EXPECT_EQ(bytes, c.Utf8 ? "Grüße Köln\n"
                                : "Gr\x81\xe1"
                                  "e Köln\n");
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace e2e
