// The filter loop against scripted streams: the line model under every way of cutting the
// input and output into pieces, the runtime errors, Ctrl-C and terminal output.
#include "filters/filter_loop.h"

#include <cerrno>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/filters/fake_streams.h"
#include "tests/filters/reference_filter.h"

namespace filters {
namespace {

using testing::FakeStreams;
using testing::ReferenceFilter;

// Name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct LineCase {
    const char* Name;
    std::string Input;
    std::string Expected;  // through oem2ansi's conversion
};

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// The bytes 0x00 to 0x1F without CR, which ends a line, and 0x1A, which ends the input. LF stays
// in, as it is an ordinary byte unless it follows a CR. The text contains a NUL, so it has to be
// built as a string with a length and not from a literal.
std::string ControlBytes() {
    std::string bytes;
    for (char c = 0; c < 0x20; ++c) {
        if (c != '\r' && c != '\x1A') {
            bytes += c;
        }
    }
    return bytes + ' ';
}

// The rules behind the table: CR ends a line and one LF directly after it is skipped; a line end
// is written as CR LF; a line keeps its first 255 bytes and drops the rest; 0x1A ends the input,
// even within a dropped rest. An unfinished last line gets a line end, but "ab\r\x1A\n" gives just
// "ab\r\n", since no new line had begun. Literals are split after \x1A where a hex digit follows.
const LineCase LineCases[] = {
    {"Empty", "", ""},
    {"CrLfEnds", "ab\r\ncd\r\n", "ab\r\ncd\r\n"},
    {"NoFinalLineEnd", "ab\r\ncd", "ab\r\ncd\r\n"},
    {"OnlyCrLf", "\r\n", "\r\n"},
    {"CrAlone", "a\rb\r\rc", "a\r\nb\r\n\r\nc\r\n"},
    {"LfAloneIsAByte", "a\nb\n", "a\nb\n\r\n"},
    {"OnlyOneLfSkipped", "a\r\n\nb\r\n", "a\r\n\nb\r\n"},
    {"LfBeforeCr", "\n\r\n", "\n\r\n"},
    {"Converted", "\x84\x27\xFF\r\n", "\xE4\x22\xA0\r\n"},
    {"Line255", Repeat('x', 255) + "\r\n", Repeat('x', 255) + "\r\n"},
    {"Line256", Repeat('x', 256) + "\r\nz", Repeat('x', 255) + "\r\nz\r\n"},
    {"Line300", Repeat('x', 255) + Repeat('y', 45) + "\r\nz\r\n", Repeat('x', 255) + "\r\nz\r\n"},
    {"Line300NoEnd", Repeat('x', 255) + Repeat('y', 45), Repeat('x', 255) + "\r\n"},
    {"LfLinesCut", Repeat('\n', 300) + "\rz", Repeat('\n', 255) + "\r\nz\r\n"},
    {"CtrlZInLine",
     "ab\r\ncd\x1A"
     "ef\r\n",
     "ab\r\ncd\r\n"},
    {"CtrlZFirst",
     "\x1A"
     "ab\r\n",
     ""},
    {"CtrlZAfterCr", "ab\r\x1A\n", "ab\r\n"},
    {"CtrlZInDroppedRest",
     Repeat('x', 260) + "\x1A"
                        "ab",
     Repeat('x', 255) + "\r\n"},
    {"ControlBytes", ControlBytes() + "\r\n", ControlBytes() + "\r\n"},
};

// googletest finds this overload by argument type and shows the name in its messages instead of
// the raw bytes of the case.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.Name;
}

