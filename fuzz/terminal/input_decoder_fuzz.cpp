// Fuzzes the terminal input decoder with random bytes arriving in random chunks at random
// times: it must never crash or loop, every Next must make progress, and once drained it may
// hold no more than one unfinished sequence, or an unfinished paste that its end marker ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/drivers/terminal/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    auto flavour = static_cast<TTerminalFlavour>(data[0] % 3);
    TInputDecoder decoder(flavour, (data[0] & 0x80) == 0);
    std::int64_t now = 0;
    std::size_t i = 1;
    while (i < size) {
        // Each chunk: one byte of length, one byte of delay, then the bytes.
        std::size_t length = data[i++] % 16 + 1;
        if (i < size)
            now += data[i++];
        std::size_t take = std::min(length, size - i);
        decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), take), now);
        i += take;
        TEvent event;
        std::size_t events = 0;
        while (decoder.Next(event, now)) {
            if (++events > 64)
                std::abort();  // more events than bytes fed
            if (event.What != evKeyDown && event.What != evPaste && (event.What & evMouse) == 0)
                std::abort();
            if (event.What == evPaste && event.Paste.Text.size() > size)
                std::abort();
        }
        if (!decoder.InPaste() && decoder.PendingBytes() > TInputDecoder::MaxSequence)
            std::abort();
        int wait = decoder.MsUntilTimeout(now);
        if (wait > TInputDecoder::DefaultEscTimeoutMs)
            std::abort();
    }
    // After the timeout nothing may be left, once an open paste has had its end marker.
    if (decoder.InPaste())
        decoder.Feed("\x1b[201~", now);
    now += TInputDecoder::DefaultEscTimeoutMs;
    TEvent event;
    while (decoder.Next(event, now)) {
    }
    if (decoder.PendingBytes() != 0)
        std::abort();
    return 0;
}
