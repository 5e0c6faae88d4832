// Emergency saves on a real file system: the NAME.save series beside the file, untitled texts
// in the current directory, the home directory when the first place takes no file, and never
// a byte written over an existing file. Also run under Wine for the Windows build.
#include "framework/editor/files/emergency_save.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "framework/editor/files/file_io.h"
#include "tests/framework/editor/file_bytes.h"

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr const char* HomeVariable = "USERPROFILE";
void SetVariable(const char* name, const std::string& value) {
    _putenv_s(name, value.c_str());
}
#else
constexpr const char* HomeVariable = "HOME";
void SetVariable(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);
}
#endif

class EmergencySaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() /
              ("ke-emergency-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(Dir);
        fs::create_directories(Dir / "home");
        Home = (Dir / "home").string();
        const char* home = std::getenv(HomeVariable);
        SavedHome = home != nullptr ? home : "";
        SetVariable(HomeVariable, Home);
        SavedCwd = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(SavedCwd);
        SetVariable(HomeVariable, SavedHome);
        fs::remove_all(Dir);
    }

    std::string Path(const std::string& name) const { return (Dir / name).string(); }
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path Dir;
    std::string Home;
    std::string SavedHome;
    fs::path SavedCwd;
};

TEST_F(EmergencySaveTest, SeriesBesideTheFileNeverOverwrites) {
    const std::string doc = Path("brief.txt");
    WriteBytes(doc, "original");
    WriteBytes(doc + ".save.1", "an earlier rescue");
    const std::string texts[] = {"first", "second", "third"};
    const std::string expected[] = {doc + ".save", doc + ".save.2", doc + ".save.3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(EmergencySave(TTextBuffer(texts[i]), doc, 0), expected[i]);
        EXPECT_EQ(ReadBytes(expected[i]), texts[i]);
    }
    EXPECT_EQ(ReadBytes(doc), "original");
    EXPECT_EQ(ReadBytes(doc + ".save.1"), "an earlier rescue");
#ifndef _WIN32
    EXPECT_EQ(fs::status(expected[0]).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "a rescued text is its owner's only";
#endif
    EXPECT_EQ(Entries(),
              (std::set<std::string>{"home", "brief.txt", "brief.txt.save", "brief.txt.save.1",
                                     "brief.txt.save.2", "brief.txt.save.3"}))
        << "no temporary file left behind";
}

TEST_F(EmergencySaveTest, UntitledTextsGoToTheCurrentDirectory) {
    fs::current_path(Dir);
    // Written under their full names, which the closing report shows.
    const fs::path cwd = fs::current_path();
    EXPECT_EQ(EmergencySave(TTextBuffer("eins"), "", 1), (cwd / "untitled-1.save").string());
    EXPECT_EQ(EmergencySave(TTextBuffer("zwei"), "", 2), (cwd / "untitled-2.save").string());
    EXPECT_EQ(EmergencySave(TTextBuffer("noch eins"), "", 1), (cwd / "untitled-1.save.1").string());
    EXPECT_EQ(ReadBytes(Path("untitled-1.save")), "eins");
    EXPECT_EQ(ReadBytes(Path("untitled-2.save")), "zwei");
    EXPECT_EQ(ReadBytes(Path("untitled-1.save.1")), "noch eins");
}

// A place that takes no file (its directory is gone; root gets past permissions, so they would
// not show it) sends the text to the home directory.
TEST_F(EmergencySaveTest, HomeDirectoryWhenTheFirstPlaceTakesNoFile) {
    const std::string gone = (Dir / "gone" / "brief.txt").string();
    const std::string home = (fs::path(Home) / "brief.txt.save").string();
    EXPECT_EQ(EmergencySave(TTextBuffer("text"), gone, 0), home);
    EXPECT_EQ(ReadBytes(home), "text");

#ifndef _WIN32  // Windows keeps the current directory from being removed
    fs::create_directories(Dir / "lost");
    fs::current_path(Dir / "lost");
    fs::remove(Dir / "lost");
    const std::string untitled = (fs::path(Home) / "untitled-1.save").string();
    EXPECT_EQ(EmergencySave(TTextBuffer("ohne Namen"), "", 1), untitled);
    EXPECT_EQ(ReadBytes(untitled), "ohne Namen");
#endif

    SetVariable(HomeVariable, (Dir / "no-home").string());
    EXPECT_EQ(EmergencySave(TTextBuffer("text"), gone, 0), "")
        << "nowhere to write is reported, not pretended";
}

TEST_F(EmergencySaveTest, SaveNewFileLeavesATakenNameAlone) {
    const std::string path = Path("taken");
    WriteBytes(path, "mine");
    TSaveResult result = SaveNewFile(path, TTextBuffer("other"));
    EXPECT_EQ(result.Status, TSaveStatus::CreateError);
    EXPECT_EQ(result.Error, EEXIST);
    EXPECT_EQ(ReadBytes(path), "mine");
    EXPECT_EQ(Entries(), (std::set<std::string>{"home", "taken"}));
}

}  // namespace
