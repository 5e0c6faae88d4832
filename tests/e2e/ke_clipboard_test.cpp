// The real ke in a pseudo-terminal hands copied blocks to the terminal's clipboard: a block
// selected and copied (Ctrl-Ins, the Editor menu) or cut arrives on the pty as OSC 52, and
// decoded it is the block in UTF-8 with LF line ends, from a code page 437 text converted and
// from a UTF-8 text as it is. KE_CLIPBOARD=aus sends nothing; a block
// over the bound is not sent and the message says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness/printable.h"
#include "tests/e2e/harness/pty_session.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace e2e {
namespace {

// Opening of an OSC 52 sequence for the clipboard selection "c"; base64 data follows up to End.
// Inside the fixture the method Start hides this name, so the search for it lives in the free
// function ClipboardTexts.
constexpr std::string_view Start = "\x1b]52;c;";
constexpr std::string_view End = "\x1b\\";

std::string DecodeBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0)
            break;  // '=' padding
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            // Bits already put out stay above the low count + 8 bits, so the mask is needed to cut
            // them off.
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

// The decoded texts of every complete OSC 52 sequence in the output.
std::vector<std::string> ClipboardTexts(std::string_view output) {
    std::vector<std::string> texts;
    for (std::size_t at = output.find(Start); at != std::string_view::npos;
         at = output.find(Start, at + 1)) {
        const std::size_t from = at + Start.size();
        const std::size_t end = output.find(End, from);
        // A sequence whose end has not arrived yet is left out, which lets WaitForCopy go on
        // waiting until the rest is there.
        if (end == std::string_view::npos)
            break;
        texts.push_back(DecodeBase64(output.substr(from, end - from)));
    }
    return texts;
}

class KeClipboard : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep the directories of tests running at the same time apart.
        Dir = fs::temp_directory_path() /
              ("ke-clipboard-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        // Code page 437 umlauts (no valid UTF-8) with CR LF line ends.
        std::ofstream(Dir / "a.txt", std::ios::binary) << "Gr\x81\xE1"
                                                          "e aus K\x94ln\r\nzweite Zeile\r\n";
        // UTF-8 with CJK and an emoji, CR LF line ends.
        std::ofstream(Dir / "u.txt", std::ios::binary) << "日本語 Köln 😀\r\nzweite Zeile\r\n";
    }
    void TearDown() override { fs::remove_all(Dir); }

    std::unique_ptr<PtySession> Start(std::vector<std::string> args,
                                      std::map<std::string, std::string> env = {}) {
        LaunchOptions options;
        options.Argv = {KE_PROGRAM};
        for (auto& a : args)
            options.Argv.push_back(a);
        options.WorkingDirectory = Dir.string();
        // A HOME of its own: no rescues, history or settings of other runs come in.
        options.SetEnv = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"HOME", Dir.string()}};
        for (auto& [k, v] : env)
            options.SetEnv[k] = v;
        options.UnsetEnv = {"KE", "TMUX", "STY", "XDG_STATE_HOME", "XDG_CONFIG_HOME"};
        if (!env.contains("KE_CLIPBOARD"))
            options.UnsetEnv.push_back("KE_CLIPBOARD");
        auto session = std::make_unique<PtySession>(options);
        EXPECT_TRUE(session->WaitForRowText(0, "Hilfe", 5s)) << "no start-up screen";
        EXPECT_TRUE(session->WaitQuiet(Millis(150), 5s));
        return session;
    }

    // Waits until a whole OSC 52 sequence has arrived since the mark.
    static bool WaitForCopy(PtySession& ke) {
        // Looks only at output since the last Mark, so the caller must call Mark before pressing
        // the copy key.
        return ke.WaitFor(
            [&](const TerminalScreen&) { return !ClipboardTexts(ke.OutputSinceMark()).empty(); },
            5s);
    }

    fs::path Dir;
};

