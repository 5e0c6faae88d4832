// TFixedText: pieces appended to a buffer the caller owns, without allocating, so that a
// signal handler may build names and reports with it after the heap may be broken. What does
// not fit is cut off, and Fits tells.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "framework/core/visible_text.h"

class TFixedText {
  public:
    TFixedText(char* out, std::size_t capacity) : Out(out), Capacity(capacity) {}

    TFixedText& Add(std::string_view text) {
        const std::size_t n = std::min(text.size(), Capacity - Length);
        if (n != 0)  // an empty view may have no data, which memcpy must not be given
            std::memcpy(Out + Length, text.data(), n);
        Length += n;
        Cut = Cut || n < text.size();
        return *this;
    }
    TFixedText& Add(char c) { return Add(std::string_view(&c, 1)); }
    TFixedText& AddNumber(unsigned number) {
        char digits[12];
        std::size_t n = 0;
        do {
            digits[sizeof digits - ++n] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        return Add(std::string_view(digits + sizeof digits - n, n));
    }
    // The text with its control characters escaped (WriteVisibleText).
    TFixedText& AddVisible(std::string_view text) {
        const std::size_t n = WriteVisibleText(text, Out + Length, Capacity - Length);
        Length += n;
        return *this;
    }

    std::string_view View() const { return {Out, Length}; }
    std::size_t Size() const { return Length; }
    bool Fits() const { return !Cut; }

  private:
    char* Out;
    std::size_t Capacity;
    std::size_t Length = 0;
    bool Cut = false;
};
