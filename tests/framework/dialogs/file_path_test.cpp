// Path rules of the file dialogs, run with every build's rules: the separator written, the ones
// read, absolute paths and the split into directory and name.
#include <gtest/gtest.h>

#include <span>

#include "build_rules/build.h"
#include "framework/dialogs/file_path.h"

namespace {

TEST(FilePath, SplitsAndJoinsByTheBuildsRules) {
    struct Case {
        const char* Path;
        bool Absolute;
        const char* Directory;
        const char* Name;
    };
    const Case linuxCases[] = {
        {"/home/a/x.txt", true, "/home/a/", "x.txt"},
        {"x.txt", false, "", "x.txt"},
        {"sub/*.BAT", false, "sub/", "*.BAT"},
        {"/", true, "/", ""},
        {"C:\\AUTOEXEC.BAT", false, "", "C:\\AUTOEXEC.BAT"},  // an ordinary name on Linux
    };
    const Case dosCases[] = {
        {"C:\\AUTOEXEC.BAT", true, "C:\\", "AUTOEXEC.BAT"},
        {"C:X.TXT", true, "C:", "X.TXT"},
        {"\\DOS\\*.?PP", true, "\\DOS\\", "*.?PP"},
        {"sub/x.txt", false, "sub/", "x.txt"},
        {"x.txt", false, "", "x.txt"},
    };
    for (const Case& c :
         IsLinux ? std::span<const Case>(linuxCases) : std::span<const Case>(dosCases)) {
        EXPECT_EQ(IsAbsolutePath(c.Path), c.Absolute) << c.Path;
        EXPECT_EQ(DirectoryPart(c.Path), c.Directory) << c.Path;
        EXPECT_EQ(NamePart(c.Path), c.Name) << c.Path;
    }
    EXPECT_EQ(PathSeparator(), IsLinux ? '/' : '\\');
    std::string sep(1, PathSeparator());
    EXPECT_EQ(WithSeparator("abc"), "abc" + sep);
    EXPECT_EQ(WithSeparator("abc" + sep), "abc" + sep);
}

}  // namespace
