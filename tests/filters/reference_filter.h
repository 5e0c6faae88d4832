// A byte-at-a-time transcription of the filters' line model, kept apart from the block loop so
// that tests and the fuzz target can compare the two. Slow and plain on purpose.
#pragma once

#include <string>
#include <string_view>

#include "filters/filter_loop.h"
#include "filters/line_conversion.h"

namespace filters::testing {

inline std::string ReferenceFilter(std::string_view input, LineConversion convert) {
    std::string output;
    std::size_t i = 0;
    auto atEnd = [&] { return i >= input.size() || input[i] == '\x1A'; };
    while (!atEnd()) {
        std::string line;
        while (!atEnd() && input[i] != '\r' && line.size() < MaxLineLength) {
            line += input[i++];
        }
        while (!atEnd() && input[i] != '\r') {
            ++i;
        }
        if (!atEnd()) {
            ++i;  // the carriage return
            if (i < input.size() && input[i] == '\n') {
                ++i;
            }
        }
        convert(line, line.data());
        output += line;
        output += "\r\n";
    }
    return output;
}

}  // namespace filters::testing
