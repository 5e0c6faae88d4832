// A "+N" argument: the line at which the following file on the command line is opened, as in
// other Unix editors. Only "+" followed by digits (or nothing) is one; any other word is a file
// name as before, and a file named like "+5" is reached as ./+5.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

struct TLineArgument {
    enum class Kind { NotALine, Line };
    Kind Type = Kind::NotALine;
    // The line counted from 1: "+0" is the first line too; "+" alone and numbers too large to
    // hold are LastLine, which the editor takes as the text's last line.
    std::size_t Line = 0;
};

inline constexpr std::size_t LastLine = std::numeric_limits<std::size_t>::max();

TLineArgument ParseLineArgument(std::string_view argument);
