// TTextBuffer against a std::string model: tables of edits, line queries with the gap in every
// place, loading in pieces, and a fixed-seed random run large enough to use the line index.
#include "framework/editor/core/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/framework/editor/byte_literals.h"

namespace {

// The model's answers to the line queries.
std::size_t ModelLineOf(const std::string& s, std::size_t pos) {
    // Lines count from zero, and an LF belongs to the line it ends. In "a\nb" position 1, the LF
    // itself, gives 0 and position 2 gives 1. The callers below add 1 to the result at s.size() to
    // get the line count. pos must not exceed s.size(), or the iterator range is invalid.
    return static_cast<std::size_t>(std::count(s.begin(), s.begin() + pos, '\n'));
}
std::size_t ModelLineStart(const std::string& s, std::size_t pos) {
    // Without this case pos - 1 would wrap to npos, and rfind would search the whole string and
    // return the last LF.
    if (pos == 0)
        return 0;
    // The search starts one byte before pos, so an LF at pos does not count: in "a\nb" position 1
    // still starts at 0, while position 2 starts at 2.
    std::size_t lf = s.rfind('\n', pos - 1);
    return lf == std::string::npos ? 0 : lf + 1;
}
std::size_t ModelNextLineStart(const std::string& s, std::size_t pos) {
    // Here an LF at pos does count, so asking on a line end steps over it. On the last line the
    // answer is the end of the text.
    std::size_t lf = s.find('\n', pos);
    return lf == std::string::npos ? s.size() : lf + 1;
}
std::size_t ModelLineEnd(const std::string& s, std::size_t pos) {
    std::size_t lf = s.find('\n', pos);
    if (lf == std::string::npos)
        return s.size();
    // The end can lie before pos: in "a\r\nb" position 2 is the LF, and the result is 1, the CR.
    // The lf > 0 test keeps the index from wrapping when the text begins with LF.
    return lf > 0 && s[lf - 1] == '\r' ? lf - 1 : lf;
}
std::size_t ModelLineStartOf(const std::string& s, std::size_t line) {
    std::size_t pos = 0;
    for (std::size_t k = 0; k < line; ++k) {
        std::size_t lf = s.find('\n', pos);
        if (lf == std::string::npos)
            break;
        pos = lf + 1;
    }
    return pos;
}

// Uses EXPECT throughout, so one bad position reports every query that disagrees. A caller that
// wants to stop must test for failure itself.
void ExpectLinesMatch(const TTextBuffer& buffer, const std::string& model, std::size_t pos) {
    SCOPED_TRACE("pos " + std::to_string(pos));
    const TByteOffset at(pos);
    EXPECT_EQ(buffer.LineOf(at), ModelLineOf(model, pos));
    EXPECT_EQ(buffer.LineStart(at).Bytes(), ModelLineStart(model, pos));
    EXPECT_EQ(buffer.LineEnd(at).Bytes(), ModelLineEnd(model, pos));
    EXPECT_EQ(buffer.NextLineStart(at).Bytes(), ModelNextLineStart(model, pos));
    std::size_t start = ModelLineStart(model, pos);
    // start - 1 is the LF that ends the previous line, so its line start is the one wanted. In
    // "a\nbc" position 3 has start 2, and the start of position 1 is 0. The first line has none
    // before it and answers 0.
    EXPECT_EQ(buffer.PrevLineStart(at).Bytes(), start == 0 ? 0 : ModelLineStart(model, start - 1));
}

// Fills a buffer through the loading calls in their order: BeginLoad, Loaded after each piece,
// EndLoad. piece must not be zero, or the loop never advances.
TTextBuffer Loaded(const std::string& text, std::size_t piece) {
    TTextBuffer buffer;
    char* dest = buffer.BeginLoad(text.size());
    for (std::size_t off = 0; off < text.size(); off += piece) {
        std::size_t len = std::min(piece, text.size() - off);
        std::copy_n(text.data() + off, len, dest + off);
        // Loaded takes the total filled so far, not the length of this piece: 2500 bytes in pieces
        // of 1000 report 1000, 2000 and 2500.
        buffer.Loaded(off + len);
    }
    buffer.EndLoad(text.size());
    return buffer;
}

// One step of a table case. IsInsert decides whether Text or Count is used; the other is ignored.
struct Edit {
    bool IsInsert;
    std::size_t Pos;
    std::string Text;   // inserted
    std::size_t Count;  // deleted
};

// Edits run in order, and each Pos refers to the text the earlier edits left: after "<" goes in
// front of "mid", position 4 is the end.
struct EditCase {
    const char* Name;
    std::string Before;
    std::vector<Edit> Edits;
    std::string After;
};

}  // namespace

