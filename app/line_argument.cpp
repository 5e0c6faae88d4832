// Reading a "+N" argument.
#include "app/line_argument.h"

// Reads the digits after the plus sign, giving up with NotALine at the first other character.
TLineArgument ParseLineArgument(std::string_view argument) {
    if (argument.empty() || argument[0] != '+')
        return {};
    std::string_view digits = argument.substr(1);
    if (digits.empty())
        return {TLineArgument::Kind::Line, LastLine};
    std::size_t line = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return {};
        std::size_t digit = static_cast<std::size_t>(c - '0');
        // Tested before multiplying, so the number cannot wrap; once at LastLine it stays there.
        line = line > (LastLine - digit) / 10 ? LastLine : line * 10 + digit;
    }
    return {TLineArgument::Kind::Line, line == 0 ? 1 : line};
}
