// Copied blocks handed on to the system's clipboard (the terminal's, or that of Windows) unless
// the variable KE_CLIPBOARD turns it off, with KE's message when a block did not get there.
#pragma once

#include <string_view>

#include "framework/host/environment.h"

// The variable that turns it off, and whether its value does ("aus", also "nein", "off", "0",
// in any case).
inline constexpr std::string_view ClipboardVariable = "KE_CLIPBOARD";
bool SystemClipboardWanted(const TEnvironment& environment);

// Hands the block (UTF-8, LF line ends) to the program's driver; a block that stayed in KE's
// clipboard only is reported in a message box.
void CopyToSystemClipboard(std::string_view utf8);
