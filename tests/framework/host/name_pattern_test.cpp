// Wildcard matching and attribute masks, the two rules every host shares.
#include "framework/host/name_pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/host/file_attributes.h"

namespace {

// Tables of inputs and expected answers drive the two matching rules: each row goes through one
// call, and a failing row prints its own inputs because all rows share one assertion. Wildcard
// detection and a worst-case pattern are checked directly.
struct PatternCase {
    const char* Pattern;
    const char* Name;
    bool Matches;
};

TEST(NamePattern, MatchesStarsQuestionMarksAndIgnoresCase) {
    // A final ".*" also accepts a name without a dot, so "README.*" matches "readme"; "**?" still
    // needs one character, so the empty name fails.
    const PatternCase cases[] = {
        {"*.BAT", "autoexec.bat", true},
        {"*.BAT", "AUTOEXEC.BAK", false},
        {"*.bat", "a.bat.txt", false},
        {"A?C", "abc", true},
        {"A?C", "ac", false},
        {"A?C", "abbc", false},
        {"*", "", true},
        {"*", "anything.at.all", true},
        {"*.*", "README", true},
        {"README.*", "readme", true},
        {"READ*.*", "README.TXT", true},
        {"*x*y*", "axbxcy", true},
        {"*x*y*", "axbxc", false},
        {"**?", "", false},
        {"?", "\x82", true},  // one code page 437 byte
        {"ke.hlp", "KE.HLP", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesNamePattern(c.Pattern, c.Name), c.Matches) << c.Pattern << " ~ " << c.Name;
    }
}

TEST(NamePattern, LongStarRunsStayFast) {
    // A backtracking matcher without memory would take exponential time here.
    std::string pattern(100, '*');
    // No 'b' occurs in the name, so every way of sharing its 250 characters among the 100 stars
    // fails.
    pattern += "b";
    std::string name(250, 'a');
    EXPECT_FALSE(MatchesNamePattern(pattern, name));
}

TEST(NamePattern, WildcardsAreStarAndQuestionMark) {
    EXPECT_TRUE(HasWildcards("*.BAT"));
    EXPECT_TRUE(HasWildcards("A?"));
    EXPECT_FALSE(HasWildcards("C:\\DOS\\KE.HLP"));
}

TEST(AttributeMask, SelectsLikeADirectorySearch) {
    struct Case {
        std::uint8_t Attr;
        std::uint8_t Mask;
        bool Selected;
    };
    // Read-only and archive bits never exclude an entry; hidden, system, directory and volume bits
    // must each be in the mask. 55 is 39 + 16, which admits directories; adding 8 gives 63 and
    // admits volume labels.
    const Case cases[] = {
        {faArchive, 0, true},  // plain files always
        {faReadOnly | faArchive, 0, true},
        {faHidden, 39, true},
        {faSysFile, 39, true},
        {faDirectory, 39, false},  // 39: files only
        {faDirectory, 55, true},
        {faVolumeID, 55, false},
        {faVolumeID, 63, true},
        {faHidden | faDirectory, faDirectory, false},
    };
    for (const auto& c : cases) {
        // Without the casts the std::uint8_t values would print as characters.
        EXPECT_EQ(MatchesAttributeMask(c.Attr, c.Mask), c.Selected)
            << int(c.Attr) << " with mask " << int(c.Mask);
    }
}

}  // namespace
