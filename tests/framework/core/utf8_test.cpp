// UTF-8 validation: edge cases of well-formedness, and the block validator against decoding
// one sequence at a time, over random texts fed in random pieces.
#include "framework/core/utf8.h"

#include <gtest/gtest.h>

#include <random>

namespace {

bool DecodesWhole(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        if (utf8::Decode(text, i, length) == utf8::Invalid)
            return false;
        i += length;
    }
    return true;
}

TEST(Utf8, WellFormedAndIllFormedSequences) {
    struct TCase {
        std::string Bytes;
        bool Valid;
    };
    const TCase cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"Grüße 中文 😀", true},
        {"\xef\xbb\xbf"
         "BOM",
         true},
        {"\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", true},
        {"\x80", false},              // a lone continuation
        {"\xc3", false},              // cut at the end
        {"\xc3(", false},             // lead without continuation
        {"\xc0\xaf", false},          // overlong
        {"\xe0\x9f\xbf", false},      // overlong three bytes
        {"\xf0\x8f\xbf\xbf", false},  // overlong four bytes
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // above U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\xff", false},
        {"K\x94ln", false},  // code page 437
    };
    for (const TCase& c : cases) {
        // At every offset in a long text, so the block validator sees it everywhere in a block.
        for (std::size_t pad = 0; pad < 70; pad += 7) {
            const std::string text = std::string(pad, 'a') + c.Bytes + std::string(pad % 5, 'z');
            EXPECT_EQ(utf8::IsValid(text), c.Valid) << pad << " " << c.Bytes;
        }
    }
}

TEST(Utf8, BlockValidatorAgreesWithDecodingInAnyPieces) {
    std::mt19937 random(5);
    const std::string pieces[] = {"a",
                                  "ü",
                                  "中",
                                  "😀",
                                  "\n",
                                  "\x80",
                                  "\xc3",
                                  "\xe4\xb8",
                                  "\xed\xa0\x80",
                                  "\xf4\x90\x80\x80",
                                  "\xe0\x80\x80"};
    for (int run = 0; run < 2000; ++run) {
        std::string text;
        const int parts = static_cast<int>(random() % 80);
        const bool clean = random() % 2 == 0;  // half of the texts have only valid pieces
        for (int i = 0; i < parts; ++i)
            text += pieces[random() % (clean ? 5 : std::size(pieces))];
        utf8::Validator v;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t n = std::min<std::size_t>(1 + random() % 40, text.size() - at);
            v.Feed(text.data() + at, n);
            at += n;
        }
        ASSERT_EQ(v.Valid(), DecodesWhole(text)) << text;
    }
}

}  // namespace