class LineModel : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineModel, GivesTheSameOutputHoweverTheStreamsArePieced) {
    const LineCase& c = GetParam();
    // The reference is checked against the table first, because the random test below relies on it
    // with no written expectation.
    ASSERT_EQ(ReferenceFilter(c.Input, OemToAnsiLine), c.Expected);
    // Pieces of 1 put CR and LF into separate reads, and 254 and 256 end just beside the 255-byte
    // cut. With three write sizes and both kinds of output, each case runs 36 times.
    for (std::size_t readPiece : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(254),
                                  std::size_t(256), testing::Never}) {
        // Small write pieces make the filter carry on after a short write without losing or
        // repeating bytes.
        for (std::size_t writePiece : {std::size_t(1), std::size_t(5), testing::Never}) {
            for (bool terminal : {false, true}) {
                FakeStreams s;
                s.Input = c.Input;
                s.ReadPiece = readPiece;
                s.WritePiece = writePiece;
                s.Terminal = terminal;
                EXPECT_EQ(RunFilter(OemToAnsiLine, s), 0);
                EXPECT_EQ(s.Output, c.Expected) << "read pieces " << readPiece << ", write pieces "
                                                << writePiece << (terminal ? ", terminal" : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Filter, LineModel, ::testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Long random input over many blocks: lines of every length around the cut, CR, LF and
// stray 0x1A-free bytes, in random read pieces, against the byte-at-a-time model.
TEST(FilterLoop, MatchesTheLineModelOnLargeRandomInput) {
    // A fixed seed gives the same input in each run, so a failure can be repeated.
    std::mt19937 random(5);
    std::string input;
    while (input.size() < 3 * BlockSize) {
        // About half the lines are up to 39 bytes long, the others up to 599, so many pass the
        // 255-byte cut.
        const std::size_t length = random() % 2 ? random() % 40 : random() % 600;
        for (std::size_t i = 0; i < length; ++i) {
            char c = static_cast<char>(random() % 256);
            // A 0x1A would end the input at that point and leave the rest untested.
            input += c == '\x1A' ? 'z' : c;
        }
        input += random() % 4 ? "\r\n" : "\r";
    }
    for (LineConversion convert : {OemToAnsiLine, AnsiToOemLine}) {
        FakeStreams s;
        s.Input = input;
        // From 1000 to 999 + BlockSize bytes, so a piece may be smaller or larger than a block.
        s.ReadPiece = 1000 + random() % BlockSize;
        EXPECT_EQ(RunFilter(convert, s), 0);
        EXPECT_EQ(s.Output, ReferenceFilter(input, convert));
    }
}

TEST(FilterLoop, RetriesCallsInterruptedByOtherSignals) {
    FakeStreams s;
    s.Input = "ab\r\ncd";
    s.ReadPiece = 2;
    // The first call and every second one after it fail with EINTR while Interrupted() stays
    // false. That is how the filter can tell this from Ctrl-C, and it has to repeat the call.
    s.SpuriousEintr = true;
    EXPECT_EQ(RunFilter(OemToAnsiLine, s), 0);
    EXPECT_EQ(s.Output, "ab\r\ncd\r\n");
}

// What each read returned is written before the next read, so a pipe's output follows its
// input; a terminal also gets each line as soon as it ends.
TEST(FilterLoop, WritesWhatEachReadReturnedAndToATerminalEachLine) {
    FakeStreams terminal;
    terminal.Input = "a\r\nbb\r\nccc";
    terminal.Terminal = true;
    EXPECT_EQ(RunFilter(OemToAnsiLine, terminal), 0);
    // The input comes in one read, yet each finished line is a write of its own. The unfinished
    // ccc goes out before the next read; its line end follows when that read finds the end of
    // input.
    EXPECT_EQ(terminal.Writes, (std::vector<std::string>{"a\r\n", "bb\r\n", "ccc", "\r\n"}));

    FakeStreams pipe;
    pipe.Input = terminal.Input;
    pipe.ReadPiece = 3;
    EXPECT_EQ(RunFilter(OemToAnsiLine, pipe), 0);
    // The reads return "a\r\n", "bb\r", "\ncc", "c" and nothing. The CR in the second already
    // writes the full line end, so the LF that opens the third is skipped. The final line end is
    // written after the empty read.
    EXPECT_EQ(pipe.Writes, (std::vector<std::string>{"a\r\n", "bb\r\n", "cc", "c", "\r\n"}));
    EXPECT_EQ(pipe.OutputAtRead, (std::vector<std::size_t>{0, 3, 7, 9, 10}))
        << "each read finds the one before it written";

    // A file moves in blocks of the size read.
    FakeStreams big;
    // 1000 lines of 201 bytes, 201,000 in all. The sizes expected below hold as long as that is
    // more than three blocks and at most four.
    for (int i = 0; i < 1000; ++i) {
        big.Input += Repeat('x', 199) + "\r\n";
    }
    EXPECT_EQ(RunFilter(OemToAnsiLine, big), 0);
    EXPECT_EQ(big.Output, big.Input);
    std::vector<std::size_t> sizes;
    for (const std::string& w : big.Writes)
        sizes.push_back(w.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{BlockSize, BlockSize, BlockSize,
                                               big.Input.size() - 3 * BlockSize}));
}

// Never in a position switches that failure off, and the error number beside it then has no
// effect. Output is what got through, including the error message where it could still be written.
struct FailureCase {
    const char* Name;
    std::size_t ReadFailsAt;
    int ReadError;
    std::size_t WriteFailsAt;
    int WriteError;
    std::size_t WritePiece;
    int Status;
    std::string Output;
};

// Ten bytes with an unfinished last line, so a read failure at 9 comes when the e has been
// delivered and the f has not.
const std::string FailureInput = "ab\r\ncd\r\nef";

// Where writing fails, the message cannot be written either, and just the status tells of the
// error. In ShortWriteThenNoSpace the first line goes out as two writes of 2 bytes, the fifth byte
// is the c, and the next write fails. An error number of 0 for writes stands for a write that
// returns no bytes and no error.
const FailureCase FailureCases[] = {
    {"ReadFailsAtOnce", 0, EIO, testing::Never, 0, testing::Never, EIO,
     "Runtime error 005 at 0001:0000.\r\n"},
    // What was read before is written, the unfinished line's bytes too.
    {"ReadFailsLater", 9, EIO, testing::Never, 0, testing::Never, EIO,
     "ab\r\ncd\r\neRuntime error 005 at 0001:0000.\r\n"},
    {"WriteFailsBeforeTheReadDoes", 9, EISDIR, 0, EIO, testing::Never, EIO, ""},
    {"DiskFullReported", testing::Never, 0, 0, ENOSPC, testing::Never, DiskFullError, ""},
    {"QuotaExceededIsDiskFull", testing::Never, 0, 0, EDQUOT, testing::Never, DiskFullError, ""},
    // A disk that fills up: a short write, then a write of nothing.
    {"ShortWriteIsDiskFull", testing::Never, 0, 3, 0, testing::Never, DiskFullError, "ab\r"},
    {"ShortWriteThenNoSpace", testing::Never, 0, 5, ENOSPC, 2, DiskFullError, "ab\r\nc"},
    {"ClosedPipe", testing::Never, 0, 0, EPIPE, testing::Never, EPIPE, ""},
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

class Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failures, EndWithTheRuntimeErrorAndItsNumber) {
    const FailureCase& c = GetParam();
    FakeStreams s;
    s.Input = FailureInput;
    // Reads of 3 bytes bring several reads and writes into each case: "ab\r" is written before the
    // second read, so a write error there comes ahead of a later read error.
    s.ReadPiece = 3;
    s.ReadFailsAt = c.ReadFailsAt;
    s.ReadError = c.ReadError;
    s.WriteFailsAt = c.WriteFailsAt;
    s.WriteError = c.WriteError;
    s.WritePiece = c.WritePiece;
    EXPECT_EQ(RunFilter(OemToAnsiLine, s), c.Status);
    EXPECT_EQ(s.Output, c.Output);
}

INSTANTIATE_TEST_SUITE_P(Filter, Failures, ::testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FilterLoop, WriteErrorIsReportedWhenTheMessageCanStillBeWritten) {
    // Output that fails once past its first bytes, as a device would: the message still fits.
    class FailsOnce final : public FilterStreams {
      public:
        IoResult Read(char* buffer, std::size_t size) override {
            const std::string input = "ab\r\n";
            // The text is delivered once; the second read returns 0 bytes, which means end of
            // input.
            const std::size_t n = Done ? 0 : input.copy(buffer, size);
            Done = true;
            return {n, 0};
        }
        IoResult Write(const char* bytes, std::size_t size) override {
            if (!Failed) {
                Failed = true;
                return {0, EIO};
            }
            Output.append(bytes, size);
            return {size, 0};
        }
        bool Interrupted() const override { return false; }
        bool OutputIsTerminal() const override { return false; }
        std::string Output;

      private:
        bool Done = false;
        bool Failed = false;
    } s;
    EXPECT_EQ(RunFilter(OemToAnsiLine, s), EIO);
    // The line whose write failed is not tried again, so the message stands alone. Its place is
    // 0002:0000 for a write, where a read error has 0001:0000.
    EXPECT_EQ(s.Output, "Runtime error 005 at 0002:0000.\r\n");
}

TEST(FilterLoop, CtrlCWritesWhatIsBufferedAndEndsWith255) {
    FakeStreams reading;
    reading.Input = FailureInput + "\r\ngh\r\n";
    reading.ReadPiece = 4;
    // Reads of 4 deliver two full lines, then the third is cut to 2 bytes to stop at 10, and the
    // fourth is interrupted. The ef is written without a line end because its line had not ended.
    reading.InterruptAtInput = 10;  // "ef" is read, its line not finished
    EXPECT_EQ(RunFilter(OemToAnsiLine, reading), InterruptedStatus);
    EXPECT_EQ(reading.Output, "ab\r\ncd\r\nef");

    // On a terminal Ctrl-C during the first line's write: that line still goes out, no other.
    FakeStreams writing;
    writing.Input = FailureInput;
    writing.Terminal = true;
    // The first write returns EINTR with Interrupted() now true. The filter still repeats that
    // write, then stops, although cd and ef came with the same read.
    writing.InterruptAtWrite = 0;
    EXPECT_EQ(RunFilter(OemToAnsiLine, writing), InterruptedStatus);
    EXPECT_EQ(writing.Output, "ab\r\n");
}

TEST(RuntimeErrorMessage, HasThreeDigitsAndAHexadecimalPlace) {
    // The error number is decimal, filled up to three digits; both halves of the place are four
    // upper-case hex digits.
    EXPECT_EQ(RuntimeErrorMessage(101, {0x0002, 0x00AF}), "Runtime error 101 at 0002:00AF.\r\n");
    EXPECT_EQ(RuntimeErrorMessage(5, ReadPlace), "Runtime error 005 at 0001:0000.\r\n");
}

}  // namespace
}  // namespace filters
