// The fake host must behave like a real one where the unit's tests rely on it: path expansion
// in both path styles, searches in file-system order, case-blind DOS names, the output hook,
// the exit clean-ups.
#include "framework/host/fake_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks TFakeHost by giving it a current directory, entries or callbacks and comparing what it
// returns or records. Search results are reduced to their names in the order received, so a
// comparison covers order as well as membership. The hook and clean-up tests read host.Log, to
// which both the host and the callbacks append, so one vector shows how their actions interleave.
// The last test checks instead which host CurrentHost() hands out.
std::vector<std::string> Names(const std::vector<TSearchRec>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.Name);
    return names;
}

TEST(FakeHost, ExpandsDosPaths) {
    TFakeHost host(TPathStyle::Dos);
    host.CurrentDir = "C:\\WORK";
    // From C:\WORK, "..\DOS\KE.EXE" drops WORK and gives C:\DOS\KE.EXE. A drive letter comes out
    // upper-case while the names keep their case, a final backslash survives, and surplus ".."
    // stops at the root.
    const std::pair<const char*, const char*> cases[] = {
        {"a.txt", "C:\\WORK\\a.txt"},
        {"..\\DOS\\KE.EXE", "C:\\DOS\\KE.EXE"},
        {"\\x", "C:\\x"},
        {"D:y", "D:\\y"},
        {"c:/tools/./ke.exe", "C:\\tools\\ke.exe"},
        {"C:\\TOOLS\\", "C:\\TOOLS\\"},
        {"..\\..\\..", "C:\\"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(host.FullPath(in), out) << in;
}

TEST(FakeHost, ExpandsUnixPaths) {
    TFakeHost host;
    host.CurrentDir = "/home/u";
    EXPECT_EQ(host.FullPath("a"), "/home/u/a");
    EXPECT_EQ(host.FullPath("../v/./b"), "/home/v/b");
    EXPECT_EQ(host.FullPath("/usr/bin/"), "/usr/bin/");
    EXPECT_EQ(host.FullPath("/.."), "/");
}

TEST(FakeHost, SearchesInInsertionOrderWithMask) {
    TFakeHost host(TPathStyle::Dos);
    host.AddFile("C:\\T\\B.TXT");
    host.AddDirectory("C:\\T\\SUB.TXT");
    host.AddFile("C:\\T\\a.txt", faHidden);
    host.AddFile("C:\\T\\C.DOC");
    // The names come in the order they were added, not sorted. Mask 39 admits the hidden a.txt but
    // not the directory; 55 is 39 plus 16, and that extra bit lets SUB.TXT in.
    EXPECT_EQ(Names(host.FindEntries("c:\\t\\*.TXT", 39)),
              (std::vector<std::string>{"B.TXT", "a.txt"}));
    EXPECT_EQ(Names(host.FindEntries("C:\\T\\*.txt", 55)),
              (std::vector<std::string>{"B.TXT", "SUB.TXT", "a.txt"}));
    // The name matches whatever its case, so it is mask 0 that keeps the hidden file out. With
    // faHidden it is found, under its stored spelling.
    EXPECT_EQ(Names(host.FindEntries("C:\\T\\A.TXT", 0)), std::vector<std::string>{});
    EXPECT_EQ(Names(host.FindEntries("c:\\T\\A.TXT", faHidden)), std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(host.FindEntries("C:\\T\\", faAnyFile).empty());
    // C:\T was not added by itself: adding files below it made it an entry.
    EXPECT_EQ(Names(host.FindEntries("C:\\T", faDirectory)), std::vector<std::string>{"T"});
}

// Only an existing directory becomes the current one; a file, a missing name or a path through
// a file leaves it where it was.
TEST(FakeHost, ChangesOnlyIntoDirectories) {
    TFakeHost host(TPathStyle::Dos);
    host.AddDirectory("C:\\T\\SUB");
    host.AddFile("C:\\T\\A.TXT");
    host.CurrentDir = "C:\\T";
    EXPECT_TRUE(host.ChangeDirectory("SUB\\"));
    EXPECT_EQ(host.CurrentDirectory(), "C:\\T\\SUB");
    for (const char* refused : {"..\\A.TXT", "..\\FEHLT", "..\\A.TXT\\X"}) {
        EXPECT_FALSE(host.ChangeDirectory(refused)) << refused;
        EXPECT_EQ(host.CurrentDirectory(), "C:\\T\\SUB") << refused;
    }
    // The root counts as a directory without being added, and keeps its backslash.
    EXPECT_TRUE(host.ChangeDirectory("\\"));
    EXPECT_EQ(host.CurrentDirectory(), "C:\\");
}

TEST(FakeHost, UnixNamesDistinguishCase) {
    TFakeHost host;
    host.AddFile("/d/Readme");
    // Only a plain name is compared exactly; a pattern ignores case in Unix style too.
    EXPECT_TRUE(host.FindEntries("/d/readme", faAnyFile).empty());
    EXPECT_EQ(Names(host.FindEntries("/d/read*", faAnyFile)), std::vector<std::string>{"Readme"});
}

TEST(FakeHost, OutputHookRunsBeforeLinesAndTones) {
    TFakeHost host;
    host.SetBeforeConsoleOutput([&] { host.Log.push_back("hook"); });
    host.Tone(440, 10);
    host.WriteLine("x");
    host.Wait(5);
    // Wait produces no output, so no hook precedes it.
    EXPECT_EQ(host.Log,
              (std::vector<std::string>{"hook", "tone 440 10", "hook", "line x", "wait 5"}));
}

TEST(FakeHost, ExitRunsCleanupsNewestFirstThenEnds) {
    TFakeHost host;
    host.AddExitCleanup([&] { host.Log.push_back("first"); });
    host.AddExitCleanup([&] { host.Log.push_back("second"); });
    // The fake's Exit throws TFakeExit instead of ending the process, which lets the test look at
    // the log afterwards.
    try {
        host.Exit(3);
        FAIL() << "Exit returned";
    } catch (const TFakeExit& e) {
        EXPECT_EQ(e.Code, 3);
    }
    EXPECT_EQ(host.Log, (std::vector<std::string>{"second", "first", "exit 3"}));
}

TEST(CurrentHost, ScopedHostInstallsAndRestores) {
    THost* native = &CurrentHost();
    {
        TFakeHost fake;
        // Declared after fake and so destroyed before it: the native host is back while fake still
        // exists.
        TScopedHost scope(fake);
        EXPECT_EQ(&CurrentHost(), &fake);
    }
    EXPECT_EQ(&CurrentHost(), native);
}

}  // namespace
