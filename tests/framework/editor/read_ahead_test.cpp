// Reading a file ahead into one block: the bytes arrive in order and complete wherever the
// block lies and however the loader asks, a file shorter or longer than announced ends or
// goes on where it really does, and a large text loads with its lines and encoding as read.
#include "framework/editor/files/read_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/editor/files/file_io.h"
#include "tests/framework/editor/file_bytes.h"

namespace {

class ReadAheadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/ke-read-ahead-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        Dir = name;
    }
    void TearDown() override { std::system(("rm -rf '" + Dir + "'").c_str()); }
    std::string Path(const std::string& name) const { return Dir + "/" + name; }

    std::string Dir;
};

// Bytes that differ from one position to the next, so a piece in the wrong place shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 4093) % 251);
    return bytes;
}

// Reads `announced` bytes of the file as the loader does, `step` at a time, into a block that
// starts `offset` bytes into its allocation; then what read(2) gives from where it stopped.
struct TReadOut {
    std::string Bytes;
    std::string After;
};
TReadOut ReadOut(const std::string& path, std::size_t announced, std::size_t step,
                 std::size_t offset) {
    const int fd = open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    std::vector<char> block(announced + offset);
    std::size_t filled = 0;
    {
        TReadAhead reader(fd, block.data() + offset, announced);
        while (filled < announced) {
            const ssize_t got = reader.Read(filled, std::min(step, announced - filled));
            EXPECT_GE(got, 0);
            if (got <= 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        EXPECT_TRUE(reader.Finish(filled));
    }
    TReadOut out{std::string(block.data() + offset, filled), {}};
    char rest[4096];
    for (ssize_t got; (got = read(fd, rest, sizeof rest)) > 0;)
        out.After.append(rest, static_cast<std::size_t>(got));
    close(fd);
    return out;
}

}  // namespace

TEST_F(ReadAheadTest, BytesArriveInOrderWhateverTheBlockAndTheSteps) {
    struct Case {
        std::size_t Size;
        std::size_t Step;
        std::size_t Offset;  // of the block in its allocation, off any page boundary
    };
    for (const Case& c :
         {Case{3000, 1000, 0}, Case{20'000'017, 256 * 1024, 0}, Case{20'000'017, 256 * 1024, 12345},
          Case{9'000'000, 999'999, 1}, Case{12'582'912, 4 * 1024 * 1024, 0}}) {
        const std::string bytes = Pattern(c.Size);
        WriteBytes(Path("f"), bytes);
        const TReadOut out = ReadOut(Path("f"), c.Size, c.Step, c.Offset);
        EXPECT_TRUE(out.Bytes == bytes) << c.Size << " bytes, " << c.Step << " at a time";
        EXPECT_EQ(out.After, "");
    }
}

// As when the file changed between learning its size and reading it.
TEST_F(ReadAheadTest, AFileShorterOrLongerThanAnnouncedEndsOrGoesOnWhereItReallyDoes) {
    const std::string bytes = Pattern(15'000'001);
    WriteBytes(Path("f"), bytes);
    const TReadOut shorter = ReadOut(Path("f"), 20'000'000, 256 * 1024, 0);
    EXPECT_TRUE(shorter.Bytes == bytes);
    EXPECT_EQ(shorter.After, "");

    const TReadOut longer = ReadOut(Path("f"), 10'000'000, 256 * 1024, 0);
    EXPECT_TRUE(longer.Bytes == bytes.substr(0, 10'000'000));
    EXPECT_TRUE(longer.After == bytes.substr(10'000'000));
}

// The encoding and the line index are built piece by piece as the pieces arrive; characters
// and line ends across the pieces' borders count like any other.
TEST_F(ReadAheadTest, ALargeTextLoadsWithItsLinesAndEncoding) {
    std::string text;
    std::size_t lines = 1;
    while (text.size() < 12'000'000) {
        text += "Größe 文本 " + std::to_string(lines) + (lines % 3 == 0 ? "\r\n" : "\n");
        ++lines;
    }
    WriteBytes(Path("utf8.txt"), text);
    TTextBuffer loaded;
    TLoadResult result = LoadFile(Path("utf8.txt"), loaded);
    ASSERT_EQ(result.Status, TLoadStatus::Loaded);
    EXPECT_TRUE(result.Utf8);
    EXPECT_EQ(loaded.LineCount(), lines);
    EXPECT_EQ(loaded.LineStartOf(lines - 2), text.rfind('\n', text.size() - 2) + 1);
    EXPECT_TRUE(loaded.Text() == text);

    text[text.size() - 3] = '\xC3';  // a sequence left open near the end
    WriteBytes(Path("latin.txt"), text);
    result = LoadFile(Path("latin.txt"), loaded);
    ASSERT_EQ(result.Status, TLoadStatus::Loaded);
    EXPECT_FALSE(result.Utf8);
    EXPECT_EQ(loaded.Size(), text.size());
}
