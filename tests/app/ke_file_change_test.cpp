// The real ke in a pseudo-terminal with its file changed from outside: for each kind of change
// F2 asks before overwriting, and Yes or Esc leave exactly the bytes they promise on disk; a
// focus report from the terminal and the return from the shell escape tell of a change, offering
// to load an unmodified text and keeping a modified one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "tests/e2e/harness/pty_session.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Gives each test a directory with d/brief.txt holding "alt\n", and starts ke on it in a
// pseudo-terminal. The file lies one level down so that a test can lock its directory while HOME,
// the level above, stays usable.
class KeFileChange : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, the counter the tests
        // within one program.
        Dir = fs::temp_directory_path() /
              ("ke-e2e-fc-" + std::to_string(::getpid()) + "-" + std::to_string(Counter++));
        fs::remove_all(Dir);
        fs::create_directories(Dir / "d");
        File = Dir / "d" / "brief.txt";
        Write(File, "alt\n");
    }
    void TearDown() override {
        // A test that stops early can leave the directory locked, and remove_all could not empty
        // it then.
        fs::permissions(Dir / "d", fs::perms::owner_all);
        fs::remove_all(Dir);
    }

    // Returns once the file's text is on the screen, so keys sent afterwards meet a loaded text.
    // Entries of env are set last and win over the defaults.
    std::unique_ptr<e2e::PtySession> Start(std::map<std::string, std::string> env = {}) {
        e2e::LaunchOptions options;
        options.Argv = {KE_PROGRAM, File.string()};
        options.WorkingDirectory = Dir.string();
        // A HOME of its own: no rescues, history or settings of other runs come in.
        options.SetEnv = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"HOME", Dir.string()}};
        for (auto& [k, v] : env)
            options.SetEnv[k] = v;
        // The XDG variables take precedence over HOME, so inherited ones would undo the
        // separation.
        options.UnsetEnv = {"KE", "XDG_STATE_HOME", "XDG_CONFIG_HOME"};
        auto session = std::make_unique<e2e::PtySession>(options);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(session->WaitForText("alt", 5s)) << "no file shown";
        return session;
    }
    // A missing or unreadable file gives "", so a test that must tell it from an empty one checks
    // for existence first.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& p, const std::string& bytes) {
        // Rewrites the file in place; the temporary stream is closed at the end of the statement,
        // so the bytes can be read by others on return.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Ends ke, giving up the text when it is still modified.
    static void Quit(e2e::PtySession& ke) {
        ke.PressAlt('x');
        // The question comes only for a modified text, so its absence is no failure. "n" leaves
        // the file as it is.
        if (ke.WaitForText("Speichern?", 2s))
            ke.Type("n");
        EXPECT_EQ(ke.WaitExit(5s).Code, 0);
    }

    static inline int Counter = 0;
    fs::path Dir;
    fs::path File;
};

struct OutsideChange {
    const char* Name;
    const char* Question;  // a part of the question F2 asks
    // Changes the file and returns what is on disk afterwards (nullopt: nothing).
    std::function<std::optional<std::string>(KeFileChange& test, const fs::path& file)> Do;
};

// The hardest change to notice: four bytes again, in the same inode, with the old modification
// time. Only the content and the inode's change time differ, and utimensat cannot put the latter
// back.
std::optional<std::string> SameSizeTimePutBack(KeFileChange&, const fs::path& file) {
    struct stat before;
    stat(file.c_str(), &before);
    std::ofstream(file, std::ios::binary) << "ALT\n";
    // The order is fixed by utimensat: access time first, then modification time, both to the
    // nanosecond.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
    return "ALT\n";
}

std::optional<std::string> OtherSize(KeFileChange&, const fs::path& file) {
    std::ofstream(file, std::ios::binary) << "viel mehr Inhalt\n";
    return "viel mehr Inhalt\n";
}

// Again four bytes, but in another inode, the way many programs save. The new file is made in the
// same directory, so the rename stays within one file system.
std::optional<std::string> ReplacedByRename(KeFileChange&, const fs::path& file) {
    const fs::path other = file.parent_path() / "neu.tmp";
    std::ofstream(other, std::ios::binary) << "neu\n";
    fs::rename(other, file);
    return "neu\n";
}

std::optional<std::string> Deleted(KeFileChange&, const fs::path& file) {
    fs::remove(file);
    return std::nullopt;
}

// Each of the four changes runs with both answers, which makes eight tests.
class KeFileChangeOnSave : public KeFileChange,
                           public ::testing::WithParamInterface<std::tuple<OutsideChange, bool>> {};

TEST_P(KeFileChangeOnSave, F2AsksAndTheAnswerDecidesTheBytesOnDisk) {
    const auto& [change, yes] = GetParam();
    auto ke = Start();
    ke->Type("mein ");
    // Waits until the typing shows, so that the change happens after ke has loaded and modified
    // the text.
    ASSERT_TRUE(ke->WaitForText("mein alt", 3s));
    const std::optional<std::string> outside = change.Do(*this, File);
    ke->Press(e2e::Key::F2);
    ASSERT_TRUE(ke->WaitForText(change.Question, 3s)) << ke->Screen().Dump();
    if (yes)
        ke->Type("y");
    else
        ke->Press(e2e::Key::Escape);
    // Lets the answer take effect before the disk is read.
    ASSERT_TRUE(ke->WaitQuiet(200ms, 3s));
    if (yes) {
        EXPECT_EQ(Read(File), "mein alt\n");
    } else {
        // Checked first, since Read gives "" for a deleted file; Esc must not create it again.
        ASSERT_EQ(fs::exists(File), outside.has_value());
        if (outside) {
            EXPECT_EQ(Read(File), *outside);
        }
        EXPECT_TRUE(ke->Screen().Find(1, "mein alt") >= 0 || ke->Screen().Find(2, "mein alt") >= 0)
            << "the text stays as it was:\n"
            << ke->Screen().Dump();
    }
    Quit(*ke);
}

