// OSC 52 ended by ST rather than BEL: xterm, tmux, kitty, WezTerm, foot and the Windows Terminal
// take both, but ST is the terminator ECMA-48 defines, so every terminal that parses control
// strings ends this one there and drops it whole, while to a strict parser BEL is no end.
#include "framework/drivers/terminal/clipboard_sequence.h"

namespace {

constexpr std::string_view Start = "\x1b]52;c;";
constexpr std::string_view End = "\x1b\\";

void AppendBase64(std::string& out, std::string_view bytes) {
    constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out += Digits[v >> 18];
        out += Digits[(v >> 12) & 0x3F];
        out += Digits[(v >> 6) & 0x3F];
        out += Digits[v & 0x3F];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0)
        return;
    const unsigned v = (at(i) << 16) | (rest == 2 ? at(i + 1) << 8 : 0u);
    out += Digits[v >> 18];
    out += Digits[(v >> 12) & 0x3F];
    out += rest == 2 ? Digits[(v >> 6) & 0x3F] : '=';
    out += '=';
}

}  // namespace

std::optional<std::string> ClipboardSequence(std::string_view utf8) {
    if (utf8.size() > MaxClipboardText)
        return std::nullopt;
    std::string out;
    if (utf8.empty())
        return out;
    out.reserve(Start.size() + (utf8.size() + 2) / 3 * 4 + End.size());
    out += Start;
    AppendBase64(out, utf8);
    out += End;
    return out;
}
