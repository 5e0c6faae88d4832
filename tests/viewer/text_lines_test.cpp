// Reading a file into lines: line ends, the cut at 255 bytes with the rest of the line skipped,
// lines and CR LF pairs that straddle the reader's blocks, and stopping early.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "viewer/text_lines.h"

namespace {

std::vector<std::string> Read(const std::string& bytes, std::size_t* widest = nullptr) {
    std::istringstream in(bytes);
    TTextLines lines;
    std::size_t w = ReadTextLines(in, lines, [] { return false; });
    if (widest != nullptr)
        *widest = w;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.Count(); ++i)
        out.push_back(lines.At(i).str());
    return out;
}

std::string Repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

}  // namespace

TEST(TextLines, LineEndsAndCuts) {
    const std::string x255(255, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        std::size_t widest;
    };
    const std::vector<Case> cases = {
        {"empty file", "", {}, 0},
        {"one line with LF", "eins\n", {"eins"}, 4},
        {"last line without LF", "eins\nzwei", {"eins", "zwei"}, 4},
        {"empty lines stay", "\n\nx\n", {"", "", "x"}, 1},
        {"CR LF", "eins\r\nzwei\r\n", {"eins", "zwei"}, 4},
        {"a lone CR is text", "a\rb\n", {"a\rb"}, 3},
        {"a CR at the end of the file is text", "abc\r", {"abc\r"}, 4},
        {"bytes as they are",
         std::string("\t\x1b\x94\x00z\n", 6),
         {std::string("\t\x1b\x94\x00z", 5)},
         5},
        {"300 bytes keep 255, the next line follows",
         std::string(300, 'x') + "\nnext\n",
         {x255, "next"},
         255},
        {"255 bytes and CR LF", x255 + "\r\n", {x255}, 255},
        {"254 bytes and CR LF", std::string(254, 'x') + "\r\n", {std::string(254, 'x')}, 254},
        {"256 bytes and CR LF", std::string(256, 'x') + "\r\n", {x255}, 255},
    };
    for (const Case& c : cases) {
        std::size_t widest = 0;
        EXPECT_EQ(Read(c.bytes, &widest), c.lines) << c.name;
        EXPECT_EQ(widest, c.widest) << c.name;
    }
}

TEST(TextLines, LinesAcrossBlocks) {
    // A line far longer than a block is cut and the rest skipped up to its LF.
    auto lines = Read(std::string(200000, 'y') + "\nende");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(255, 'y'));
    EXPECT_EQ(lines[1], "ende");

    // 32767 lines "a" fill the first 64 KiB block exactly but for "b\r"; the LF opens the next.
    lines = Read(Repeat("a\n", 32767) + "b\r\nc");
    ASSERT_EQ(lines.size(), 32769u);
    EXPECT_EQ(lines[32767], "b");
    EXPECT_EQ(lines[32768], "c");

    // The LF is the last byte of the block.
    lines = Read(std::string(65535, 'z') + "\nweiter\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "weiter");
}

TEST(TextLines, StopIsAskedBeforeEachLine) {
    std::istringstream in("1\n2\n3\n4\n");
    TTextLines lines;
    int asked = 0;
    ReadTextLines(in, lines, [&] { return ++asked > 2; });
    ASSERT_EQ(lines.Count(), 2u);
    EXPECT_EQ(lines.At(1), "2");

    std::istringstream again("1\n");
    TTextLines none;
    EXPECT_EQ(ReadTextLines(again, none, [] { return true; }), 0u);
    EXPECT_EQ(none.Count(), 0u);
}
