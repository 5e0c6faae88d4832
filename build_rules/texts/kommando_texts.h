// The texts of the unit kommando that differ between the builds.
#pragma once

#include <string_view>

// The first line of the easter egg, inside a banner.
std::string_view EasterEggBanner();
// What closes a banner's text before the padding: the Linux build's end is shorter.
std::string_view BannerEnd();
