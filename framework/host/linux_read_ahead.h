// TReadAhead: the bytes of an open regular file, from its current offset, read into one block
// of memory front to back as the reader asks for them. For a large file a few threads read the
// pieces ahead of the one asked for, each into its own place, so that the first touches of the
// fresh memory (page faults, in a virtual machine often faults in the host too) and the copying
// run side by side instead of one after the other; the caller still gets the bytes strictly in
// order, each piece while it is fresh in cache. The first few hundred kilobytes are read before
// the threads start, without them, so that the start of the file (a first screen) is there
// soonest. Small files are read in place.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

class TReadAhead {
  public:
    // Reads up to `size` bytes of `fd`, from where it stands, into [dest, dest + size).
    TReadAhead(int fd, char* dest, std::size_t size);
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;
    ~TReadAhead();

    // Like read(2) into dest + offset: the number of bytes now there, at most `count`, 0 at the
    // end of the file, -1 with errno set on an error. Offsets are asked front to back, each
    // where the bytes so far end.
    ssize_t Read(std::size_t offset, std::size_t count);
    // Stops reading ahead and leaves the file's offset after the first `consumed` bytes, for
    // reading on from there; false with errno set when that fails.
    bool Finish(std::size_t consumed);

  private:
    struct TRange {
        std::size_t From;
        std::size_t To;
    };
    TRange PieceRange(std::size_t index) const;
    std::size_t PieceOf(std::size_t offset) const;
    void ReadPiece(std::size_t index);
    void Work();
    static void* RunWork(void* self);
    void Stop();

    int Fd;
    char* Dest;
    std::size_t Size;
    off_t Start = 0;
    // After the first, pieces end where the block's address is a multiple of their size, so no
    // two threads fault the same huge page; Aligned is the first such offset after the first.
    std::size_t Misalign = 0;
    std::size_t Aligned = 0;
    std::size_t Pieces = 0;
    // Per piece: the bytes read, -errno, or Pending.
    std::unique_ptr<std::atomic<int>[]> Results;
    std::atomic<std::size_t> Next{0};
    std::atomic<bool> Stopping{false};
    std::vector<pthread_t> Threads;
};
