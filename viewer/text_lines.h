// TTextLines: the lines of a text file as short strings, in file order; the list owns them.
// ReadTextLines fills it from a stream: lines end at LF (a CR before the LF is dropped), a line
// keeps its first 255 bytes and the rest of it is skipped, bytes are kept as they are.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <vector>

#include "framework/core/short_string.h"

class TTextLines {
  public:
    TTextLines() { Items.reserve(5); }

    void Append(ShortString line) { Items.push_back(std::move(line)); }
    std::size_t Count() const { return Items.size(); }
    // The line at index (empty for an empty line); index must be below Count().
    const ShortString& At(std::size_t index) const { return Items[index]; }

  private:
    std::vector<ShortString> Items;
};

// Appends the lines of in to lines until the end of the stream or until stop() answers true
// (asked before each line). Returns the length of the longest line appended.
std::size_t ReadTextLines(std::istream& in, TTextLines& lines, const std::function<bool()>& stop);