const OutsideChange Changes[] = {
    {"SameSizeTimePutBack", "Überschreiben?", SameSizeTimePutBack},
    {"OtherSize", "Überschreiben?", OtherSize},
    {"ReplacedByRename", "Überschreiben?", ReplacedByRename},
    {"Deleted", "Neu anlegen?", Deleted},
};

INSTANTIATE_TEST_SUITE_P(Changes, KeFileChangeOnSave,
                         ::testing::Combine(::testing::ValuesIn(Changes), ::testing::Bool()),
                         [](const auto& info) {
                             // Gives names such as OtherSize_Yes.
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) ? "_Yes" : "_Esc");
                         });

// Two editors on one file: the second saves first; the first one's F2 asks, and Esc keeps the
// second one's bytes.
TEST_F(KeFileChange, ASecondKeSavingFirstIsNotOverwrittenUnasked) {
    // Both load "alt", and the first is already modified when the second saves, so its text rests
    // on bytes that are no longer on disk.
    auto first = Start();
    first->Type("eins ");
    auto second = Start();
    second->Type("zwei ");
    second->Press(e2e::Key::F2);
    ASSERT_TRUE(second->WaitQuiet(200ms, 3s));
    ASSERT_EQ(Read(File), "zwei alt\n");
    Quit(*second);
    first->Press(e2e::Key::F2);
    ASSERT_TRUE(first->WaitForText("Überschreiben?", 3s));
    first->Press(e2e::Key::Escape);
    ASSERT_TRUE(first->WaitQuiet(200ms, 3s));
    EXPECT_EQ(Read(File), "zwei alt\n");
    first->Press(e2e::Key::F2);
    ASSERT_TRUE(first->WaitForText("Überschreiben?", 3s)) << "asked again: nothing was agreed";
    first->Type("y");
    ASSERT_TRUE(first->WaitQuiet(200ms, 3s));
    EXPECT_EQ(Read(File), "eins alt\n");
    Quit(*first);
}

TEST_F(KeFileChange, ADirectoryThatCannotBeLookedIntoIsAskedAbout) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root looks into every directory";
    auto ke = Start();
    ke->Type("mein ");
    // Without search permission the file can be neither found nor ruled out, so ke has its own
    // question instead of the ones for a changed or a deleted file.
    fs::permissions(Dir / "d", fs::perms::none);
    ke->Press(e2e::Key::F2);
    ASSERT_TRUE(ke->WaitForText("geprüft", 3s)) << ke->Screen().Dump();
    ke->Press(e2e::Key::Escape);
    // Must come before the comparison, or Read could not open the file and would give "".
    fs::permissions(Dir / "d", fs::perms::owner_all);
    EXPECT_EQ(Read(File), "alt\n");
    Quit(*ke);
}

TEST_F(KeFileChange, AFocusReportOffersToLoadAnUnmodifiedTextAndWarnsAModifiedOne) {
    auto ke = Start();
    OtherSize(*this, File);
    ke->Send("\x1b[I");
    ASSERT_TRUE(ke->WaitForText("Neu laden?", 3s)) << ke->Screen().Dump();
    ke->Type("y");
    ASSERT_TRUE(ke->WaitForText("viel mehr Inhalt", 3s));
    // Loading has made the new bytes the known state, so a second focus must stay silent. Absence
    // can only be checked after a quiet spell, and on each row.
    ke->Send("\x1b[O\x1b[I");
    ASSERT_TRUE(ke->WaitQuiet(300ms, 3s));
    for (int row = 0; row < ke->Screen().Rows(); ++row)
        EXPECT_LT(ke->Screen().Find(row, "Neu laden?"), 0) << "nothing new to tell";

    ke->Type("mein ");
    ReplacedByRename(*this, File);
    ke->Send("\x1b[I");
    ASSERT_TRUE(ke->WaitForText("bleiben im Fenster", 3s)) << ke->Screen().Dump();
    // For a modified text this is a notice to confirm, with no offer to load.
    ke->Press(e2e::Key::Enter);
    ASSERT_TRUE(ke->WaitForText("mein viel mehr", 3s)) << "the modified text stays";
    EXPECT_EQ(Read(File), "neu\n");
    Quit(*ke);
}

// No focus report is sent here: the return from the shell alone must trigger the check.
TEST_F(KeFileChange, BackFromTheShellAChangedFileIsOfferedForLoading) {
    const fs::path shell = Dir / "shell.sh";
    // Stands in for the user's shell through SHELL: it overwrites the file and exits at once. The
    // doubled backslash leaves \n for the script's printf to turn into a line break.
    std::ofstream(shell) << "#!/bin/sh\nprintf 'aus der Shell\\n' > '" << File.string()
                         << "'\nexit 0\n";
    fs::permissions(shell, fs::perms::owner_all);
    auto ke = Start({{"SHELL", shell.string()}});
    ke->PressAlt('d');
    ASSERT_TRUE(ke->WaitForText("DOS-Shell", 3s));
    ke->Type("d");
    ASSERT_TRUE(ke->WaitForText("Neu laden?", 5s)) << ke->Screen().Dump();
    ke->Type("y");
    ASSERT_TRUE(ke->WaitForText("aus der Shell", 3s));
    Quit(*ke);
}

}  // namespace