// The gap case runs through "01234567x89" and "01y234567x89"; deleting two bytes at 9 takes "x8"
// and leaves ten bytes, so the insert at 11 is clamped to the end.
TEST(TextBuffer, EditTable) {
    const std::vector<EditCase> cases = {
        {"insert into empty", "", {{true, 0, "abc", 0}}, "abc"},
        {"insert at both ends", "mid", {{true, 0, "<", 0}, {true, 4, ">", 0}}, "<mid>"},
        {"insert past the end is clamped", "ab", {{true, 99, "c", 0}}, "abc"},
        {"delete across a line end", "one\ntwo\n", {{false, 2, "", 3}}, "onwo\n"},
        {"delete past the end is clamped", "abcdef", {{false, 4, "", 99}}, "abcd"},
        {"delete nothing", "abc", {{false, 3, "", 5}, {false, 1, "", 0}}, "abc"},
        {"gap moves back and forth",
         "0123456789",
         {{true, 8, "x", 0}, {true, 2, "y", 0}, {false, 9, "", 2}, {true, 11, "z", 0}},
         "01y2345679z"},
        {"NUL and control bytes kept",
         std::string("a\0b", 3),
         {{true, 1, std::string("\0\r\x1a", 3), 0}},
         std::string("a\0\r\x1a\0b", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTextBuffer buffer(c.Before);
        for (const auto& e : c.Edits) {
            if (e.IsInsert) {
                buffer.Insert(TByteOffset(e.Pos), e.Text);
            } else {
                buffer.Delete(TByteOffset(e.Pos), TByteCount(e.Count));
            }
        }
        EXPECT_EQ(buffer.Text(), c.After);
        EXPECT_EQ(buffer.Size(), BytesIn(c.After));
        EXPECT_EQ(buffer.LineCount(), ModelLineOf(c.After, c.After.size()) + 1);
    }
}

TEST(TextBuffer, LineQueriesWithTheGapAnywhere) {
    const std::string text = "first\r\nsecond\n\nlone\rcr\nlast";
    for (std::size_t gapAt = 0; gapAt <= text.size(); ++gapAt) {
        TTextBuffer buffer(text);
        // Insert and delete one byte so the gap sits at gapAt with the text unchanged.
        buffer.Insert(TByteOffset(gapAt), "#");
        buffer.Delete(TByteOffset(gapAt), 1_bytes);
        ASSERT_EQ(buffer.Text(), text);
        auto [before, after] = buffer.Halves();
        // Proves that the insert and delete really moved the gap. Otherwise the rounds of the loop
        // could all test the same layout unnoticed.
        EXPECT_EQ(before.size(), gapAt);
        EXPECT_EQ(std::string(before) + std::string(after), text);
        for (std::size_t pos = 0; pos <= text.size(); ++pos)
            ExpectLinesMatch(buffer, text, pos);
        for (std::size_t line = 0; line < 7; ++line) {
            EXPECT_EQ(buffer.LineStartOf(line).Bytes(), ModelLineStartOf(text, line))
                << "line " << line;
        }
    }
}

TEST(TextBuffer, CrBeforeLfBelongsToTheLineEnd) {
    TTextBuffer buffer("ab\r\ncd\rx\n\r");
    EXPECT_EQ(buffer.LineEnd(0_at), 2_at);   // the CR of CR LF
    EXPECT_EQ(buffer.LineEnd(4_at), 8_at);   // a lone CR is text
    EXPECT_EQ(buffer.LineEnd(9_at), 10_at);  // a trailing CR without LF is text
    EXPECT_EQ(buffer.LineCount(), 3u);
}

TEST(TextBuffer, CopyOutAcrossTheGap) {
    TTextBuffer buffer("0123456789");
    buffer.Insert(5_at, "ab");
    EXPECT_EQ(buffer.Text(3_at, 6_bytes), "34ab56");
    EXPECT_EQ(buffer.Text(8_at, 100_bytes), "6789");
    EXPECT_EQ(buffer.Text(100_at, 2_bytes), "");
    // The second argument is an end position, not a count: bytes 3 to 8 of "01234ab56789", the
    // same six as in the first check. They come as two views because the gap may part them.
    auto [first, second] = buffer.Pieces(3_at, 9_at);
    EXPECT_EQ(std::string(first) + std::string(second), "34ab56");
}

TEST(TextBuffer, LoadInPiecesBuildsTheSameIndexAsInserting) {
    std::string text;
    std::mt19937 rng(7);
    while (text.size() < 600000) {
        // Lines hold 0 to 119 letters, so empty ones occur too. Each ends in LF or CR LF, so the
        // finished text closes with an empty last line.
        text.append(rng() % 120, 'a' + static_cast<char>(rng() % 26));
        text += rng() % 10 == 0 ? "\r\n" : "\n";
    }
    for (std::size_t piece : {std::size_t{1000}, std::size_t{65536}, text.size()}) {
        SCOPED_TRACE(piece);
        TTextBuffer buffer = Loaded(text, piece);
        ASSERT_EQ(buffer.Text(), text);
        ASSERT_EQ(buffer.LineCount(), ModelLineOf(text, text.size()) + 1);
        // The last two positions are the final LF and the empty line after it.
        for (std::size_t pos : {std::size_t{0}, text.size() / 3, text.size() - 1, text.size()}) {
            ExpectLinesMatch(buffer, text, pos);
        }
        std::size_t last = buffer.LineCount() - 1;
        EXPECT_EQ(buffer.LineStartOf(last).Bytes(), ModelLineStartOf(text, last));
        EXPECT_EQ(buffer.LineStartOf(last + 5).Bytes(), ModelLineStartOf(text, last));
        EXPECT_EQ(buffer.LineStartOf(last / 2).Bytes(), ModelLineStartOf(text, last / 2));
    }
}

TEST(TextBuffer, ShortLoadKeepsWhatWasFilled) {
    TTextBuffer buffer("old text");
    // Loading replaces what the buffer held. Only three of the ten bytes asked for are filled, and
    // no Loaded call reports them, so EndLoad alone must set the size and count the lines.
    char* dest = buffer.BeginLoad(10);
    std::copy_n("a\nb", 3, dest);
    buffer.EndLoad(3);
    EXPECT_EQ(buffer.Text(), "a\nb");
    EXPECT_EQ(buffer.LineCount(), 2u);
    buffer.Insert(3_at, "\nc");
    EXPECT_EQ(buffer.Text(), "a\nb\nc");
    EXPECT_EQ(buffer.LineStartOf(2), 4_at);
}

// Random edits and queries on a text large enough to hold many index checkpoints, with large
// pastes and deletes that add and remove checkpoints.
TEST(TextBuffer, RandomOperationsMatchAStringModel) {
    std::mt19937 rng(20240611);
    // Draws from 0 to n inclusive, so the end of the text is a possible position, and
    // std::string's insert, erase and substr never get one beyond it, which would throw.
    auto pick = [&](std::size_t n) { return n == 0 ? 0 : rng() % (n + 1); };
    auto randomText = [&](std::size_t length) {
        // The alphabet contains a NUL, so its length comes from sizeof less the terminator; strlen
        // would stop before the NUL and the x.
        static const char alphabet[] = "abc \n\r\t\0x";
        std::string s;
        for (std::size_t i = 0; i < length; ++i)
            s += alphabet[rng() % (sizeof alphabet - 1)];
        return s;
    };
    std::string model = randomText(300000);
    TTextBuffer buffer = Loaded(model, 4096);
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Of eight values two insert, one deletes, one asks for a line start, one copies out, and
        // the remaining three run the line queries.
        switch (rng() % 8) {
            case 0:
            case 1: {
                std::size_t pos = pick(model.size());
                std::string text = randomText(rng() % 50 == 0 ? 70000 + rng() % 100000 : rng() % 8);
                buffer.Insert(TByteOffset(pos), text);
                model.insert(pos, text);
                break;
            }
            case 2: {
                std::size_t pos = pick(model.size());
                std::size_t count = rng() % 50 == 0 ? rng() % 200000 : rng() % 10;
                buffer.Delete(TByteOffset(pos), TByteCount(count));
                model.erase(pos, count);
                break;
            }
            case 3: {
                // The last line's number equals the count of LFs, so this reaches up to two lines
                // past it.
                std::size_t line = pick(ModelLineOf(model, model.size()) + 2);
                ASSERT_EQ(buffer.LineStartOf(line).Bytes(), ModelLineStartOf(model, line)) << line;
                break;
            }
            case 4: {
                std::size_t pos = pick(model.size());
                std::size_t count = rng() % 100;
                ASSERT_EQ(buffer.Text(TByteOffset(pos), TByteCount(count)),
                          model.substr(pos, count));
                break;
            }
            default:
                ExpectLinesMatch(buffer, model, pick(model.size()));
                if (HasFailure())
                    return;  // one report is enough
        }
        // Checked after each step with ASSERT, because once buffer and model differ, all later
        // steps would fail as well.
        ASSERT_EQ(buffer.Size(), BytesIn(model));
        ASSERT_EQ(buffer.LineCount(), ModelLineOf(model, model.size()) + 1);
    }
    EXPECT_EQ(buffer.Text(), model);
}

TEST(TextBuffer, MovedFromBufferIsEmptyAndUsable) {
    TTextBuffer source(std::string(100000, 'x') + "\nend");
    TTextBuffer target(std::move(source));
    EXPECT_EQ(target.LineStartOf(1), 100001_at);
    EXPECT_TRUE(source.Empty());  // a moved-from buffer is defined to be empty
    EXPECT_EQ(source.LineCount(), 1u);
    source.Insert(0_at, "a\nb");
    EXPECT_EQ(source.LineStartOf(1), 2_at);
    // Move assignment over a target that already holds a long text: its old content and line index
    // must both go.
    target = std::move(source);
    EXPECT_EQ(target.Text(), "a\nb");
    EXPECT_EQ(source.LineOf(0_at), 0u);
}
