// The screen mode word (the PC encoding of the framework's smBW80, smMono, smFont8x8) chosen by the
// screen options -25, -50/-43, -MONO, -HERC and -VMode=n.
#pragma once

#include <cstdint>

// currentMode is the text mode the program started in (B). Each matching option starts again
// from it, so the later option in the order above wins.
std::int32_t VideoModeFromOptions(std::int32_t currentMode);
