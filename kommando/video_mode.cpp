// Video mode selection from a TKommando of its own.
#include "kommando/video_mode.h"

#include "kommando/kommando.h"

namespace {
// The framework's smBW80, smMono and smFont8x8; this unit does not depend on the screen driver.
constexpr std::int32_t BlackWhite80 = 2;
constexpr std::int32_t MonoBits = 7;
constexpr std::int32_t Font8x8 = 0x100;
}  // namespace

std::int32_t VideoModeFromOptions(std::int32_t currentMode) {
    TKommando options;
    std::int32_t mode = currentMode;
    if (options.OptionSet("25"))
        mode = currentMode & 7;
    if (options.OptionSet("50") || options.OptionSet("43"))
        mode = currentMode | Font8x8;
    if (options.OptionSet("MONO"))
        mode = BlackWhite80;
    if (options.OptionSet("HERC"))
        mode = currentMode | MonoBits;
    std::int32_t value = options.IntValue("VMode");
    if (value > 0)
        mode = value;
    return mode;
}
