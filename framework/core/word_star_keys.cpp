// The WordStar cursor letters as one table.
#include "framework/core/word_star_keys.h"

#include <array>
#include <utility>

// Looks a key code up in a fixed table of control letters and hands back the matching cursor key,
// or the code itself when no entry matches, so callers can pass in any key.
TKeyCode CtrlToArrow(TKeyCode code) {
    static constexpr std::array<std::pair<char, TKeyCode>, 11> map = {{
        {'S', kbLeft},
        {'D', kbRight},
        {'E', kbUp},
        {'X', kbDown},
        {'A', kbHome},
        {'F', kbEnd},
        {'G', kbDel},
        {'V', kbIns},
        {'R', kbPgUp},
        {'C', kbPgDn},
        {'H', kbBack},
    }};
    for (const auto& [letter, arrow] : map) {
        if (code == CtrlLetter(letter))
            return arrow;
    }
    return code;
}
