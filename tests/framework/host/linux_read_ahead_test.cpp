// Reading a file ahead into one block: the bytes arrive in order and complete wherever the
// block lies and however the loader asks, a file shorter or longer than announced ends or
// goes on where it really does, and the Linux host's file reader reads on after its block.
#include "framework/host/linux_read_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/host/linux_host.h"
#include "tests/framework/host/file_bytes.h"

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

// The reader as loading uses it: some bytes read plainly, then a block read ahead from there,
// left when it is full or earlier; the reads after it go on after the bytes it handed out.
TEST_F(ReadAheadTest, TheFileReaderReadsOnAfterTheBytesItsBlockHandedOut) {
    const std::string bytes = Pattern(14'000'003);
    WriteBytes(Path("f"), bytes);
    struct Case {
        std::size_t Before;     // read plainly first
        std::size_t Block;      // then announced as the block
        std::size_t HandedOut;  // read into the block before reading elsewhere
    };
    for (const Case& c : {Case{0, 14'000'003, 14'000'003}, Case{1000, 12'000'000, 12'000'000},
                          Case{777, 12'000'000, 5'000'000}, Case{0, 10'000, 10'000}}) {
        TOpenedFile opened = TLinuxHost().OpenFile(Path("f"));
        ASSERT_TRUE(opened.Reader);
        TFileReader& file = *opened.Reader;
        std::string got(c.Before, '\0');
        ASSERT_EQ(file.Read(got.data(), c.Before), static_cast<std::ptrdiff_t>(c.Before));
        std::vector<char> block(c.Block);
        file.ReadAheadInto(block.data(), block.size());
        for (std::size_t done = 0; done < c.HandedOut;) {
            const std::ptrdiff_t n = file.Read(
                block.data() + done, std::min<std::size_t>(256 * 1024, c.HandedOut - done));
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
        got.append(block.data(), c.HandedOut);
        char rest[65536];
        for (std::ptrdiff_t n; (n = file.Read(rest, sizeof rest)) > 0;)
            got.append(rest, static_cast<std::size_t>(n));
        file.EndReadAhead();
        EXPECT_TRUE(got == bytes) << c.Before << " " << c.Block << " " << c.HandedOut;
    }
}
