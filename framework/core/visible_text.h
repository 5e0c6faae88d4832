// VisibleText: a name or message made safe for a terminal. Control characters (C0, DEL and the
// C1 range, as bytes or as UTF-8) and bidi controls become "\xNN" byte by byte, so a name can
// neither act on the terminal, start a line of its own nor turn the rest of a line around; the
// rest of valid UTF-8 stays as it is.
#pragma once

#include <string>
#include <string_view>

std::string VisibleText(std::string_view text);
// The same into `out`, without allocating (a signal handler writes its report so); returns the
// bytes written, ending before the first piece that does not fit.
std::size_t WriteVisibleText(std::string_view text, char* out, std::size_t capacity) noexcept;
