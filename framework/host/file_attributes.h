// DOS file attribute bits, as every host reports them for directory entries, and the rule by
// which an attribute mask selects entries. The bits are the same on every system so that the
// callers' masks (39, 55, 63) mean the same thing everywhere.
#pragma once

#include <cstdint>

inline constexpr std::uint8_t faReadOnly = 0x01;
inline constexpr std::uint8_t faHidden = 0x02;
inline constexpr std::uint8_t faSysFile = 0x04;
inline constexpr std::uint8_t faVolumeID = 0x08;
inline constexpr std::uint8_t faDirectory = 0x10;
inline constexpr std::uint8_t faArchive = 0x20;
inline constexpr std::uint8_t faAnyFile = 0x3F;

// A search with a mask returns plain files always; entries that are hidden, system files,
// volume labels or directories only when the mask holds that bit. Read-only and archive never
// exclude an entry.
constexpr bool MatchesAttributeMask(std::uint8_t attributes, std::uint8_t mask) {
    constexpr std::uint8_t selective = faHidden | faSysFile | faVolumeID | faDirectory;
    return (attributes & ~mask & selective) == 0;
}
