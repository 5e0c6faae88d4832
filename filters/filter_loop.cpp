// The filter loop works on whole input blocks: each block is converted in place in one pass
// (the conversions leave CR, LF and 0x1A alone) and memchr finds the line ends. Lines that go
// out as they came are written from the input block itself; only where the output differs (a
// cut line, an LF added after a lone CR) is it copied into the output buffer. What one read
// returned is written before the next read, so a pipe's output follows its input at once while
// a file still moves in blocks of the size read.
#include "filters/filter_loop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace filters {
namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char EndOfFile = 0x1A;

enum class Outcome { Ok, Failed, Interrupted };

bool IsDiskFull(int error) {
#ifdef EDQUOT
    if (error == EDQUOT)
        return true;
#endif
    return error == ENOSPC;
}

class FilterLoop {
  public:
    FilterLoop(LineConversion convert, FilterStreams& streams)
        : Convert(convert),
          Streams(streams),
          Terminal(streams.OutputIsTerminal()),
          In(std::make_unique_for_overwrite<char[]>(BlockSize)),
          Out(std::make_unique_for_overwrite<char[]>(OutSize)) {}

    int Run() {
        for (;;) {
            std::size_t count = 0;
            switch (ReadBlock(count)) {
                case Outcome::Ok:
                    break;
                case Outcome::Failed: {
                    const int readError = Error;
                    Flush();  // the read error is reported, whatever the flush gives
                    Error = readError;
                    return Fail(ReadPlace);
                }
                case Outcome::Interrupted:
                    return Interrupt();
            }
            if (count == 0) {
                break;
            }
            const char* endOfFile =
                static_cast<const char*>(std::memchr(In.get(), EndOfFile, count));
            const char* end = endOfFile ? endOfFile : In.get() + count;
            Convert({In.get(), std::size_t(end - In.get())}, In.get());
            if (Outcome o = ProcessBlock(In.get(), end); o != Outcome::Ok) {
                return Stop(o);
            }
            if (Outcome o = FlushBlock(end); o != Outcome::Ok) {
                return Stop(o);
            }
            if (endOfFile) {
                break;
            }
        }
        if (State == LineState::InLine) {
            if (Outcome o = EndLine(); o != Outcome::Ok) {
                return Stop(o);
            }
        }
        if (Outcome o = Flush(); o != Outcome::Ok) {
            return Stop(o);
        }
        return 0;
    }

  private:
    enum class LineState { BetweenLines, InLine, AfterCarriageReturn };

    // One block's output: every input byte kept, plus an LF after each CR. The buffer is
    // written after each block, so it never holds more.
    static constexpr std::size_t OutSize = 2 * BlockSize + 2;

    // The block's output so far is Out followed by the input from Passed to the current
    // position: bytes that go out unchanged (lines of up to 255 bytes ending in CR LF) are
    // written from the input block itself and copied only where the output differs.
    Outcome ProcessBlock(const char* p, const char* end) {
        Passed = p;
        if (State == LineState::AfterCarriageReturn) {
            State = LineState::BetweenLines;
            if (p < end && *p == LineFeed) {
                Passed = ++p;  // went out with its CR
            }
        }
        while (p < end) {
            const auto* cr =
                static_cast<const char*>(std::memchr(p, CarriageReturn, std::size_t(end - p)));
            const char* lineEnd = cr ? cr : end;
            // Bytes beyond the 255th are dropped up to the line's CR.
            const std::size_t room = MaxLineLength - LineLength;
            if (std::size_t(lineEnd - p) > room) {
                Keep(p + room);
                Passed = lineEnd;
                LineLength = MaxLineLength;
            } else {
                LineLength += std::size_t(lineEnd - p);
            }
            if (!cr) {
                State = LineState::InLine;
                return Outcome::Ok;
            }
            LineLength = 0;
            State = LineState::BetweenLines;
            if (cr + 1 < end && cr[1] == LineFeed) {
                p = cr + 2;
            } else {
                // A CR alone, or one whose LF may start the next block: the LF is added and
                // one that follows is skipped.
                p = cr + 1;
                Keep(p);
                Out[OutLength++] = LineFeed;
                if (p == end)
                    State = LineState::AfterCarriageReturn;
            }
            if (Terminal) {
                Keep(p);
                if (Outcome o = Flush(); o != Outcome::Ok) {
                    return o;
                }
            }
        }
        return Outcome::Ok;
    }

