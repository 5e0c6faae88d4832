// Cuts of UTF-8 text that keep grapheme clusters whole: an emoji sequence, a letter with its
// marks, and bytes that are no UTF-8, each a cluster of its own.
#include "framework/core/utf8_clusters.h"

#include <gtest/gtest.h>

#include "framework/core/unicode_properties.h"

namespace {

constexpr std::string_view Family =
    "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // 👨‍👩‍👧

TEST(Utf8Clusters, APrefixEndsBetweenClusters) {
    if (!unicode::StartsEmoji(U'\U0001F468'))
        GTEST_SKIP() << "this build has no grapheme rules: its texts are code page 437";
    const std::string family(Family);
    struct TCase {
        std::string Text;
        std::size_t Room;
        std::string Prefix;
    } const cases[] = {
        {"abc", 2, "ab"},
        {"abc", 9, "abc"},
        {"e\u0301\u0301x", 2, ""},  // the marks belong to the e
        {"e\u0301\u0301x", 5, "e\u0301\u0301"},
        {"ab" + family + "c", 2 + family.size() - 1, "ab"},
        {"ab" + family + "c", 2 + family.size(), "ab" + family},
        {"\xC3\xA4\xFF\xC3", 3, "\xC3\xA4\xFF"},  // a broken byte is one cluster
        {"\xC3\xA4", 1, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(utf8::ClusterPrefix(c.Text, c.Room), c.Prefix) << c.Text << " in " << c.Room;
}

}  // namespace
