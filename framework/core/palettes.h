// The application palette: the screen attribute of every colour role, in three sets chosen by
// the screen mode (colour, black-and-white, monochrome). Views map their own colour indices
// through their owners' palettes down to an index of this table (1-based):
//
//   1        desktop background
//   2..7     menus and status line: normal, disabled, shortcut, selected, selected disabled,
//            selected shortcut
//   8..15    blue window, 16..23 cyan window, 24..31 grey window, each: frame passive, frame
//            active, frame icons, scroll bar page, scroll bar controls, scroller normal text,
//            scroller selected text, reserved
//   32..63   dialog: frame passive, frame active, frame icons, scroll bar page, scroll bar
//            controls, static text, label normal, label selected, label shortcut, button normal,
//            button default, button selected, button disabled, button shortcut, button shadow,
//            cluster normal, cluster selected, cluster shortcut, input normal, input selected,
//            input arrows, history arrow, history sides, history window scroll bar page,
//            history window scroll bar controls, list normal, list focused, list selected,
//            list divider, information pane, cluster disabled, reserved
//   64..71   gadgets: calculator display, calculator buttons, calendar normal, calendar today,
//            ASCII chart grid, ASCII chart selection, clock, reserved
#pragma once

#include <string_view>

// Window palettes: which part of the application palette a window maps its roles to.
inline constexpr int wpBlueWindow = 0;
inline constexpr int wpCyanWindow = 1;
inline constexpr int wpGrayWindow = 2;

// Application palette sets
inline constexpr int apColor = 0;
inline constexpr int apBlackWhite = 1;
inline constexpr int apMonochrome = 2;

inline constexpr std::string_view cpAppColor =
    "\x71"                              // desktop
    "\x70\x78\x74\x20\x28\x24"          // menus
    "\x17\x1F\x1A\x31\x31\x1E\x71\x1F"  // blue window
    "\x37\x3F\x3A\x13\x13\x3E\x21\x3F"  // cyan window
    "\x70\x7F\x7A\x13\x13\x70\x7F\x7E"  // grey window
    "\x70\x7F\x7A\x13\x13\x70\x70\x7F\x7E\x20\x2B\x2F\x78\x2E\x70\x30"
    "\x3F\x3E\x1F\x2F\x1A\x20\x72\x31\x31\x30\x2F\x3E\x31\x13\x38\x07"  // dialog
    "\x30\x70\x70\x4F\x70\x2F\x70\x07";                                 // gadgets

inline constexpr std::string_view cpAppBlackWhite =
    "\x70"
    "\x70\x78\x7F\x07\x07\x0F"
    "\x07\x0F\x07\x70\x70\x07\x70\x0F"
    "\x07\x0F\x07\x70\x70\x07\x70\x0F"
    "\x70\x7F\x7F\x70\x07\x70\x07\x0F"
    "\x70\x7F\x7F\x70\x07\x70\x70\x7F\x7F\x07\x0F\x0F\x78\x0F\x78\x07"
    "\x0F\x0F\x0F\x70\x0F\x07\x70\x70\x70\x07\x70\x0F\x07\x07\x78\x07"
    "\x07\x70\x70\x0F\x70\x0F\x70\x07";

inline constexpr std::string_view cpAppMonochrome =
    "\x70"
    "\x70\x70\x7F\x07\x07\x0F"
    "\x07\x0F\x07\x70\x70\x07\x70\x0F"
    "\x07\x0F\x07\x70\x70\x07\x70\x0F"
    "\x70\x70\x70\x07\x07\x70\x07\x0F"
    "\x70\x70\x70\x07\x07\x70\x70\x70\x0F\x07\x07\x0F\x70\x0F\x70\x07"
    "\x0F\x0F\x07\x70\x07\x07\x70\x07\x07\x07\x70\x0F\x07\x07\x70\x07"
    "\x07\x70\x70\x0F\x70\x0F\x70\x07";

static_assert(cpAppColor.size() == 71 && cpAppBlackWhite.size() == 71 &&
              cpAppMonochrome.size() == 71);
