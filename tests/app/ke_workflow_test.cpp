// The real ke in a pseudo-terminal: a file opened from the command line, edited and saved (the
// bytes on disk and the .BAK checked), two files with the last in front, a failed save shown in
// German, the shell escape handing the terminal over in cooked mode and taking it back, unsaved
// texts kept as NAME.save when the terminal goes away or SIGTERM arrives, and a bracketed paste.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/harness/pty_session.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class KeWorkflow : public ::testing::Test {
  protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() /
              ("ke-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    std::unique_ptr<e2e::PtySession> Start(std::vector<std::string> args,
                                           std::map<std::string, std::string> env = {}) {
        e2e::LaunchOptions options;
        options.Argv = {KE_PROGRAM};
        for (auto& a : args)
            options.Argv.push_back(a);
        options.WorkingDirectory = Dir.string();
        // A HOME of its own: no rescues, history or settings of other runs come in.
        options.SetEnv = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"HOME", Dir.string()}};
        for (auto& [k, v] : env)
            options.SetEnv[k] = v;
        options.UnsetEnv = {"KE", "XDG_STATE_HOME", "XDG_CONFIG_HOME"};
        options.IgnoreHangUp = IgnoreHangUp;
        options.CaptureStderr = true;
        auto session = std::make_unique<e2e::PtySession>(options);
        EXPECT_TRUE(session->WaitForRowText(0, "Hilfe", 5s)) << "no start-up screen";
        return session;
    }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(Dir / name, std::ios::binary) << bytes;
    }

    fs::path Dir;
    bool IgnoreHangUp = false;
};

// How the terminal goes away or the end is asked for, and the exit code ke then ends with.
struct TEnding {
    const char* Name;
    bool IgnoreHangUp;
    bool Terminate;  // SIGTERM instead of closing the terminal
    int Code;
};

// A failure names the ending, not the record's bytes.
void PrintTo(const TEnding& ending, std::ostream* out) {
    *out << ending.Name;
}

class KeEnding : public KeWorkflow, public ::testing::WithParamInterface<TEnding> {};

}  // namespace

TEST_F(KeWorkflow, EditSaveAndQuitLeaveTheFileAndItsBackup) {
    Write("brief.txt", "Hallo\nWelt\n");
    auto ke = Start({"brief.txt"});
    ASSERT_TRUE(ke->WaitForText("Hallo", 3s));
    ke->Type("Neu ");
    ke->Press(e2e::Key::F2);
    ASSERT_TRUE(ke->WaitForText("Neu Hallo", 3s));
    ke->PressAlt('x');
    e2e::ExitStatus status = ke->WaitExit(5s);
    ASSERT_TRUE(status.Exited);
    EXPECT_EQ(status.Code, 0);
    EXPECT_EQ(Read(Dir / "brief.txt"), "Neu Hallo\nWelt\n");
    EXPECT_EQ(Read(Dir / "brief.BAK"), "Hallo\nWelt\n");
}

TEST_F(KeWorkflow, TwoFilesOpenWithTheLastInFront) {
    Write("eins.txt", "erste Datei\n");
    Write("zwei.txt", "zweite Datei\n");
    auto ke = Start({"eins.txt", "zwei.txt"});
    ASSERT_TRUE(ke->WaitForText("zweite Datei", 3s));
    // Cascaded: the first window fills the desktop, the second one lies one cell further in.
    EXPECT_NE(ke->Screen().Row(1).find((Dir / "eins.txt").string()), std::string::npos)
        << ke->Screen().Row(1);
    EXPECT_NE(ke->Screen().Row(2).find((Dir / "zwei.txt").string()), std::string::npos)
        << ke->Screen().Row(2);
    EXPECT_NE(ke->Screen().Row(2).find("╔"), std::string::npos) << "the front window is active";
    ke->PressAlt('x');
    EXPECT_EQ(ke->WaitExit(5s).Code, 0);
}