TEST_F(KeClipboard, ACopiedOrCutBlockArrivesAsOsc52InUtf8) {
    struct TCase {
        const char* Name;
        const char* File;
        std::function<void(PtySession&)> Select;
        std::function<void(PtySession&)> Copy;
        std::string Text;
    };
    // Two steps down select both lines with their line ends, so the expected text ends in "\n";
    // firstLine stops before the line end, so its text has none.
    auto twoLines = [](PtySession& ke) {
        ke.Press(Key::Down, Shift);
        ke.Press(Key::Down, Shift);
    };
    auto firstLine = [](PtySession& ke) { ke.Press(Key::End, Shift); };
    const TCase cases[] = {
        {"Ctrl-Ins", "a.txt", twoLines, [](PtySession& ke) { ke.Press(Key::Insert, Ctrl); },
         "Grüße aus Köln\nzweite Zeile\n"},
        {"Shift-Del", "a.txt", firstLine, [](PtySession& ke) { ke.Press(Key::Delete, Shift); },
         "Grüße aus Köln"},
        {"menu In's Clipboard Kopieren", "a.txt", firstLine,
         [](PtySession& ke) {
             ke.PressAlt('e');
             // The letter is meant for the open menu, so it waits until the menu is drawn. A
             // failed ASSERT here leaves only the lambda; the test then goes on to WaitForCopy.
             ASSERT_TRUE(ke.WaitForText("Kopieren und", 5s));
             ke.Type("k");
         },
         "Grüße aus Köln"},
        {"menu Kopieren und Löschen", "a.txt", twoLines,
         [](PtySession& ke) {
             ke.PressAlt('e');
             ASSERT_TRUE(ke.WaitForText("Kopieren und", 5s));
             ke.Type("l");
         },
         "Grüße aus Köln\nzweite Zeile\n"},
        {"UTF-8 text, Ctrl-Ins", "u.txt", twoLines,
         [](PtySession& ke) { ke.Press(Key::Insert, Ctrl); }, "日本語 Köln 😀\nzweite Zeile\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new ke for each case, since the cutting cases change the text and the selection has to
        // begin at the top.
        auto ke = Start({c.File});
        c.Select(*ke);
        // Lets the drawing of the selection finish before Mark, so that what follows the mark
        // comes from the copy.
        ASSERT_TRUE(ke->WaitQuiet(Millis(100), 5s));
        ke->Mark();
        c.Copy(*ke);
        ASSERT_TRUE(WaitForCopy(*ke)) << Printable(ke->OutputSinceMark());
        // Comparing the whole list also fails if the block is sent twice.
        EXPECT_EQ(ClipboardTexts(ke->OutputSinceMark()), std::vector<std::string>{c.Text});
        // The next update does not send it again.
        ASSERT_TRUE(ke->WaitQuiet(Millis(100), 5s));
        ke->Mark();
        // A cursor movement makes ke update the screen without copying anything.
        ke->Press(Key::Right);
        ASSERT_TRUE(ke->WaitQuiet(Millis(100), 5s));
        EXPECT_TRUE(ClipboardTexts(ke->OutputSinceMark()).empty());
        ke->Kill();
    }
}

TEST_F(KeClipboard, KeClipboardAusSendsNothingAndKesClipboardStillWorks) {
    auto ke = Start({"a.txt"}, {{"KE_CLIPBOARD", "aus"}});
    ke->Press(Key::End, Shift);
    ke->Mark();
    ke->Press(Key::Insert, Ctrl);
    // The first line has 14 characters and the second 12, so the cursor comes down at the end of
    // the second line, and the pasted block is expected right behind "zweite Zeile".
    ke->Press(Key::Down);
    ke->Press(Key::Insert, Shift);
    ASSERT_TRUE(ke->WaitForText("zweite ZeileGrüße aus Köln", 5s)) << ke->Screen().Dump();
    ASSERT_TRUE(ke->WaitQuiet(Millis(150), 5s));
    // Searches for the bare introducer, so a sequence for another selection or an incomplete one
    // would be noticed too. Waiting for quiet first gives a late one time to arrive.
    EXPECT_EQ(ke->OutputSinceMark().find("\x1b]52"), std::string::npos);
}

TEST_F(KeClipboard, ABlockOverTheBoundStaysInKesClipboardAndIsReported) {
    {
        std::ofstream big(Dir / "big.txt", std::ios::binary);
        for (int i = 0; i < 1000; ++i)
            big << std::string(69, 'x') << "\n";  // 70 000 bytes
    }
    auto ke = Start({"big.txt"});
    ke->Press(Key::PageDown, Ctrl | Shift);
    ASSERT_TRUE(ke->WaitQuiet(Millis(100), 5s));
    ke->Mark();
    ke->Press(Key::Insert, Ctrl);
    ASSERT_TRUE(ke->WaitForText("Block zu groß für das Terminal", 5s)) << ke->Screen().Dump();
    EXPECT_TRUE(ke->WaitForText("nur im Clipboard von KE.", 5s));
    EXPECT_EQ(ke->OutputSinceMark().find("\x1b]52"), std::string::npos);
    ke->Press(Key::Enter);
    // Once the box is gone, to the text's start (the block no longer selected) and paste there:
    // the thousand lines come before the text's own.
    ASSERT_TRUE(ke->WaitFor(
        [](const TerminalScreen& screen) {
            return screen.Dump().find("nur im Clipboard von KE.") == std::string::npos;
        },
        5s));
    ke->Press(Key::PageUp, Ctrl);
    ke->Press(Key::Insert, Shift);
    ASSERT_TRUE(ke->WaitForText("1001:1", 5s)) << "pasted from KE's clipboard\n"
                                               << ke->Screen().Dump();
}

}  // namespace
}  // namespace e2e