    // Copies the input passed through up to `to` into the output buffer.
    void Keep(const char* to) {
        OutLength = std::size_t(std::copy(Passed, to, Out.get() + OutLength) - Out.get());
        Passed = to;
    }

    // Writes the block's output: straight from the input when nothing in it changed.
    Outcome FlushBlock(const char* end) {
        if (OutLength == 0) {
            const char* from = Passed;
            Passed = end;
            return WriteAll(from, std::size_t(end - from));
        }
        Keep(end);
        return Flush();
    }

    // Ends the input's unfinished line with CR LF.
    Outcome EndLine() {
        Out[OutLength++] = CarriageReturn;
        Out[OutLength++] = LineFeed;
        LineLength = 0;
        State = LineState::BetweenLines;
        return Outcome::Ok;
    }

    Outcome ReadBlock(std::size_t& count) {
        for (;;) {
            const IoResult r = Streams.Read(In.get(), BlockSize);
            if (Streams.Interrupted()) {
                return Outcome::Interrupted;
            }
            if (r.Error == EINTR) {
                continue;
            }
            if (r.Error != 0) {
                Error = r.Error;
                return Outcome::Failed;
            }
            count = r.Count;
            return Outcome::Ok;
        }
    }

    // Writes the whole output buffer. A Ctrl-C in between does not stop it: what is buffered
    // is written first, and the caller then ends the filter.
    Outcome Flush() {
        const Outcome o = WriteAll(Out.get(), OutLength);
        OutLength = 0;
        return o;
    }

    Outcome WriteAll(const char* bytes, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const IoResult r = Streams.Write(bytes + done, size - done);
            if (r.Error == EINTR) {
                continue;
            }
            if (r.Error != 0 || r.Count == 0) {
                // A write that makes no progress is a full disk as well.
                Error = r.Error == 0 || IsDiskFull(r.Error) ? DiskFullError : r.Error;
                return Outcome::Failed;
            }
            done += r.Count;
        }
        return Streams.Interrupted() ? Outcome::Interrupted : Outcome::Ok;
    }

    int Stop(Outcome o) { return o == Outcome::Interrupted ? Interrupt() : Fail(WritePlace); }

    int Interrupt() {
        Flush();  // nothing is left to report after Ctrl-C
        return InterruptedStatus;
    }

    // The message goes to standard output too; if that is what failed, it is lost, but the exit
    // status still carries the number.
    int Fail(ErrorPlace place) {
        const std::string message = RuntimeErrorMessage(Error, place);
        std::size_t done = 0;
        while (done < message.size()) {
            const IoResult r = Streams.Write(message.data() + done, message.size() - done);
            if (r.Error == EINTR) {
                continue;
            }
            if (r.Error != 0 || r.Count == 0) {
                break;
            }
            done += r.Count;
        }
        return Error;
    }

    const LineConversion Convert;
    FilterStreams& Streams;
    const bool Terminal;
    const std::unique_ptr<char[]> In;
    const std::unique_ptr<char[]> Out;
    std::size_t OutLength = 0;
    const char* Passed = nullptr;  // input passed through but not yet in Out or written
    std::size_t LineLength = 0;    // bytes of the current line written so far
    LineState State = LineState::BetweenLines;
    int Error = 0;
};

}  // namespace

std::string RuntimeErrorMessage(int number, ErrorPlace place) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n",
                                     number, place.Segment & 0xFFFF, place.Offset & 0xFFFF);
    return std::string(text, std::size_t(length));
}

int RunFilter(LineConversion convert, FilterStreams& streams) {
    return FilterLoop(convert, streams).Run();
}

}  // namespace filters
