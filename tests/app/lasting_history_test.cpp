// The history that lasts between runs: the dialogs' lists and the files' places written and
// read back through the fake host, damaged and unwritable history files, the bounds, and on
// the real disk the file's mode and a link planted in its place.
#include "app/lasting_history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/dialogs/history_list.h"
#include "framework/editor/file_editor.h"
#include "framework/host/fake_host.h"
#include "tests/framework/editor/byte_literals.h"

namespace {

// Simulates two runs of the program within one process: a test fills the dialogs' lists and the
// editors' places, saves them, clears what is in memory, loads the file again and compares. The
// lists and places outlive a single test, so the fixture clears them before and after each one.
// Most tests swap in a fake host with its own files and environment; the last one uses the real
// disk, where permissions and links can be checked. This path follows from the HOME that SetUp
// sets while XDG_STATE_HOME is absent.
const std::string HistoryFile = "/home/anna/.local/state/ke/history";

class LastingHistory : public ::testing::Test {
  protected:
    void SetUp() override {
        Host.Env["HOME"] = "/home/anna";
        Host.AddDirectory("/home/anna");
        Host.AddDirectory("/texte");
        ClearHistory();
        ClearLastingHistory();
    }
    void TearDown() override {
        ClearHistory();
        ClearLastingHistory();
    }
    std::unique_ptr<TFileEditor> Open(const std::string& path) {
        return std::make_unique<TFileEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, path);
    }

    // Declared before Installed: members are destroyed in reverse order, so the host outlives the
    // object that holds it installed.
    TFakeHost Host;
    TScopedHost Installed{Host};
};

TEST_F(LastingHistory, ListsAndPlacesComeBackInTheNextRun) {
    Host.WriteFile("/texte/a.txt", "eins\nzwei\r\ndrei vier\n");
    Host.WriteFile("/texte/b.txt", "x\ny\n");
    HistoryAdd(10, "alt");
    HistoryAdd(10, "neu");
    // The file keeps one entry per line, so a backslash, a line feed and a carriage return in the
    // entry must be escaped on writing and restored on reading.
    HistoryAdd(11, "mit \\ und\nZeilenende\r");
    HistoryAdd(101, "*.TXT");
    {
        auto a = Open("/texte/a.txt");
        a->SetCurPtr(16_at, smNone);  // line 2, column 5
        KeepFilePlace(*a);
        auto b = Open("/texte/b.txt");
        b->SetCurPtr(2_at, smNone);
        KeepFilePlace(*b);
    }
    SaveLastingHistory(Host);
    ASSERT_TRUE(Host.FileBytes(HistoryFile).has_value());
    EXPECT_EQ(LastingHistoryProblem(), "");

    // The next run.
    ClearHistory();
    ClearLastingHistory();
    LoadLastingHistory(Host);
    EXPECT_EQ(LastingHistoryProblem(), "");
    ASSERT_EQ(HistoryCount(10), 2u);
    EXPECT_EQ(HistoryStr(10, 0), "neu");
    EXPECT_EQ(HistoryStr(10, 1), "alt");
    EXPECT_EQ(HistoryStr(11, 0), "mit \\ und\nZeilenende\r");
    EXPECT_EQ(HistoryStr(101, 0), "*.TXT");
    EXPECT_EQ(KeptFilePlace(*Open("/texte/a.txt")), std::optional<TTextBuffer::Pos>(16));
    EXPECT_EQ(KeptFilePlace(*Open("/texte/b.txt")), std::optional<TTextBuffer::Pos>(2));
    EXPECT_EQ(KeptFilePlace(*Open("/texte/c.txt")), std::nullopt);
    // Written again as read, byte for byte.
    const std::string first = *Host.FileBytes(HistoryFile);
    // Loading must rebuild the lists in their old order; if it reversed them, this second save
    // would differ from the first.
    SaveLastingHistory(Host);
    EXPECT_EQ(*Host.FileBytes(HistoryFile), first);
}

TEST_F(LastingHistory, APlaceStaysInsideATextThatChanged) {
    Host.Env["XDG_STATE_HOME"] = "/state";
    // A place line holds line, column and path. XDG_STATE_HOME wins over the HOME from SetUp, so
    // the file is read from /state.
    Host.WriteFile("/state/ke/history",
                   "KE history 1\nplace 9 3 /texte/kurz.txt\nplace 0 3 /texte/gr.txt\n");
    Host.WriteFile("/texte/kurz.txt", "ab\ncd");
    // The literal is split before the "e" because a hex escape takes in each hex digit that
    // follows it.
    Host.WriteFile("/texte/gr.txt",
                   "Gr\xC3\xBC\xC3\x9F"
                   "e");
    LoadLastingHistory(Host);
    EXPECT_EQ(LastingHistoryProblem(), "");
    // Beyond the last line: the end of the last line.
    EXPECT_EQ(KeptFilePlace(*Open("/texte/kurz.txt")), std::optional<TTextBuffer::Pos>(5));
    // Inside a character of several bytes: at its start (read as UTF-8 on a Unicode screen).
    auto gr = Open("/texte/gr.txt");
    // Must come before the place is asked for: as UTF-8, bytes 2 and 3 are one character, so
    // column 3 moves back to 2.
    gr->SetEncoding(TTextEncoding::Utf8);
    EXPECT_EQ(KeptFilePlace(*gr), std::optional<TTextBuffer::Pos>(2));
}

