// The OSC 52 string alone: base64 with and without padding, the bound, the empty text.
#include "framework/drivers/terminal/clipboard_sequence.h"

#include <gtest/gtest.h>

// Compares the complete string built around a text, introducer and terminator included, for
// lengths that leave one, two and no bytes over in base64, and for bytes above 0x7F.
TEST(ClipboardSequence, Base64OfEveryRemainderEndedBySt) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"\xFF\xFE\x80\n", "//6ACg=="},
    };
    for (auto [text, base64] : cases) {
        EXPECT_EQ(ClipboardSequence(text), "\x1b]52;c;" + std::string(base64) + "\x1b\\") << text;
    }
}

TEST(ClipboardSequence, NothingOverTheBoundAndNothingToSendForAnEmptyText) {
    const std::optional<std::string> atBound =
        ClipboardSequence(std::string(MaxClipboardText, 'x'));
    ASSERT_TRUE(atBound.has_value());
    // The 7 is the introducer, ESC included, and the 2 is ESC and backslash; between them each
    // started group of three bytes takes four characters.
    EXPECT_EQ(atBound->size(), 7 + (MaxClipboardText + 2) / 3 * 4 + 2);
    EXPECT_EQ(ClipboardSequence(std::string(MaxClipboardText + 1, 'x')), std::nullopt);
    EXPECT_EQ(ClipboardSequence(""), "");
}