TEST_F(KeWorkflow, AFailedSaveIsReportedAndNothingIsLost) {
    fs::create_directories(Dir / "weg");
    Write("weg/x.txt", "alt\n");
    auto ke = Start({"weg/x.txt"});
    ASSERT_TRUE(ke->WaitForText("alt", 3s));
    fs::remove_all(Dir / "weg");  // the directory goes away under the editor
    ke->Type("Text ");
    ke->Press(e2e::Key::F2);
    ASSERT_TRUE(ke->WaitForText("Neu anlegen?", 3s)) << "the file is gone: saving asks first";
    ke->Type("y");
    ASSERT_TRUE(ke->WaitForText("Fehler beim", 3s));
    ke->Press(e2e::Key::Enter);
    ke->PressAlt('x');
    ASSERT_TRUE(ke->WaitForText("Speichern?", 3s)) << "the text is still modified";
    ke->Type("n");
    EXPECT_EQ(ke->WaitExit(5s).Code, 0);
    EXPECT_FALSE(fs::exists(Dir / "weg")) << "nothing was written anywhere";
}

TEST_F(KeWorkflow, ShellEscapeHandsOverACookedTerminalAndComesBack) {
    fs::path marker = Dir / "marker.txt";
    fs::path shell = Dir / "shell.sh";
    std::ofstream(shell) << "#!/bin/sh\nstty -a > '" << marker.string() << "'\nexit 0\n";
    fs::permissions(shell, fs::perms::owner_all);
    Write("a.txt", "Inhalt bleibt\n");
    auto ke = Start({"a.txt"}, {{"SHELL", shell.string()}});
    ASSERT_TRUE(ke->WaitForText("Inhalt bleibt", 3s));
    ke->PressAlt('d');
    ASSERT_TRUE(ke->WaitForText("DOS-Shell", 3s));
    ke->Type("d");
    ASSERT_TRUE(ke->WaitFor([&](const e2e::TerminalScreen&) { return fs::exists(marker); }, 5s));
    ASSERT_TRUE(ke->WaitForText("Inhalt bleibt", 5s)) << "the windows are drawn again";
    ASSERT_TRUE(ke->WaitForRowText(0, "Hilfe", 3s));
    std::string modes = Read(marker);
    EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
    EXPECT_NE(modes.find(" echo"), std::string::npos) << modes;
    ke->PressAlt('x');
    EXPECT_EQ(ke->WaitExit(5s).Code, 0);
}

// The terminal goes away while a shell runs in it: the shell ends with it, and ke keeps the
// modified text as it would otherwise.
TEST_F(KeWorkflow, HangUpDuringTheShellEscapeStillKeepsTheText) {
    fs::path marker = Dir / "marker.txt";
    fs::path shell = Dir / "shell.sh";
    std::ofstream(shell) << "#!/bin/sh\n: > '" << marker.string() << "'\nexec sleep 30\n";
    fs::permissions(shell, fs::perms::owner_all);
    Write("a.txt", "alt\n");
    auto ke = Start({"a.txt"}, {{"SHELL", shell.string()}});
    ASSERT_TRUE(ke->WaitForText("alt", 3s));
    ke->Type("neu ");
    ASSERT_TRUE(ke->WaitForText("neu alt", 3s));
    ke->PressAlt('d');
    ASSERT_TRUE(ke->WaitForText("DOS-Shell", 3s));
    ke->Type("d");
    ASSERT_TRUE(ke->WaitFor([&](const e2e::TerminalScreen&) { return fs::exists(marker); }, 5s));
    ke->HangUp();
    e2e::ExitStatus status = ke->WaitExit(10s);
    ASSERT_TRUE(status.Exited) << "signal " << status.Signal;
    EXPECT_EQ(status.Code, 129);
    EXPECT_EQ(Read(Dir / "a.txt.save"), "neu alt\n");
    EXPECT_EQ(Read(Dir / "a.txt"), "alt\n");
}

TEST_F(KeWorkflow, ShellEscapeWithoutAShellComesBackUnchanged) {
    auto ke = Start({}, {{"SHELL", (Dir / "gibt-es-nicht").string()}});
    ke->PressAlt('d');
    ASSERT_TRUE(ke->WaitForText("DOS-Shell", 3s));
    ke->Type("d");
    ASSERT_TRUE(ke->WaitQuiet(300ms, 5s));
    ASSERT_TRUE(ke->WaitForRowText(0, "Hilfe", 3s));
    ke->PressAlt('x');
    EXPECT_EQ(ke->WaitExit(5s).Code, 0);
}

