// The seam between the filter loop and the system: standard input and output as read(2)- and
// write(2)-like calls, plus the Ctrl-C flag. FdStreams is the real one; tests use fakes.
#pragma once

#include <cstddef>

namespace filters {

// Count is valid when Error is 0; otherwise Error is the system's error code of the failed call.
struct IoResult {
    std::size_t Count = 0;
    int Error = 0;
};

class FilterStreams {
  public:
    virtual ~FilterStreams() = default;
    // Reads at most `size` bytes of standard input; a Count of 0 is the end of the data.
    virtual IoResult Read(char* buffer, std::size_t size) = 0;
    // Writes to standard output; like write(2) it may write fewer bytes than asked.
    virtual IoResult Write(const char* bytes, std::size_t size) = 0;
    // True once Ctrl-C has been pressed. A call waiting for input or output then fails with EINTR.
    virtual bool Interrupted() const = 0;
    // A terminal gets every line as soon as it is complete; files and pipes get what each read
    // returned.
    virtual bool OutputIsTerminal() const = 0;
};

}  // namespace filters
