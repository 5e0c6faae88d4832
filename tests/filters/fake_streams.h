// Scripted standard input and output for the filter loop: reads and writes in chosen piece
// sizes, errors at chosen positions, spurious EINTR and Ctrl-C. Records what was written.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "filters/filter_streams.h"

namespace filters::testing {

inline constexpr std::size_t Never = std::numeric_limits<std::size_t>::max();

class FakeStreams final : public FilterStreams {
  public:
    std::string Input;
    std::size_t ReadPiece = Never;   // at most this many bytes per read
    std::size_t WritePiece = Never;  // at most this many bytes per write
    // Reads fail with ReadError once this much input has been delivered.
    std::size_t ReadFailsAt = Never;
    int ReadError = EIO;
    // Output stops growing at this size: a write there fails with WriteError, or returns 0
    // bytes when WriteError is 0; the write before it is cut short.
    std::size_t WriteFailsAt = Never;
    int WriteError = ENOSPC;
    // Ctrl-C while waiting for input once this much was delivered, or during the given write.
    std::size_t InterruptAtInput = Never;
    std::size_t InterruptAtWrite = Never;
    // Every call fails once with EINTR before it succeeds, as after a signal that is not Ctrl-C.
    bool SpuriousEintr = false;
    bool Terminal = false;

    std::string Output;
    std::vector<std::string> Writes;  // the successful writes, in order
    std::size_t ReadCalls = 0;
    std::vector<std::size_t> OutputAtRead;  // how much was written when each read came

    IoResult Read(char* buffer, std::size_t size) override {
        ++ReadCalls;
        OutputAtRead.push_back(Output.size());
        if (SpuriousEintr && (ReadCalls % 2) == 1) {
            return {0, EINTR};
        }
        if (!InterruptSeen && Position >= InterruptAtInput) {
            InterruptSeen = true;
            return {0, EINTR};
        }
        if (Position >= ReadFailsAt) {
            return {0, ReadError};
        }
        std::size_t count = std::min({size, ReadPiece, Input.size() - Position});
        count = std::min(count, ReadFailsAt - Position);
        count = std::min(count, InterruptAtInput - Position);
        Input.copy(buffer, count, Position);
        Position += count;
        return {count, 0};
    }

    IoResult Write(const char* bytes, std::size_t size) override {
        ++WriteCalls;
        if (SpuriousEintr && (WriteCalls % 2) == 1) {
            return {0, EINTR};
        }
        if (!InterruptSeen && Writes.size() == InterruptAtWrite) {
            InterruptSeen = true;
            return {0, EINTR};
        }
        if (Output.size() >= WriteFailsAt) {
            return {0, WriteError};
        }
        const std::size_t count = std::min({size, WritePiece, WriteFailsAt - Output.size()});
        Output.append(bytes, count);
        Writes.emplace_back(bytes, count);
        return {count, 0};
    }

    bool Interrupted() const override { return InterruptSeen; }
    bool OutputIsTerminal() const override { return Terminal; }

  private:
    std::size_t Position = 0;
    std::size_t WriteCalls = 0;
    bool InterruptSeen = false;
};

}  // namespace filters::testing