TEST_F(KeWorkflow, HelpKeyOpensTheInstalledKeyReferenceFromAnyDirectory) {
    auto ke = Start({});
    ke->Press(e2e::Key::F1, e2e::Alt);
    ASSERT_TRUE(ke->WaitForText("KE.HLP", 3s));
    EXPECT_TRUE(ke->WaitForText("Kurzhilfe", 3s));
    ke->PressAlt('x');
    EXPECT_EQ(ke->WaitExit(5s).Code, 0);
}

// Only the modified text is written aside, beside its file and never over an earlier rescue;
// the file itself and its backup stay as they were.
TEST_P(KeEnding, ModifiedTextsAreKeptAsSaveFiles) {
    const TEnding& ending = GetParam();
    IgnoreHangUp = ending.IgnoreHangUp;
    Write("brief.txt", "Original\n");
    Write("notiz.txt", "unberührt\n");
    Write("brief.txt.save", "frühere Rettung\n");
    // Older than its file: written a clock tick after it, the rescue would be offered back at
    // the start and stand in front of the text.
    fs::last_write_time(Dir / "brief.txt.save", fs::last_write_time(Dir / "brief.txt") - 1h);
    auto ke = Start({"notiz.txt", "brief.txt"});
    // Generous waits: on a machine busy with other builds two texts can take seconds to open.
    ASSERT_TRUE(ke->WaitForText("Original", 10s));
    ke->Type("Neu ");
    ASSERT_TRUE(ke->WaitForText("Neu Original", 10s));
    if (ending.Terminate)
        ke->Signal(SIGTERM);
    else
        ke->HangUp();
    e2e::ExitStatus status = ke->WaitExit(10s);
    ASSERT_TRUE(status.Exited) << "signal " << status.Signal;
    EXPECT_EQ(status.Code, ending.Code);
    EXPECT_EQ(Read(Dir / "brief.txt.save.1"), "Neu Original\n");
    EXPECT_EQ(Read(Dir / "brief.txt.save"), "frühere Rettung\n");
    EXPECT_EQ(Read(Dir / "brief.txt"), "Original\n");
    EXPECT_FALSE(fs::exists(Dir / "notiz.txt.save")) << "an unmodified text is not written";
    EXPECT_FALSE(fs::exists(Dir / "brief.BAK"));
    EXPECT_EQ(ke->Stderr(), "ke: " + (Dir / "brief.txt").string() + " gerettet in " +
                                (Dir / "brief.txt.save.1").string() + "\n");
    if (ending.Terminate) {
        EXPECT_NE(ke->OutputSinceMark().find("\x1b[?1049l"), std::string::npos);
        EXPECT_NE(ke->TerminalModes().c_lflag & ICANON, 0u) << "the terminal is given back";
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, KeEnding,
                         ::testing::Values(TEnding{"HangUp", false, false, 129},
                                           TEnding{"HangUpIgnoredSoTheReadFails", true, false, 129},
                                           TEnding{"Sigterm", false, true, 143}),
                         [](const ::testing::TestParamInfo<TEnding>& info) {
                             return std::string(info.param.Name);
                         });

// What the terminal pastes lands byte for byte: leading blanks without auto-indent added, a tab,
// ^K^B and an arrow key's bytes as text, 2 MB of lines; one undo takes all of it back.
TEST_F(KeWorkflow, BracketedPasteLandsByteForByteInOneUndoStep) {
    auto ke = Start({"neu.txt"});
    std::string text = "  eingerückt\n\tTab\n\x0b\x02 kein Block\x1b[A\n";
    while (text.size() < 2'000'000)
        text += "    Zeile " + std::to_string(text.size()) + " ~ [200~ Ende\n";
    std::string sent = text;
    for (char& c : sent)
        c = c == '\n' ? '\r' : c;  // terminals paste line ends as CR
    // A new text under a UTF-8 locale is UTF-8: the paste is kept as the terminal sent it.
    const std::string& stored = text;
    ke->Send("\x1b[200~" + sent + "\x1b[201~");
    ke->Press(e2e::Key::F2);
    ASSERT_TRUE(ke->WaitFor(
        [&](const e2e::TerminalScreen&) {
            return fs::exists(Dir / "neu.txt") && fs::file_size(Dir / "neu.txt") == stored.size();
        },
        20s));
    EXPECT_TRUE(Read(Dir / "neu.txt") == stored) << "the saved bytes differ from the paste";
    ke->Press(e2e::Key::F9);
    ke->Press(e2e::Key::F2);
    ASSERT_TRUE(ke->WaitFor(
        [&](const e2e::TerminalScreen&) { return fs::file_size(Dir / "neu.txt") == 0; }, 10s))
        << "one undo took the whole paste back";
    ke->PressAlt('x');
    EXPECT_EQ(ke->WaitExit(5s).Code, 0);
}

// A UTF-8 file and a code page 437 file edited with the terminal's own bytes: "ä" typed,
// Delete on a CJK character, "€" pasted (refused in the code page 437 text), "Köln" found in
// both, and each saved in its own encoding; a UTF-8 file name typed in the file dialog.
TEST_F(KeWorkflow, Utf8AndCodePage437TextsKeepTheirEncoding) {
    Write("utf.txt", "中文 Köln\n");
    Write("dos.txt", "K\x94ln\r\n");
    Write("Grüße.txt", "Hallo Welt\n");
    auto ke = Start({"utf.txt", "dos.txt"});
    ASSERT_TRUE(ke->WaitForText("CP437 CR LF", 3s)) << ke->Screen().Dump();
    ke->Type("ä");
    ke->Send("\x1b[200~€\x1b[201~");
    ASSERT_TRUE(ke->WaitForText("U+20AC fehlt in Codepage 437", 3s)) << ke->Screen().Dump();
    ke->Press(e2e::Key::Enter);
    ke->Send(
        "\x11"
        "f");  // ^Q F
    ASSERT_TRUE(ke->WaitForText("Suchen", 3s)) << ke->Screen().Dump();
    ke->Type("köln\r");
    ASSERT_TRUE(ke->WaitForText(" 1:6 ", 3s)) << ke->Screen().Dump();
    ke->Press(e2e::Key::F2);
    ASSERT_TRUE(ke->WaitFor(
        [&](const e2e::TerminalScreen&) { return Read(Dir / "dos.txt") == "\x84K\x94ln\r\n"; }, 3s))
        << Read(Dir / "dos.txt");

    ke->Press(e2e::Key::F6);
    ASSERT_TRUE(ke->WaitForText("UTF-8 LF", 3s)) << ke->Screen().Dump();
    ke->Press(e2e::Key::Delete);
    ke->Type("ä");
    ke->Send("\x1b[200~€\x1b[201~");
    ASSERT_TRUE(ke->WaitForText("ä€文 Köln", 3s)) << ke->Screen().Dump();
    ke->Send("\x0c");  // ^L: the same search again
    ASSERT_TRUE(ke->WaitForText(" 1:10 ", 3s)) << ke->Screen().Dump();
    ke->Press(e2e::Key::F2);
    ASSERT_TRUE(ke->WaitFor(
        [&](const e2e::TerminalScreen&) { return Read(Dir / "utf.txt") == "ä€文 Köln\n"; }, 3s))
        << Read(Dir / "utf.txt");
    // A name typed in the file dialog as the terminal's UTF-8 opens that file, titled so.
    ke->Press(e2e::Key::F3);
    ASSERT_TRUE(ke->WaitForText("Grüße.txt", 3s)) << "listed as UTF-8\n" << ke->Screen().Dump();
    ke->Type("Grüße.txt\r");
    ASSERT_TRUE(ke->WaitForText("Hallo Welt", 3s)) << ke->Screen().Dump();
    EXPECT_NE(ke->Screen().Row(1).find("/Grüße.txt"), std::string::npos) << ke->Screen().Row(1);
    ke->PressAlt('x');
    EXPECT_EQ(ke->WaitExit(5s).Code, 0);
}
