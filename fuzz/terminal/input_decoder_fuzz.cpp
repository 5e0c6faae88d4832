// Fuzzes the terminal input decoder with random bytes arriving in random chunks at random
// times, mixed with the introducers and terminators of the terminal's reports (strings, 8-bit
// forms, paste markers, focus reports): it must never crash or loop, every Next must make
// progress, once drained it may hold no more than one unfinished sequence or string, or an
// unfinished paste, and after the timeouts nothing at all. Typed characters carry a valid
// Unicode scalar that agrees with their code page 437 key, and a UTF-8 terminal's pastes are
// valid UTF-8. Runs of plain text taken at once hold only printable ASCII, Tab and Enter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/core/code_page_437.h"
#include "framework/core/commands.h"
#include "framework/core/utf8.h"
#include "framework/drivers/terminal/input_decoder.h"

namespace {

void CheckKey(const TKeyDownEvent& key, bool utf8) {
    const char32_t ch = key.Unicode;
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        std::abort();
    if (key.KeyCode == kbNoKey && ch != 0 && ch < 0x20)
        std::abort();
    // A character with a code page 437 key above ASCII is that key's glyph.
    const std::uint8_t code = key.CharCode();
    if (utf8 && ch != 0 && code >= 0x80 && cp437::ByteOf(ch) != code)
        std::abort();
}

// What a chunk may start with, so that the fuzzer reaches the string and paste states quickly.
constexpr std::string_view Tokens[] = {
    "\x1b]",    "\x1bP",     "\x1b_",     "\x1b^",      "\x1bX", "\x1b\\",   "\x07",
    "\x18",     "\x9b",      "\x9d",      "\x90",       "\x9c",  "\xc2\x9b", "\xc2\x9d",
    "\xc2\x9c", "\x1b[200~", "\x1b[201~", "\x1b[2;1$y", "\x1bO", "\x1b[",    "\x1b[3$",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    auto flavour = static_cast<TTerminalFlavour>(data[0] % 3);
    const bool utf8 = (data[0] & 0x80) == 0;
    TInputDecoder decoder(flavour, utf8);
    std::int64_t now = 0;
    std::size_t i = 1;
    while (i < size) {
        // Each chunk: one byte of length, one byte of delay, then the bytes.
        std::size_t length = data[i++] % 16 + 1;
        if (i < size)
            now += data[i++];
        std::size_t take = std::min(length, size - i);
        std::string chunk;
        if (length > 8 && i < size)
            chunk = Tokens[data[i] % std::size(Tokens)];
        chunk.append(reinterpret_cast<const char*>(data + i), take);
        decoder.Feed(chunk, now);
        i += take;
        TEvent event;
        std::size_t events = 0;
        // Runs of plain text taken at once, as a typing editor does, on every other input.
        const bool runs = (data[0] & 0x40) != 0;
        for (;;) {
            if (runs) {
                const std::string_view text = decoder.PlainText();
                if (text.size() > decoder.PendingBytes())
                    std::abort();
                for (char c : text) {
                    const bool printable = static_cast<unsigned char>(c) >= 0x20 &&
                                           static_cast<unsigned char>(c) < 0x7F;
                    if (!printable && c != '\t' && c != '\r')
                        std::abort();
                }
                decoder.TakePlain(text.size());
            }
            if (!decoder.Next(event, now))
                break;
            if (++events > 64)
                std::abort();  // more events than bytes fed
            // Keys, pastes, the mouse, and the broadcast of a focus report.
            const bool focused =
                event.What == evBroadcast && event.Message.Command == cmScreenFocused;
            if (event.What != evKeyDown && event.What != evPaste && (event.What & evMouse) == 0 &&
                !focused)
                std::abort();
            // Each byte fed becomes at most one U+FFFD.
            if (event.What == evPaste && event.Paste.Text.size() > 3 * (2 * size + 16))
                std::abort();
            if (event.What == evPaste && event.Paste.Utf8 != utf8)
                std::abort();
            if (event.What == evPaste && utf8 && !utf8::IsValid(event.Paste.Text))
                std::abort();
            if (event.What == evKeyDown)
                CheckKey(event.KeyDown, utf8);
        }
        if (!decoder.InPaste() && decoder.PendingBytes() > TInputDecoder::MaxString)
            std::abort();
        int wait = decoder.MsUntilTimeout(now);
        if (wait >
            (decoder.InPaste() ? TInputDecoder::PasteIdleMs : TInputDecoder::DefaultEscTimeoutMs))
            std::abort();
    }
    // After the timeouts nothing may be left, an open paste included.
    now += TInputDecoder::PasteIdleMs;
    TEvent event;
    for (int round = 0; round < 2; ++round) {
        while (decoder.Next(event, now)) {
        }
        now += TInputDecoder::DefaultEscTimeoutMs;
    }
    if (decoder.PendingBytes() != 0 || decoder.InPaste())
        std::abort();
    return 0;
}
