// The line end Enter inserts, for the build this program is linked with: LF for new text in
// the Linux build, CR LF in the others, and CR LF in every build for a file loaded with it.
#include "build_rules/build.h"
#include "build_rules/line_ends.h"

#include <gtest/gtest.h>

TEST(LineEnd, PerBuildForNewTextCrLfKept) {
    EXPECT_EQ(LineEndFor(false), PerBuild<std::string_view>("\n", "\r\n", "\r\n"));
    EXPECT_EQ(LineEndFor(true), "\r\n");
}
