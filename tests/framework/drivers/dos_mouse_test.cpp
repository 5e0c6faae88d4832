// The DOS driver's mouse decoding, from the answers of int 33h function 3 as a table: pixels
// to cells, presses, releases, moves with a button held, and a release and a press in one
// answer as two events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/drivers/dos/dos_mouse.h"

namespace {

struct TAnswer {
    std::uint16_t Buttons, X, Y;
};

// An event as "down 1 3,2" (what, buttons, cell), or "-" for none.
std::string Shown(bool got, const TEvent& event) {
    if (!got)
        return "-";
    const char* what = event.What == evMouseDown   ? "down"
                       : event.What == evMouseUp   ? "up"
                       : event.What == evMouseMove ? "move"
                                                   : "?";
    return std::string(what) + " " + std::to_string(event.Mouse.Buttons) + " " +
           std::to_string(event.Mouse.Where.X) + "," + std::to_string(event.Mouse.Where.Y);
}

TEST(DosMouse, AnswersBecomeEvents) {
    struct TCase {
        const char* Name;
        std::vector<TAnswer> Answers;
        std::vector<std::string> Events;
    };
    const TCase cases[] = {
        {"nothing changes", {{0, 0, 0}, {0, 7, 7}}, {"-", "-"}},
        {"pixels to cells",
         {{0, 8, 0}, {0, 639, 199}, {0, 632, 192}},
         {"move 0 1,0", "move 0 79,24", "-"}},
        {"a click", {{1, 80, 16}, {1, 80, 16}, {0, 80, 16}}, {"down 1 10,2", "-", "up 1 10,2"}},
        {"a drag", {{1, 0, 0}, {1, 24, 8}, {0, 24, 8}}, {"down 1 0,0", "move 1 3,1", "up 1 3,1"}},
        {"a second button",
         {{1, 0, 0}, {3, 0, 0}, {2, 0, 0}, {0, 0, 0}},
         {"down 1 0,0", "down 3 0,0", "up 3 0,0", "up 2 0,0"}},
        {"a release and a press at once",
         {{1, 0, 0}, {2, 0, 0}, {2, 0, 0}},
         {"down 1 0,0", "up 1 0,0", "down 2 0,0"}},
        {"the high bits of BX", {{0xfff8, 0, 0}, {0xfffc, 0, 0}}, {"-", "down 4 0,0"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDosMouse mouse;
        std::vector<std::string> events;
        for (const TAnswer& answer : c.Answers) {
            TEvent event;
            const bool got = mouse.Decode(answer.Buttons, answer.X, answer.Y, 0, event);
            events.push_back(Shown(got, event));
        }
        EXPECT_EQ(events, c.Events);
    }
}

TEST(DosMouse, CarriesTheShiftState) {
    TDosMouse mouse;
    TEvent event;
    ASSERT_TRUE(mouse.Decode(1, 0, 0, 0x04, event));
    EXPECT_EQ(event.Mouse.ControlKeyState, 0x04);
}

}  // namespace
