// The filter loop works on whole input blocks: each block is converted in place in one pass
// (the conversions leave CR, LF and 0x1A alone), memchr finds the line ends, and the kept part
// of each line is copied straight into the output buffer. What one read returned is written
// before the next read, so a pipe's output follows its input at once while a file still moves
// in blocks of the size read.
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
            if (Outcome o = Flush(); o != Outcome::Ok) {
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

    // One block's output: every input byte kept, plus the LF after each CR. The buffer is
    // written after each block, so it never holds more.
    static constexpr std::size_t OutSize = 2 * BlockSize + 2;

    Outcome ProcessBlock(const char* p, const char* end) {
        while (p < end) {
            if (State == LineState::AfterCarriageReturn) {
                State = LineState::BetweenLines;
                if (*p == LineFeed) {
                    ++p;
                    continue;
                }
            }
            const auto* cr =
                static_cast<const char*>(std::memchr(p, CarriageReturn, std::size_t(end - p)));
            const char* lineEnd = cr ? cr : end;
            // Bytes beyond the 255th are dropped up to the line's CR.
            const std::size_t take = std::min(std::size_t(lineEnd - p), MaxLineLength - LineLength);
            std::copy_n(p, take, Out.get() + OutLength);
            OutLength += take;
            LineLength += take;
            if (!cr) {
                State = LineState::InLine;
                return Outcome::Ok;
            }
            if (Outcome o = EndLine(); o != Outcome::Ok) {
                return o;
            }
            p = cr + 1;
            State = LineState::AfterCarriageReturn;
        }
        return Outcome::Ok;
    }

    // Ends the line in the output with CR LF; a terminal gets it at once.
    Outcome EndLine() {
        Out[OutLength++] = CarriageReturn;
        Out[OutLength++] = LineFeed;
        LineLength = 0;
        State = LineState::BetweenLines;
        return Terminal ? Flush() : Outcome::Ok;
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
        std::size_t done = 0;
        while (done < OutLength) {
            const IoResult r = Streams.Write(Out.get() + done, OutLength - done);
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
        OutLength = 0;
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
    std::size_t LineLength = 0;  // bytes of the current line written so far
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
