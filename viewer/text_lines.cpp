// Reading a text file line by line in blocks, so a file with one huge line costs no more
// memory than 255 bytes of it.
#include "viewer/text_lines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

std::size_t ReadTextLines(std::istream& in, TTextLines& lines, const std::function<bool()>& stop) {
    std::array<char, 64 * 1024> block{};
    std::size_t filled = 0;
    std::size_t at = 0;
    std::size_t widest = 0;
    // Refills the block; false at the end of the stream.
    auto refill = [&] {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        filled = static_cast<std::size_t>(in.gcount());
        at = 0;
        return filled > 0;
    };
    bool more = refill();
    while (more && !stop()) {
        std::string line;
        bool ended = false;
        // The bytes kept so far; a line of more than 255 bytes is cut below, but one byte more
        // is kept so that a CR before the LF can still be told from text.
        while (!ended) {
            if (at == filled && !(more = refill()))
                break;
            const char* start = block.data() + at;
            auto* lf = static_cast<const char*>(std::memchr(start, '\n', filled - at));
            std::size_t n = lf != nullptr ? static_cast<std::size_t>(lf - start) : filled - at;
            if (line.size() <= ShortString::MaxLength)
                line.append(start, std::min(n, ShortString::MaxLength + 1 - line.size()));
            at += n;
            if (lf != nullptr) {
                ++at;
                ended = true;
            }
        }
        if (ended && !line.empty() && line.size() <= ShortString::MaxLength && line.back() == '\r')
            line.pop_back();
        ShortString kept(line);
        widest = std::max(widest, kept.size());
        lines.Append(std::move(kept));
        if (at == filled)
            more = refill();
    }
    return widest;
}
