// The WordStar control letters that stand for the cursor keys, shared by the scroll bars, the
// dialog controls and the editor so a letter means the same cursor key everywhere.
#pragma once

#include "framework/core/keys.h"

// ^S ^D ^E ^X ^A ^F ^G ^V ^R ^C ^H as Left, Right, Up, Down, Home, End, Del, Ins, PgUp, PgDn,
// Backspace; every other key unchanged.
TKeyCode CtrlToArrow(TKeyCode code);
