// The screen mode word from the options, for the start modes 3, 259 and 255.
#include "kommando/video_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_rules/build.h"
#include "tests/kommando/kommando_test_support.h"

namespace {

struct ModeCase {
    std::vector<std::string> Params;
    std::int32_t Start;
    std::int32_t Linux;
    std::int32_t Others;
};

TEST(VideoModeFromOptions, LaterStepsWinAndEachStartsFromTheStartMode) {
    // -HERC beats -MONO in either order because its step comes later and goes back to the start
    // mode: 259 becomes 263, with nothing left of the 2 from -MONO. -50 beats -25 in the same way.
    // -500 and -250 count as -50 and -25, "-50-" takes -50 back, and a -VMode of 0, -1 or abc
    // leaves the mode as it was.
    const ModeCase cases[] = {
        {{}, 3, 3, 3},
        {{"brief.txt"}, 259, 259, 259},
        {{"-25"}, 259, 3, 3},
        {{"-25"}, 255, 7, 7},
        {{"-50"}, 3, 259, 259},
        {{"-43"}, 3, 259, 259},
        {{"/50"}, 3, 3, 259},
        {{"-25", "-50"}, 259, 259, 259},
        {{"-50", "-25"}, 3, 259, 259},
        {{"-MONO"}, 259, 2, 2},
        {{"-HERC"}, 3, 7, 7},
        {{"-HERC"}, 259, 263, 263},
        {{"-MONO", "-HERC"}, 3, 7, 7},
        {{"-HERC", "-MONO"}, 259, 263, 263},
        {{"-VMode=3"}, 259, 3, 3},
        {{"-vmode:$103"}, 3, 3, 259},
        {{"-MONO", "-VMode=0"}, 3, 2, 2},
        {{"-MONO", "-VMode=-1"}, 3, 2, 2},
        {{"-MONO", "-VMode=abc"}, 3, 2, 2},
        {{"-500"}, 3, 259, 259},
        {{"-250"}, 259, 3, 3},
        {{"-50", "-50-"}, 3, 3, 3},
    };
    for (const auto& c : cases) {
        KommandoHost host;
        // Appended directly because Params takes an initializer_list, which a vector cannot
        // supply; entry 0 stays the program.
        host.Host.Args.insert(host.Host.Args.end(), c.Params.begin(), c.Params.end());
        std::string shown;
        for (const auto& p : c.Params)
            shown += p + " ";
        EXPECT_EQ(VideoModeFromOptions(c.Start), PerBuild(c.Linux, c.Others, c.Others))
            << shown << "from " << c.Start;
    }
}

TEST(VideoModeFromOptions, ReadsTheDefaultOptionsToo) {
    KommandoHost host;
    // No parameter is given, so the 259 can come only from this variable.
    host.Env("KE", "-50");
    EXPECT_EQ(VideoModeFromOptions(3), 259);
}

}  // namespace
