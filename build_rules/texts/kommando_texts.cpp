// The table of the unit kommando's per-build texts.
#include "build_rules/texts/kommando_texts.h"

#include "build_rules/build.h"

// Picks each banner text by build through PerBuild, Linux first; the views point at string
// literals, so they never dangle.
std::string_view EasterEggBanner() {
    return PerBuild<std::string_view>("ZAKO ruleZ u dudeZ! But not bad 4 ya' :-)",
                                      "ZAKO DRX ruleZ u dudeZ! But not bad 4 ya' :-)",
                                      "ZAKO DRX ruleZ u dudeZ! But not bad 4 ya' :-)");
}

std::string_view BannerEnd() {
    // Four characters on Linux, seven on the others, so a banner's length before padding differs
    // by build.
    return PerBuild<std::string_view>(" ]=-", " ]=----", " ]=----");
}
