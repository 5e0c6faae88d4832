// Emergency saves on a real file system: the NAME.save series beside the file, untitled texts
// in the current directory, the home directory when the first place takes no file, and never
// a byte written over an existing file.
#include "framework/editor/emergency_save.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "framework/editor/file_io.h"

namespace {

class EmergencySaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/ke-emergency-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        Dir = name;
        Home = Dir + "/home";
        ASSERT_EQ(mkdir(Home.c_str(), 0700), 0);
        const char* home = std::getenv("HOME");
        SavedHome = home != nullptr ? home : "";
        setenv("HOME", Home.c_str(), 1);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        SavedCwd = cwd;
    }
    void TearDown() override {
        ASSERT_EQ(chdir(SavedCwd.c_str()), 0);
        setenv("HOME", SavedHome.c_str(), 1);
        std::system(("rm -rf '" + Dir + "'").c_str());
    }

    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static std::set<std::string> Entries(const std::string& dir) {
        std::set<std::string> names;
        DIR* d = opendir(dir.c_str());
        while (dirent* e = d != nullptr ? readdir(d) : nullptr) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.insert(n);
        }
        if (d != nullptr)
            closedir(d);
        return names;
    }

    std::string Dir;
    std::string Home;
    std::string SavedHome;
    std::string SavedCwd;
};

TEST_F(EmergencySaveTest, SeriesBesideTheFileNeverOverwrites) {
    const std::string doc = Dir + "/brief.txt";
    Write(doc, "original");
    Write(doc + ".save.1", "an earlier rescue");
    const std::string texts[] = {"first", "second", "third"};
    const std::string expected[] = {doc + ".save", doc + ".save.2", doc + ".save.3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(EmergencySave(TextBuffer(texts[i]), doc, 0), expected[i]);
        EXPECT_EQ(Read(expected[i]), texts[i]);
    }
    EXPECT_EQ(Read(doc), "original");
    EXPECT_EQ(Read(doc + ".save.1"), "an earlier rescue");
    struct stat st;
    ASSERT_EQ(stat(expected[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a rescued text is its owner's only";
    EXPECT_EQ(Entries(Dir),
              (std::set<std::string>{"home", "brief.txt", "brief.txt.save", "brief.txt.save.1",
                                     "brief.txt.save.2", "brief.txt.save.3"}))
        << "no temporary file left behind";
}

TEST_F(EmergencySaveTest, UntitledTextsGoToTheCurrentDirectory) {
    ASSERT_EQ(chdir(Dir.c_str()), 0);
    EXPECT_EQ(EmergencySave(TextBuffer("eins"), "", 1), "KE-unbenannt-1.save");
    EXPECT_EQ(EmergencySave(TextBuffer("zwei"), "", 2), "KE-unbenannt-2.save");
    EXPECT_EQ(EmergencySave(TextBuffer("noch eins"), "", 1), "KE-unbenannt-1.save.1");
    EXPECT_EQ(Read(Dir + "/KE-unbenannt-1.save"), "eins");
    EXPECT_EQ(Read(Dir + "/KE-unbenannt-2.save"), "zwei");
    EXPECT_EQ(Read(Dir + "/KE-unbenannt-1.save.1"), "noch eins");
}

// A place that takes no file (its directory is gone; root gets past permissions, so they would
// not show it) sends the text to the home directory.
TEST_F(EmergencySaveTest, HomeDirectoryWhenTheFirstPlaceTakesNoFile) {
    EXPECT_EQ(EmergencySave(TextBuffer("text"), Dir + "/gone/brief.txt", 0),
              Home + "/brief.txt.save");
    EXPECT_EQ(Read(Home + "/brief.txt.save"), "text");

    const std::string lost = Dir + "/lost";
    ASSERT_EQ(mkdir(lost.c_str(), 0700), 0);
    ASSERT_EQ(chdir(lost.c_str()), 0);
    ASSERT_EQ(rmdir(lost.c_str()), 0);
    EXPECT_EQ(EmergencySave(TextBuffer("ohne Namen"), "", 1), Home + "/KE-unbenannt-1.save");
    EXPECT_EQ(Read(Home + "/KE-unbenannt-1.save"), "ohne Namen");

    setenv("HOME", (Dir + "/no-home").c_str(), 1);
    EXPECT_EQ(EmergencySave(TextBuffer("text"), Dir + "/gone/brief.txt", 0), "")
        << "nowhere to write is reported, not pretended";
}

TEST_F(EmergencySaveTest, SaveNewFileLeavesATakenNameAlone) {
    const std::string path = Dir + "/taken";
    Write(path, "mine");
    SaveResult result = SaveNewFile(path, TextBuffer("other"));
    EXPECT_EQ(result.Status, SaveStatus::CreateError);
    EXPECT_EQ(result.Error, EEXIST);
    EXPECT_EQ(Read(path), "mine");
    EXPECT_EQ(Entries(Dir), (std::set<std::string>{"home", "taken"}));
}

}  // namespace
