// The line conversions of the two filters: byte by byte through the maps of oem_ansi_table.h.
// A converted line has the length of the original; the caller owns both buffers.
#pragma once

#include <string_view>

namespace filters {

// Converts `line` into `out`, which holds at least line.size() bytes (it may be line.data()
// itself), and returns the end of the converted bytes.
char* OemToAnsiLine(std::string_view line, char* out);
char* AnsiToOemLine(std::string_view line, char* out);

using LineConversion = char* (*)(std::string_view line, char* out);

}  // namespace filters
