// FdStreams: read(2) and write(2) on the process's descriptors, each after a ppoll that is the
// only place where SIGINT is unblocked. The handler only sets a flag and resets itself, so a
// second Ctrl-C ends a filter at once even while it is still writing out its buffer.
#include "filters/fd_streams.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace filters {
namespace {

volatile std::sig_atomic_t InterruptSeen = 0;

extern "C" void OnInterrupt(int) {
    InterruptSeen = 1;
}

}  // namespace

FdStreams::FdStreams(int input, int output)
    : Input(input), Output(output), Terminal(isatty(output) == 1) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);

    struct sigaction previous {};
    sigaction(SIGINT, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) {
        struct sigaction catcher {};
        catcher.sa_handler = OnInterrupt;
        sigemptyset(&catcher.sa_mask);
        catcher.sa_flags = SA_RESETHAND;  // no SA_RESTART: the wait must end with EINTR
        sigaction(SIGINT, &catcher, nullptr);
    }
    // Outside the waits SIGINT stays pending; during them the mask we started with applies.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &WaitMask);
}

int FdStreams::Wait(int fd, short events) const {
    pollfd entry{fd, events, 0};
    return ppoll(&entry, 1, nullptr, &WaitMask) < 0 ? errno : 0;
}

IoResult FdStreams::Read(char* buffer, std::size_t size) {
    for (;;) {
        if (const int error = Wait(Input, POLLIN)) {
            return {0, error};
        }
        const ssize_t count = read(Input, buffer, size);
        if (count >= 0) {
            return {std::size_t(count), 0};
        }
        // Inherited non-blocking descriptors: wait again instead of failing.
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return {0, errno};
        }
    }
}

IoResult FdStreams::Write(const char* bytes, std::size_t size) {
    for (;;) {
        if (const int error = Wait(Output, POLLOUT)) {
            return {0, error};
        }
        const ssize_t count = write(Output, bytes, size);
        if (count >= 0) {
            return {std::size_t(count), 0};
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return {0, errno};
        }
    }
}

bool FdStreams::Interrupted() const {
    return InterruptSeen != 0;
}

}  // namespace filters
