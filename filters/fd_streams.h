// Standard input and output of the process as FilterStreams. Ctrl-C is held back except while a
// call waits for its descriptor, so it can never slip in between a check of the flag and a
// blocking read or write. Only one FdStreams may exist: it owns the process's SIGINT handling.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

#include "filters/filter_streams.h"

namespace filters {

class FdStreams final : public FilterStreams {
  public:
    // Ignores SIGPIPE, so that writing to a closed pipe fails with EPIPE and is reported, and
    // catches SIGINT unless it was ignored already (a filter started in the background).
    FdStreams(int input, int output);
    FdStreams(const FdStreams&) = delete;
    FdStreams& operator=(const FdStreams&) = delete;

    IoResult Read(char* buffer, std::size_t size) override;
    IoResult Write(const char* bytes, std::size_t size) override;
    bool Interrupted() const override;
    bool OutputIsTerminal() const override { return Terminal; }

  private:
#ifndef _WIN32
    // Waits until `fd` is ready for `events` with Ctrl-C let through; 0 or the error code.
    int Wait(int fd, short events) const;
#endif

    const int Input;
    const int Output;
    const bool Terminal;
#ifndef _WIN32
    sigset_t WaitMask;
#else
    const bool Disk;  // standard output is a disk file
#endif
};

}  // namespace filters
