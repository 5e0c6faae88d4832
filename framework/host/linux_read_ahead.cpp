// TReadAhead: the start read at once, then pieces of one huge page each, taken in order by the
// threads; the loader waits only for the piece it asks for, which is nearly always there already.
#include "framework/host/linux_read_ahead.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <thread>

namespace {

constexpr std::size_t PieceSize = 2 * 1024 * 1024;
// Enough for a first screen of nearly any text.
constexpr std::size_t FirstPiece = 256 * 1024;
// Smaller files take a few milliseconds to read in place; threads would not pay off.
constexpr std::size_t Large = 8 * 1024 * 1024;
// Fresh memory comes no faster with more threads than this: they wait for each other in the
// kernel (and in a virtual machine's host).
constexpr unsigned MaxThreads = 4;
constexpr int Pending = INT_MIN;
// The threads only read: a small stack keeps the address space for the text itself, which under
// a limit on it (ulimit -v) would otherwise lose 8 MB to each thread's default stack.
constexpr std::size_t ThreadStack = 64 * 1024;

ssize_t ReadRetrying(int fd, char* dest, std::size_t count) {
    ssize_t got;
    do {
        got = read(fd, dest, count);
    } while (got < 0 && errno == EINTR);
    return got;
}

}  // namespace

TReadAhead::TReadAhead(int fd, char* dest, std::size_t size) : Fd(fd), Dest(dest), Size(size) {
    const unsigned cores = std::thread::hardware_concurrency();
    if (size < Large || cores < 2)
        return;
    Start = lseek(fd, 0, SEEK_CUR);
    if (Start < 0)
        return;  // read in place, where it stands
    Misalign = reinterpret_cast<std::uintptr_t>(dest) % PieceSize;
    Aligned = PieceSize - Misalign;
    while (Aligned <= FirstPiece)
        Aligned += PieceSize;
    // The first piece, the one up to Aligned (when there is room before it) and the rest.
    Pieces = 2 + (size > Aligned ? (size - Aligned + PieceSize - 1) / PieceSize : 0);
    Results = std::make_unique<std::atomic<int>[]>(Pieces);
    for (std::size_t i = 0; i < Pieces; ++i)
        Results[i].store(Pending, std::memory_order_relaxed);
    // Alone, its page faults wait for no thread's.
    ReadPiece(0);
    Next.store(1, std::memory_order_relaxed);
    const auto threads =
        static_cast<unsigned>(std::min<std::size_t>({cores - 1, MaxThreads, Pieces}));
    Threads.reserve(threads);
    // The program's signals (a resize, a stop, the end) stay with its main thread; faults of
    // the threads' own are still theirs.
    sigset_t others, before;
    sigfillset(&others);
    for (int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigdelset(&others, own);
    pthread_sigmask(SIG_BLOCK, &others, &before);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
        pthread_attr_setstacksize(&attributes,
                                  std::max<std::size_t>(ThreadStack, PTHREAD_STACK_MIN));
        // Fewer threads, or none: then the file is read in place.
        for (pthread_t thread; Threads.size() < threads &&
                               pthread_create(&thread, &attributes, RunWork, this) == 0;) {
            Threads.push_back(thread);
        }
        pthread_attr_destroy(&attributes);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

TReadAhead::~TReadAhead() {
    Stop();
}

TReadAhead::TRange TReadAhead::PieceRange(std::size_t index) const {
    auto start = [this](std::size_t i) {
        return std::min(Size, i == 0 ? 0 : i == 1 ? FirstPiece : Aligned + (i - 2) * PieceSize);
    };
    return {start(index), start(index + 1)};
}

std::size_t TReadAhead::PieceOf(std::size_t offset) const {
    if (offset < FirstPiece)
        return 0;
    if (offset < Aligned)
        return 1;
    return std::min(Pieces - 1, 2 + (offset - Aligned) / PieceSize);
}

void TReadAhead::ReadPiece(std::size_t index) {
    const TRange range = PieceRange(index);
    int result = 0;
    while (range.From + static_cast<std::size_t>(result) < range.To) {
        const std::size_t at = range.From + static_cast<std::size_t>(result);
        const ssize_t got = pread(Fd, Dest + at, range.To - at, Start + static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result = -errno;
            break;
        }
        if (got == 0)
            break;  // the file ends early
        result += static_cast<int>(got);
    }
    Results[index].store(result, std::memory_order_release);
    Results[index].notify_one();
}

void* TReadAhead::RunWork(void* self) {
    static_cast<TReadAhead*>(self)->Work();
    return nullptr;
}

void TReadAhead::Work() {
    for (std::size_t index; !Stopping.load(std::memory_order_relaxed) &&
                            (index = Next.fetch_add(1, std::memory_order_relaxed)) < Pieces;) {
        ReadPiece(index);
    }
}

ssize_t TReadAhead::Read(std::size_t offset, std::size_t count) {
    if (Threads.empty())
        return ReadRetrying(Fd, Dest + offset, count);
    const std::size_t index = PieceOf(offset);
    int result;
    while ((result = Results[index].load(std::memory_order_acquire)) == Pending)
        Results[index].wait(Pending, std::memory_order_acquire);
    if (result < 0) {
        errno = -result;
        return -1;
    }
    const std::size_t end = PieceRange(index).From + static_cast<std::size_t>(result);
    return offset >= end ? 0 : static_cast<ssize_t>(std::min(count, end - offset));
}

void TReadAhead::Stop() {
    Stopping.store(true, std::memory_order_relaxed);
    for (pthread_t thread : Threads)
        pthread_join(thread, nullptr);
    Threads.clear();
}

bool TReadAhead::Finish(std::size_t consumed) {
    const bool threaded = !Threads.empty();
    Stop();
    return !threaded || lseek(Fd, Start + static_cast<off_t>(consumed), SEEK_SET) >= 0;
}
