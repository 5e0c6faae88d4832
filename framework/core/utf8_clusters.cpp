// Grapheme clusters of UTF-8 text, found with the rules of unicode::IsClusterBreak.
#include "framework/core/utf8_clusters.h"

#include <cstdint>

#include "framework/core/unicode_properties.h"
#include "framework/core/utf8.h"

namespace utf8 {

std::size_t ClusterEnd(std::string_view text, std::size_t pos) {
    std::size_t length = 1;
    char32_t prev = Decode(text, pos, length);
    pos += length;
    std::int32_t state = 0;
    while (prev != Invalid && pos < text.size()) {
        const char32_t ch = Decode(text, pos, length);
        if (ch == Invalid || unicode::IsClusterBreak(prev, ch, state))
            break;
        pos += length;
        prev = ch;
    }
    return pos;
}

std::string_view ClusterPrefix(std::string_view text, std::size_t room) {
    if (text.size() <= room)
        return text;
    std::size_t end = 0;
    // Every start up to room lies inside the text, so each step moves on.
    for (std::size_t next = 0; next <= room; next = ClusterEnd(text, next))
        end = next;
    return text.substr(0, end);
}

}  // namespace utf8
