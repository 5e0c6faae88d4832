// UTF-8 validation: edge cases of well-formedness through both ways of checking, and the block
// validator against decoding one sequence at a time, over random texts fed in random pieces.
#include "framework/core/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

namespace utf8 {

void PrintTo(Path path, std::ostream* out) {
    *out << (path == Path::Scalar ? "scalar" : "fastest");
}

}  // namespace utf8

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

// Both ways of checking, each on every machine that has it: the scalar one everywhere.
class Utf8Path : public testing::TestWithParam<utf8::Path> {
  protected:
    void SetUp() override {
        if (GetParam() == utf8::Path::Fastest && !utf8::HasVectorPath())
            GTEST_SKIP() << "this processor checks sequence by sequence only";
    }

    bool Valid(std::string_view text, std::size_t piece = 0) const {
        utf8::Validator v(GetParam());
        piece = piece == 0 ? text.size() : piece;
        for (std::size_t at = 0; at < text.size(); at += piece)
            v.Feed(text.data() + at, std::min(piece, text.size() - at));
        return v.Valid();
    }
};

TEST_P(Utf8Path, WellFormedAndIllFormedSequences) {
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
        {"\xed\x9f\xbf\xee\x80\x80", true},  // either side of the surrogates
        {"\x80", false},                     // a lone continuation
        {"\xc3", false},                     // cut at the end
        {"\xe4\xb8", false},
        {"\xf0\x9f\x98", false},
        {"\xc3(", false},  // lead without continuation
        {"\xe4\xb8(", false},
        {"\xf0\x9f\x98(", false},
        {"\xc3\xa4\xa4", false},  // one continuation too many
        {"\xe4\xb8\xad\x80", false},
        {"\xf0\x9f\x98\x80\x80", false},
        {"\xf8\x88\x80\x80\x80", false},  // the old five-byte form
        {"\xfc\x84\x80\x80\x80\x80", false},
        {"\xc0\xaf", false},  // overlong
        {"\xc1\xbf", false},
        {"\xe0\x80\xaf", false},  // overlong three bytes
        {"\xe0\x9f\xbf", false},
        {"\xf0\x80\x80\xaf", false},  // overlong four bytes
        {"\xf0\x8f\xbf\xbf", false},
        {"\xed\xa0\x80", false},  // surrogates
        {"\xed\xbf\xbf", false},
        {"\xed\xa0\xbd\xed\xb8\x80", false},  // a surrogate pair
        {"\xf4\x90\x80\x80", false},          // above U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\xf7\xbf\xbf\xbf", false},
        {"\xfe", false},
        {"\xff", false},
        {"K\x94ln", false},  // code page 437
    };
    for (const TCase& c : cases) {
        // At every offset in a long text, so the block validator sees it everywhere in a block,
        // whole and in pieces that split it.
        for (std::size_t pad = 0; pad < 70; pad += 7) {
            const std::string text = std::string(pad, 'a') + c.Bytes + std::string(pad % 5, 'z');
            EXPECT_EQ(Valid(text), c.Valid) << pad << " " << c.Bytes;
            EXPECT_EQ(Valid(text, 1 + pad % 3), c.Valid) << pad << " in pieces " << c.Bytes;
            EXPECT_EQ(DecodesWhole(text), c.Valid) << pad << " decoded " << c.Bytes;
        }
    }
}

TEST_P(Utf8Path, BlockValidatorAgreesWithDecodingInAnyPieces) {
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
        utf8::Validator v(GetParam());
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t n = std::min<std::size_t>(1 + random() % 40, text.size() - at);
            v.Feed(text.data() + at, n);
            at += n;
        }
        ASSERT_EQ(v.Valid(), DecodesWhole(text)) << text;
    }
}

// The census counts whole well-formed blocks by their lead bytes: the same counts as sequence by
// sequence (fed byte by byte), over long texts with bad bytes here and there, at and across the
// blocks' ends, and texts that are not UTF-8 at all.
TEST(Utf8Census, BlocksCountAsSequenceBySequence) {
    std::mt19937 random(9);
    const std::string good[] = {"a", "ü", "中", "😀", "\n", "text "};
    const std::string bad[] = {"\x80", "\xc3", "\xe4\xb8", "\xff", "\xf0\x9f\x98", "\xed\xa0\x80"};
    for (int run = 0; run < 6; ++run) {
        std::string text;
        const std::size_t size = 150000 + random() % 100000;
        const unsigned badEvery = run < 2 ? 50000 : run < 4 ? 300 : 3;  // few, some, mostly bad
        while (text.size() < size)
            text += random() % badEvery == 0 ? bad[random() % std::size(bad)]
                                             : good[random() % std::size(good)];
        utf8::Census whole;
        whole.Feed(text.data(), text.size());
        whole.Finish();
        utf8::Census byByte;
        for (char b : text)
            byByte.Feed(&b, 1);
        byByte.Finish();
        EXPECT_EQ(whole.MultiByte, byByte.MultiByte) << run;
        EXPECT_EQ(whole.InvalidBytes, byByte.InvalidBytes) << run;
        utf8::Census pieces;  // in two pieces cut anywhere, as a text's gap cuts it
        const std::size_t cut = random() % text.size();
        pieces.Feed(text.data(), cut);
        pieces.Feed(text.data() + cut, text.size() - cut);
        pieces.Finish();
        EXPECT_EQ(pieces.MultiByte, byByte.MultiByte) << run;
        EXPECT_EQ(pieces.InvalidBytes, byByte.InvalidBytes) << run;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, Utf8Path, testing::Values(utf8::Path::Scalar, utf8::Path::Fastest),
                         [](const testing::TestParamInfo<utf8::Path>& info) {
                             return info.param == utf8::Path::Scalar ? "Scalar" : "Vector";
                         });

}  // namespace
