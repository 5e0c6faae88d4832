// Program name, directory, file-exists test and the search order of FindFile, per build,
// against the fake host: DOS paths for the Windows and DOS builds, Unix paths for Linux.
#include "kommando/file_location.h"

#include <gtest/gtest.h>

#include <string>

#include "build_rules/build.h"
#include "framework/host/fake_host.h"
#include "kommando/kommando_unit.h"

namespace {

TEST(ProgramName, DropsDirectoryAndExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\TOOLS\\KE.EXE", "KE"},
        {"/usr/local/bin/ke", "ke"},
        {"C:\\A.B\\KE-TEST.EXE", "KE-TEST"},
        {"ke.tar.gz", "ke.tar"},
        {"C:/x\\y/Z.EXE", "Z"},
        {"C:\\DIR.EXT\\", ""},
        {"", ""},
    };
    for (auto [path, name] : cases)
        EXPECT_EQ(ProgramName(path), name) << path;
}

// A fake host in the path style of the build under test.
class FileLocationTest : public ::testing::Test {
  protected:
    static inline const bool Dos = !IsLinux;
    TFakeHost Host{Dos ? TPathStyle::Dos : TPathStyle::Unix};
    TScopedHost Scope{Host};
};

TEST_F(FileLocationTest, InitRecordsTheFullProgramPathAndStartsAFreshLine) {
    Host.CurrentDir = Dos ? "C:\\WORK" : "/work";
    Host.Args = {Dos ? "..\\TOOLS\\KE.EXE" : "../tools/ke"};
    Host.Column = 1;
    InitKommando();
    EXPECT_EQ(ProgramPath, Dos ? "C:\\TOOLS\\KE.EXE" : "/tools/ke");
    EXPECT_TRUE(Host.Log.empty());
    Host.Column = 7;
    InitKommando();
    EXPECT_EQ(Host.Log, std::vector<std::string>{"line "});
}

TEST_F(FileLocationTest, DirOfEndsInTheSeparator) {
    Host.CurrentDir = Dos ? "C:\\WORK" : "/work";
    EXPECT_EQ(DirOf(Dos ? "C:\\TOOLS\\KE.EXE" : "/tools/ke"), Dos ? "C:\\TOOLS\\" : "/tools/");
    EXPECT_EQ(DirOf("ke"), Dos ? "C:\\WORK\\" : "/work/");
}

TEST_F(FileLocationTest, FileExistsForFilesAndDirectoriesButNeverPatterns) {
    Host.CurrentDir = Dos ? "C:\\WORK" : "/work";
    Host.AddFile("AUTOEXEC.BAT");
    Host.AddFile("SECRET.SYS", faHidden | faSysFile);
    Host.AddDirectory("TEXTE");
    Host.AddFile("LABEL", faVolumeID);
    EXPECT_TRUE(FileExists("AUTOEXEC.BAT"));
    EXPECT_TRUE(FileExists("SECRET.SYS"));
    EXPECT_TRUE(FileExists("TEXTE"));
    EXPECT_FALSE(FileExists("*.BAT"));
    EXPECT_FALSE(FileExists("AUTOEXEC.BA?"));
    EXPECT_FALSE(FileExists("MISSING.TXT"));
    EXPECT_FALSE(FileExists(""));
    // Mask 63 on Linux takes in volume labels, 55 elsewhere does not.
    EXPECT_EQ(FileExists("LABEL"), IsLinux);
}

// The DOS and Windows search order: the name, the program directory, PATH, then the fixed list
// with windir and NWDOSCFG. Each case puts the file in one place (and in all later ones, to
// show that the earlier place wins).
TEST_F(FileLocationTest, FindFileSearchesInTheDosOrder) {
    if (IsLinux)
        GTEST_SKIP() << "the Linux order has its own test";
    const char* places[] = {
        "C:\\WORK",  "C:\\KE",    "C:\\BIN",   "D:\\UTIL",     "C:\\DOS",     "C:\\WINDOWS",
        "C:\\NWDOS", "E:\\WIN95", "F:\\NWCFG", "C:\\NWCLIENT", "C:\\OPENDOS",
    };
    for (std::size_t first = 0; first < std::size(places); ++first) {
        TFakeHost host(TPathStyle::Dos);
        TScopedHost scope(host);
        host.CurrentDir = "C:\\WORK";
        host.Env = {
            {"PATH", "C:\\BIN;D:\\UTIL\\"}, {"windir", "E:\\WIN95"}, {"NWDOSCFG", "F:\\NWCFG"}};
        host.AddDirectory("C:\\WORK");
        for (std::size_t i = first; i < std::size(places); ++i) {
            host.AddFile(std::string(places[i]) + "\\Ke.Hlp");
        }
        ProgramPath = "C:\\KE\\KE.EXE";
        ShortString path;
        EXPECT_TRUE(FindFile("KE.HLP", path)) << places[first];
        EXPECT_EQ(path, ShortString(std::string(places[first]) + "\\Ke.Hlp"));
    }
}

