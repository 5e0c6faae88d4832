// AsciiColumns: the named conversion from a run of printable ASCII in a text to the screen
// columns it takes.
#pragma once

#include <string_view>

#include "framework/core/column_count.h"

// Printable ASCII takes one column a byte in every encoding.
constexpr TColumnCount AsciiColumns(std::string_view printableAscii) {
    return TColumnCount(printableAscii.size());
}