TEST_F(LastingHistory, ADamagedFileIsLeftOutWholeAndNamedOnce) {
    // Several cases put a good line for list 10 beside the fault, to show that nothing of such a
    // file is kept. The last one passes its length because it starts with a NUL, where a plain
    // literal would end.
    const std::vector<std::string> damaged = {
        "",
        "KE history 2\nlist 10 a\n",
        "list 10 a\n",
        "KE history 1\nlist 10 a\nunknown line\n",
        "KE history 1\nlist 300 a\n",
        "KE history 1\nlist x a\n",
        "KE history 1\nlist 10 a\\q\n",
        "KE history 1\nlist 10 \n",
        "KE history 1\nplace 1 /texte/a.txt\n",
        "KE history 1\n" + std::string(5 << 20, 'x'),
        std::string("\0\1\2\3", 4),
    };
    for (const std::string& bytes : damaged) {
        // Cut to 40 bytes because one case is over 5 MiB long.
        SCOPED_TRACE(bytes.substr(0, 40));
        ClearHistory();
        ClearLastingHistory();
        Host.WriteFile(HistoryFile, bytes);
        LoadLastingHistory(Host);
        EXPECT_EQ(HistoryCount(10), 0u);
        EXPECT_EQ(LastingHistoryProblem(), "KE: Die Verlaufsdatei " + HistoryFile +
                                               " ist fehlerhaft und wurde nicht gelesen.");
        // The run goes on and writes a sound one.
        HistoryAdd(10, "b");
        SaveLastingHistory(Host);
        // Just the header and the new entry: nothing from the damaged file finds its way into the
        // next one.
        EXPECT_EQ(*Host.FileBytes(HistoryFile), "KE history 1\nlist 10 b\n");
    }
}

TEST_F(LastingHistory, AFolderThatCannotBeMadeIsNamedAtTheEnd) {
    // A plain file stands where the folder ke belongs, so the folder cannot be created.
    Host.WriteFile("/home/anna/.local/state/ke", "a file, no folder");
    HistoryAdd(10, "a");
    SaveLastingHistory(Host);
    EXPECT_EQ(LastingHistoryProblem(),
              "KE: Der Verlauf konnte nicht nach " + HistoryFile + " geschrieben werden.");
    // A missing history file is no problem.
    ClearLastingHistory();
    Host.Remove("/home/anna/.local/state/ke");
    LoadLastingHistory(Host);
    EXPECT_EQ(LastingHistoryProblem(), "");
}

TEST_F(LastingHistory, WhereTheFileIs) {
    EXPECT_EQ(LastingHistoryPath(Host), HistoryFile);
    Host.Env["XDG_STATE_HOME"] = "relativ";  // not absolute: not taken
    EXPECT_EQ(LastingHistoryPath(Host), HistoryFile);
    Host.Env["XDG_STATE_HOME"] = "/var/state";
    EXPECT_EQ(LastingHistoryPath(Host), "/var/state/ke/history");
    Host.Env.clear();
    EXPECT_EQ(LastingHistoryPath(Host), "");
}

TEST_F(LastingHistory, TheFilesClosedLastAreKept) {
    // The names checked below assume that KeptFilePlaces is 500: of f0 to f519 the oldest twenty,
    // f0 to f19, drop out. Change the constant and those names together.
    for (std::size_t i = 0; i < KeptFilePlaces + 20; ++i) {
        const std::string path = "/texte/f" + std::to_string(i);
        Host.WriteFile(path, "ab");
        auto editor = Open(path);
        editor->SetCurPtr(1_at, smNone);
        KeepFilePlace(*editor);
    }
    SaveLastingHistory(Host);
    ClearLastingHistory();
    LoadLastingHistory(Host);
    EXPECT_EQ(KeptFilePlace(*Open("/texte/f19")), std::nullopt);
    EXPECT_EQ(KeptFilePlace(*Open("/texte/f20")), std::optional<TTextBuffer::Pos>(1));
    EXPECT_EQ(KeptFilePlace(*Open("/texte/f519")), std::optional<TTextBuffer::Pos>(1));
}

// On the real disk: a private file, and a link planted in its place is replaced, never
// followed.
TEST(LastingHistoryOnDisk, IsPrivateAndReplacesALinkPlantedInItsPlace) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ke-history-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "state" / "ke");
    std::ofstream(dir / "target") << "keep";
    std::filesystem::create_symlink(dir / "target", dir / "state" / "ke" / "history");
    const char* before = std::getenv("XDG_STATE_HOME");
    // Copied because setenv may invalidate the text getenv points to; later the pointer itself is
    // just compared with null.
    const std::string saved = before != nullptr ? before : "";
    setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    ClearHistory();
    ClearLastingHistory();
    HistoryAdd(10, "geheim");
    SaveLastingHistory(NativeHost());
    EXPECT_EQ(LastingHistoryProblem(), "");
    std::ifstream target(dir / "target");
    std::string kept((std::istreambuf_iterator<char>(target)), {});
    EXPECT_EQ(kept, "keep");
    struct stat st {};
    // lstat does not follow links, so a regular file here proves that the link itself was
    // replaced.
    ASSERT_EQ(lstat((dir / "state" / "ke" / "history").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A new folder is the owner's only.
    std::filesystem::remove_all(dir / "state");
    // With the state folder gone, saving has to create the folders itself, which lets their mode
    // be checked.
    SaveLastingHistory(NativeHost());
    ASSERT_EQ(stat((dir / "state" / "ke").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    if (before != nullptr)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    ClearHistory();
    std::filesystem::remove_all(dir);
}

}  // namespace
