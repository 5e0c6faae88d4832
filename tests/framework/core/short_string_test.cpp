// The 255-byte cut of ShortString holds for every way a text is built.
#include "framework/core/short_string.h"

#include <gtest/gtest.h>

TEST(ShortString, EveryWayOfBuildingCutsAt255) {
    std::string longText(300, 'x');
    EXPECT_EQ(ShortString(longText).size(), 255u);
    EXPECT_EQ(ShortString(400, 'y').size(), 255u);

    // 250 and 9 characters would make 259, so the first five digits fit and the last four are
    // dropped.
    ShortString s(std::string(250, 'a'));
    s += "123456789";
    EXPECT_EQ(s.size(), 255u);
    EXPECT_EQ(s.view().substr(250), "12345");
    // Appending to a full string changes nothing.
    s += 'z';
    EXPECT_EQ(s.back(), '5');

    ShortString joined = ShortString(std::string(200, 'b')) + ShortString(std::string(100, 'c'));
    EXPECT_EQ(joined.size(), 255u);
    EXPECT_EQ(joined[254], 'c');

    ShortString inserted(std::string(255, 'd'));
    // Inserting into a full string keeps the new text and pushes the last character out.
    inserted.insert(0, "e");
    EXPECT_EQ(inserted.size(), 255u);
    EXPECT_EQ(inserted[0], 'e');
}
