// Screen clusters: grapheme clusters a cell cannot hold as a character and two marks (emoji
// sequences: ZWJ families, flags, keycaps, skin tones, variation selectors), kept once each for
// the whole run. A cell holds the cluster's first character and, as its first mark, a value
// beyond Unicode that names the cluster: cells stay small and compare as their bytes, and a
// cluster drawn again in a later frame is named by the same value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace screen_cluster {

// The marks that name clusters: far above Unicode, below the values cells keep for themselves.
inline constexpr char32_t FirstName = 0x40000000;
inline constexpr std::size_t MaxClusters = 1 << 16;
// Longer clusters are not kept (no real emoji sequence comes near).
inline constexpr std::size_t MaxPoints = 32;

inline bool IsName(char32_t mark) {
    return mark >= FirstName && mark < FirstName + MaxClusters;
}

struct TCluster {
    std::u32string_view Points;  // empty for a value that names none
    int Width = 1;               // the cells the screen gives it: 1 or 2
};

// The mark naming `points` shown in `width` cells, kept now if it is new; 0 when it cannot be
// kept (a single character, too long, or the table full): the caller shows the first character.
char32_t Name(std::u32string_view points, int width);
// The cluster a mark names.
TCluster Of(char32_t name);
// Appends the cluster's UTF-8.
void AppendUtf8(std::string& out, char32_t name);

}  // namespace screen_cluster
