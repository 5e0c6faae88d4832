// The rescue names of the build this program is linked with: ".save" appended on Linux and
// Windows; on DOS 8.3 names whose extension ends in "$", the base cut for "$N", none of them a
// .BAK, and each recognised as its file's and no other's.
#include "build_rules/build.h"
#include "build_rules/rescue_names.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/host/name_pattern.h"

namespace {

// Runs tables of file names through the rescue name functions and compares the results with what
// the linked build should give. PerBuild picks the expected column, so one run tests one naming
// rule and the other columns count in other builds. The first table checks that a name is formed,
// recognised and matched by its pattern; the later tests cover directories, names that belong to
// other files and how many names there are.
struct TRescueCase {
    const char* File;
    // 0 stands for the name without a number, 1 and up for the numbered ones.
    int N;
    const char* Long;  // Linux and Windows
    const char* Dos;
};

// On DOS, base and number together must fit 8 characters: LONGNAME with 7 becomes LONGNA$7, with
// 99 LONGN$99, while brief with 42 fits uncut. The "$" replaces the third letter of the extension
// or follows a shorter one.
const TRescueCase RescueCases[] = {
    {"brief.txt", 0, "brief.txt.save", "brief.tx$"},
    {"brief.txt", 1, "brief.txt.save.1", "brief$1.tx$"},
    {"brief.txt", 42, "brief.txt.save.42", "brief$42.tx$"},
    {"FOO.C", 0, "FOO.C.save", "FOO.C$"},
    {"FOO.H", 3, "FOO.H.save.3", "FOO$3.H$"},
    {"README", 0, "README.save", "README.$"},
    {"README", 9, "README.save.9", "README$9.$"},
    {"LONGNAME.TXT", 0, "LONGNAME.TXT.save", "LONGNAME.TX$"},
    {"LONGNAME.TXT", 7, "LONGNAME.TXT.save.7", "LONGNA$7.TX$"},
    {"LONGNAME.TXT", 99, "LONGNAME.TXT.save.99", "LONGN$99.TX$"},
    {"OLD.BAK", 0, "OLD.BAK.save", "OLD.BA$"},
    {"UNBEN12", 0, "UNBEN12.save", "UNBEN12.$"},
};

// Splits at the first dot, so a second dot ends up in the extension and is refused. A name without
// a dot is all base.
bool IsShortName(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    return !base.empty() && base.size() <= 8 && extension.size() <= 3 &&
           extension.find('.') == std::string::npos;
}

TEST(RescueNames, FollowTheBuildsRule) {
    for (const TRescueCase& c : RescueCases) {
        SCOPED_TRACE(std::string(c.File) + " #" + std::to_string(c.N));
        const std::string expected = PerBuild(c.Long, c.Long, c.Dos);
        EXPECT_EQ(RescueName(c.File, c.N), expected);
        // Takes the expected name, not the returned one, so recognition is tested apart from
        // formation.
        EXPECT_TRUE(IsRescueName(expected, c.File));
        EXPECT_TRUE(MatchesNamePattern(RescuePattern(c.File), expected));
        if (IsDos) {
            EXPECT_TRUE(IsShortName(expected));
            EXPECT_EQ(expected.back(), '$') << "never .BAK nor a text's own extension";
        }
    }
}

TEST(RescueNames, KeepTheDirectory) {
    EXPECT_EQ(RescueName(PerBuild("/texte/a.txt", "C:\\texte\\a.txt", "C:\\TEXTE\\A.TXT"), 2),
              PerBuild("/texte/a.txt.save.2", "C:\\texte\\a.txt.save.2", "C:\\TEXTE\\A$2.TX$"));
    // A drive prefix without a backslash counts as directory, not as part of the base.
    EXPECT_EQ(RescueName(PerBuild("", "C:a.txt", "C:A.TXT"), 0),
              PerBuild(".save", "C:a.txt.save", "C:A.TX$"));
}

TEST(RescueNames, BelongToTheirFileAlone) {
    struct TCase {
        const char* Name;
        const char* File;
        bool Long;
        bool Dos;
    };
    // DOS names compare without regard to case and take numbers 1 to 99, so $0 and $100 are
    // refused. With long names, digits must follow ".save.".
    const TCase cases[] = {
        {"brief.txt.save.12", "brief.txt", true, false},
        {"brief.txt.saved", "brief.txt", false, false},
        {"brief.txt.save.", "brief.txt", false, false},
        {"brief.txt.save.x", "brief.txt", false, false},
        {"xbrief.txt.save", "brief.txt", false, false},
        {"BRIEF.TX$", "brief.txt", false, true},
        {"BRIEF$12.TX$", "BRIEF.TXT", false, true},
        {"BRIEF.TXT", "BRIEF.TXT", false, false},
        {"BRIEF.BAK", "BRIEF.TXT", false, false},
        {"FOO.C$", "FOO.H", false, false},
        {"BRIEF.TX$", "BRIEFE.TXT", false, false},
        {"BRIEF$0.TX$", "BRIEF.TXT", false, false},
        {"BRIEF$100.TX$", "BRIEF.TXT", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " of " + c.File);
        EXPECT_EQ(IsRescueName(c.Name, c.File), PerBuild(c.Long, c.Long, c.Dos));
    }
}

TEST(RescueNames, AreTriedAsOftenAsTheNamesLast) {
    // The plain name plus the numbers 1 to 999, or 1 to 99 on DOS.
    EXPECT_EQ(RescueNamesPerDirectory(), PerBuild(1000, 1000, 100));
    if (IsDos) {
        EXPECT_TRUE(IsShortName(RescueName("LONGNAME.TXT", RescueNamesPerDirectory() - 1)));
    }
}

}  // namespace
