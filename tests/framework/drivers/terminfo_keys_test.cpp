// Every key string the terminfo database gives for the terminals KE meets (xterm, tmux, screen,
// the Linux console) must decode to the key it names, whatever TERM says. Reads terminfo only;
// needs no terminal.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/framework/drivers/decoder_test_support.h"

// Last: term.h defines capability names as macros.
#include <curses.h>
#include <term.h>

namespace {

// Runs a table of terminfo capabilities and the keys they name against several terminal names. For
// each name, setupterm loads the entry, tigetstr gives a capability's string, and DecodeAll, told
// the terminal's flavour, turns it into keys that are compared with the table. The loaded entry is
// shared curses state, so the lookups have to lie between setupterm and del_curterm.
struct TCapKey {
    std::string Name;
    TKeySeen Key;
};

// Shift with an arrow keeps the plain key code and shows only in the second value, while Ctrl with
// an arrow has a code of its own as well.
std::vector<TCapKey> Capabilities() {
    std::vector<TCapKey> caps = {
        {"kdch1", {kbDel, 0}},
        {"kich1", {kbIns, 0}},
        {"khome", {kbHome, 0}},
        {"kend", {kbEnd, 0}},
        {"kpp", {kbPgUp, 0}},
        {"knp", {kbPgDn, 0}},
        {"kcuu1", {kbUp, 0}},
        {"kcud1", {kbDown, 0}},
        {"kcuf1", {kbRight, 0}},
        {"kcub1", {kbLeft, 0}},
        {"kcbt", {kbShiftTab, kbShift}},
        {"kDC", {kbShiftDel, kbShift}},
        {"kIC", {kbShiftIns, kbShift}},
        {"kDC5", {kbCtrlDel, kbCtrlShift}},
        {"kIC5", {kbCtrlIns, kbCtrlShift}},
        {"kLFT", {kbLeft, kbShift}},
        {"kRIT", {kbRight, kbShift}},
        {"kUP", {kbUp, kbShift}},
        {"kDN", {kbDown, kbShift}},
        {"kHOM", {kbHome, kbShift}},
        {"kEND", {kbEnd, kbShift}},
        {"kPRV", {kbPgUp, kbShift}},
        {"kNXT", {kbPgDn, kbShift}},
        {"kLFT5", {kbCtrlLeft, kbCtrlShift}},
        {"kRIT5", {kbCtrlRight, kbCtrlShift}},
        {"kUP5", {kbCtrlUp, kbCtrlShift}},
        {"kDN5", {kbCtrlDown, kbCtrlShift}},
        {"kHOM5", {kbCtrlHome, kbCtrlShift}},
        {"kEND5", {kbCtrlEnd, kbCtrlShift}},
        {"kPRV5", {kbCtrlPgUp, kbCtrlShift}},
        {"kNXT5", {kbCtrlPgDn, kbCtrlShift}},
    };
    // terminfo numbers the function keys on from F12: Shift from kf13, Ctrl from kf25, Alt from
    // kf49.
    for (int n = 1; n <= 12; ++n) {
        // For n = 12 the four entries are kf12, kf24, kf36 and kf60; kf37 to kf48 are left out of
        // the table.
        caps.push_back({"kf" + std::to_string(n), {FunctionKey(n, false, false, false), 0}});
        caps.push_back(
            {"kf" + std::to_string(n + 12), {FunctionKey(n, true, false, false), kbShift}});
        caps.push_back(
            {"kf" + std::to_string(n + 24), {FunctionKey(n, false, true, false), kbCtrlShift}});
        caps.push_back(
            {"kf" + std::to_string(n + 48), {FunctionKey(n, false, false, true), kbAltShift}});
    }
    return caps;
}

class TerminfoKeysTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminfoKeysTest, EveryKeyStringDecodes) {
    const char* term = GetParam();
    int error = 0;
    // Given a place for the error, setupterm returns on failure; with a null pointer it would
    // print a message and end the process.
    if (setupterm(term, -1, &error) != OK)
        GTEST_SKIP() << "no terminfo entry for " << term;
    int found = 0;
    for (const TCapKey& cap : Capabilities()) {
        const char* value = tigetstr(cap.Name.c_str());
        // tigetstr returns null for a string the entry lacks and -1 for a name that is no string
        // capability, so neither may reach the decoder.
        if (value == nullptr || value == reinterpret_cast<char*>(-1))
            continue;
        ++found;
        // Comparing with a list of one key also catches a string that decodes to the right key
        // followed by stray ones.
        EXPECT_EQ(KeysOf(DecodeAll(value, FlavourOfTerm(term))), std::vector<TKeySeen>{cap.Key})
            << term << " " << cap.Name << " = " << Visible(value);
    }
    // The strings from tigetstr belong to this entry, so it is released only after the loop.
    del_curterm(cur_term);
    // Without this count, an entry in which no capability was found would pass.
    EXPECT_GE(found, 12) << "F1-F12 and the navigation keys at least";
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminfoKeysTest,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color",
                                           "linux", "xterm", "vt220"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // xterm-256color becomes xterm_256color.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
