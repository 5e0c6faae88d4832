// UTF-8 text walked by grapheme clusters (a letter with its combining marks, an emoji sequence):
// the unit a shortened name or an input line steps by, so that no cut splits what the screen
// shows as one character.
#pragma once

#include <cstddef>
#include <string_view>

namespace utf8 {

// The end of the cluster that starts at pos (pos < text.size()); a byte that is no UTF-8 is a
// cluster of its own.
std::size_t ClusterEnd(std::string_view text, std::size_t pos);

// The longest start of text of at most `room` bytes that ends between clusters.
std::string_view ClusterPrefix(std::string_view text, std::size_t room);

}  // namespace utf8
