// TColumnCount: a number of screen columns, or a column counted from 0 in a line. It adds,
// subtracts and compares only with its own kind: a byte offset or a count of characters turns
// into columns only through a named conversion (the editor's metrics, or AsciiColumns for a run
// of printable ASCII), and back to a plain number only through Count().
#pragma once

#include <compare>
#include <cstddef>

class TColumnCount {
  public:
    constexpr TColumnCount() = default;
    constexpr explicit TColumnCount(std::size_t count) : N(count) {}

    constexpr std::size_t Count() const { return N; }

    constexpr TColumnCount& operator+=(TColumnCount other) {
        N += other.N;
        return *this;
    }
    constexpr TColumnCount& operator-=(TColumnCount other) {
        N -= other.N;
        return *this;
    }
    constexpr TColumnCount& operator++() {
        ++N;
        return *this;
    }
    friend constexpr TColumnCount operator+(TColumnCount a, TColumnCount b) {
        return TColumnCount(a.N + b.N);
    }
    friend constexpr TColumnCount operator-(TColumnCount a, TColumnCount b) {
        return TColumnCount(a.N - b.N);
    }
    friend constexpr auto operator<=>(TColumnCount, TColumnCount) = default;

  private:
    std::size_t N = 0;
};
