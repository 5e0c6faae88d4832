// TLineColumns against a fresh count from the line's start: seeded random questions, inserts and
// deletes on long lines of wide characters, combining marks, emoji sequences, tabs and bytes
// that are no UTF-8, in either kind of encoding.
#include "framework/editor/core/line_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

namespace {

using Pos = TTextBuffer::Pos;

struct ColumnsCase {
    const char* Name;
    TTextEncoding Encoding;
    unsigned Seed;
};

void PrintTo(const ColumnsCase& c, std::ostream* out) {
    *out << c.Name;
}

class LineColumnsTest : public ::testing::TestWithParam<ColumnsCase> {};

// Pieces the text is made of and edited with; a line end now and then.
const char* const Pieces[] = {"中文",
                              "e\xCC\x81",
                              "\t",
                              "\xFF",
                              "ab",
                              "x\t",
                              "\xE2\x80\x8D",
                              "\xF0\x9F\x87\xA9",
                              "\xF0\x9F\x87\xAA",
                              "1\xEF\xB8\x8F\xE2\x83\xA3",
                              "\xCC\x88",
                              "\r\n",
                              "\n",
                              "\xE4\xB8",
                              "plain text "};

std::string RandomPiece(std::mt19937& random, bool lineEnds) {
    constexpr std::size_t count = std::size(Pieces);
    for (;;) {
        const std::string piece = Pieces[random() % count];
        if (lineEnds || piece.find('\n') == std::string::npos)
            return piece;
    }
}

TEST_P(LineColumnsTest, GivesTheColumnsOfAFreshCountAfterMovesAndEdits) {
    const ColumnsCase& c = GetParam();
    std::mt19937 random(c.Seed);
    std::string initial;
    // Two lines of a few marks and one that reaches beyond a scan for its line end.
    for (const std::size_t length : {20000, 20000, 90000}) {
        const std::size_t start = initial.size();
        while (initial.size() - start < length)
            initial += RandomPiece(random, false);
        initial += '\n';
    }
    TTextBuffer text(initial);
    const TTextMetrics metrics(c.Encoding);
    TLineColumns columns;
    columns.SetEncoding(c.Encoding);
    columns.Follow(text.TakeChanges());
    // The cursor mostly moves a little, now and then far.
    std::size_t cursor = 0;
    for (int step = 0; step < 2000; ++step) {
        const std::size_t size = text.Size().Count();
        const unsigned what = random() % 10;
        if (what < 2)
            cursor = random() % (size + 1);
        else
            cursor = std::min(size, cursor + random() % 200 - std::min<std::size_t>(cursor, 100));
        const Pos pos(cursor);
        if (what == 8) {
            text.Insert(pos, RandomPiece(random, random() % 8 == 0));
        } else if (what == 9) {
            text.Delete(pos, TByteCount(random() % 6));
        }
        // The editor follows after one edit or a few.
        if (random() % 3 != 0)
            columns.Follow(text.TakeChanges());
        else
            continue;
        ASSERT_EQ(columns.ColumnOf(metrics, text, pos), metrics.ColumnOf(text, pos))
            << "step " << step << " at " << cursor;
        const Pos lineStart = text.LineStart(pos);
        const TColumnCount column(random() % 100000);
        ASSERT_EQ(columns.PositionOfColumn(metrics, text, lineStart, column),
                  metrics.PositionOfColumn(text, lineStart, column))
            << "step " << step << " column " << column.Count() << " of the line at "
            << lineStart.Bytes();
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, LineColumnsTest,
                         ::testing::Values(ColumnsCase{"Utf8_seed1", TTextEncoding::Utf8, 1},
                                           ColumnsCase{"Utf8_seed2", TTextEncoding::Utf8, 2},
                                           ColumnsCase{"Utf8_seed3", TTextEncoding::Utf8, 3},
                                           ColumnsCase{"Cp437", TTextEncoding::Cp437, 1}),
                         [](const ::testing::TestParamInfo<ColumnsCase>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
