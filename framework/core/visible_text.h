// VisibleText: a name or message made safe for a terminal. Control characters (C0, DEL and the
// C1 range, as bytes or as UTF-8) become "\xNN", so a name can neither act on the terminal nor
// start a line of its own; the rest of valid UTF-8 stays as it is.
#pragma once

#include <string>
#include <string_view>

std::string VisibleText(std::string_view text);
