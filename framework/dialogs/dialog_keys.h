// Keyboard helpers shared by the dialog controls: the hot letter of a text with a tilde pair,
// the WordStar control keys that stand for the cursor keys (word_star_keys.h), and the command
// codes the controls exchange among themselves.
#pragma once

#include <string_view>

#include "framework/core/commands.h"
#include "framework/core/keys.h"
#include "framework/core/word_star_keys.h"

// A button that gains the focus takes over the default role from the bfDefault button, and
// gives it back when it loses the focus.
inline constexpr TCommand cmGrabDefault = 61;
inline constexpr TCommand cmReleaseDefault = 62;

// The upper-case letter between the first tilde pair, or 0 when there is none.
char HotKey(std::string_view text);

// True when the key is the hot letter pressed with Alt, or, where plain letters count (a
// control that is focused or is asked in the post-process phase), the bare letter.
bool IsHotKey(TKeyCode code, char hotKey, bool plainLetterCounts);