TEST_F(FileLocationTest, FindFileDosListsSkipEmptyEntriesAndTakeQuotes) {
    if (IsLinux)
        GTEST_SKIP() << "Linux lists have no quotes";
    ProgramPath = "C:\\KE\\KE.EXE";
    Host.AddFile("C:\\Program Files\\Tools;2\\KE.DOC");
    Host.AddFile("C:\\ROOTED.TXT");
    Host.Env = {{"PATH", ";;\"C:\\Program Files\\Tools;2\";C:"}};
    ShortString path;
    EXPECT_TRUE(FindFile("ke.doc", path));
    EXPECT_EQ(path, "C:\\Program Files\\Tools;2\\KE.DOC");
    // "C:" ends in ":", so the candidate is "C:ROOTED.TXT": the current directory of drive C.
    Host.CurrentDir = "D:\\WORK";
    Host.Env["PATH"] = "C:";
    EXPECT_TRUE(FindFile("ROOTED.TXT", path));
    EXPECT_EQ(path, "C:\\ROOTED.TXT");
}

TEST_F(FileLocationTest, FindFileWithNoVariablesSetStillSearchesTheFixedList) {
    if (IsLinux)
        GTEST_SKIP() << "no fixed list on Linux";
    ProgramPath = "C:\\KE\\KE.EXE";
    Host.AddFile("C:\\OPENDOS\\X.CFG");
    ShortString path;
    EXPECT_TRUE(FindFile("X.CFG", path));
    EXPECT_EQ(path, "C:\\OPENDOS\\X.CFG");
}

TEST_F(FileLocationTest, FindFileSearchesInTheLinuxOrder) {
    if (!IsLinux)
        GTEST_SKIP() << "the DOS order has its own test";
    const char* places[] = {"/work", "/opt/ke", "/usr/bin", "/srv/pwd"};
    for (std::size_t first = 0; first < std::size(places); ++first) {
        TFakeHost host;
        TScopedHost scope(host);
        host.CurrentDir = "/work";
        host.Env = {{"PATH", "/usr/bin:"}, {"PWD", "/srv/pwd/"}};
        host.AddDirectory("/work");
        for (std::size_t i = first; i < std::size(places); ++i) {
            host.AddFile(std::string(places[i]) + "/ke.hlp");
        }
        ProgramPath = "/opt/ke/ke";
        ShortString path;
        EXPECT_TRUE(FindFile("ke.hlp", path)) << places[first];
        EXPECT_EQ(path, ShortString(std::string(places[first]) + "/ke.hlp"));
    }
}

// A list entry whose candidate would be longer than a name may be is skipped, not cut: the cut
// name would be another file.
TEST_F(FileLocationTest, SearchSkipsCandidatesTooLongForAName) {
    const char sep = Dos ? '\\' : '/';
    const std::string root = Dos ? "C:\\" : "/";
    const std::string name = Dos ? "KEHANDBU.HLP" : "ke-handbuch.hlp";
    const std::string deep = root + std::string(245, 'd');
    const std::string candidate = deep + sep + name;
    ASSERT_GT(candidate.size(), ShortString::MaxLength);
    Host.AddDirectory(deep);
    Host.AddFile(candidate.substr(0, ShortString::MaxLength));
    Host.AddFile(root + "l" + sep + name);
    const std::string list = deep + (Dos ? ';' : ':') + root + "l";
    ASSERT_LE(list.size(), ShortString::MaxLength);
    EXPECT_EQ(SearchPathList(ShortString(name), ShortString(list)),
              ShortString(root + "l" + sep + name));
}

TEST_F(FileLocationTest, FindFileFailureLeavesTheName) {
    ProgramPath = Dos ? "C:\\KE\\KE.EXE" : "/opt/ke/ke";
    Host.Env = {{"PATH", Dos ? "C:\\BIN" : "/usr/bin"}};
    ShortString path = "old";
    EXPECT_FALSE(FindFile("nothere.txt", path));
    EXPECT_EQ(path, "nothere.txt");
    EXPECT_FALSE(FindFile("", path));
    EXPECT_EQ(path, "");
}

TEST_F(FileLocationTest, FindFileTakesAnAbsoluteNameAsWrittenWithTheNameAsOnDisk) {
    Host.AddFile(Dos ? "D:\\DATA\\A.TXT" : "/data/a.txt");
    ShortString path;
    EXPECT_TRUE(FindFile(Dos ? "d:\\data\\a.txt" : "/data/a.txt", path));
    EXPECT_EQ(path, ShortString(Dos ? "D:\\data\\A.TXT" : "/data/a.txt"));
}

}  // namespace
