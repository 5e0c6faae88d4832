// TTerminalColumns: how many columns a terminal may advance for a character whose width
// terminals count in different ways; the renderer plans around the widest.
#pragma once

#include <compare>

// A type apart from TColumnCount, the cells the screen gives a character: the two differ for
// exactly these characters, and taking one for the other covers or loses cells on the terminal.
class TTerminalColumns {
  public:
    constexpr TTerminalColumns() = default;
    constexpr explicit TTerminalColumns(int count) : N(count) {}

    constexpr int Count() const { return N; }

    constexpr TTerminalColumns& operator+=(TTerminalColumns other) {
        N += other.N;
        return *this;
    }
    friend constexpr auto operator<=>(TTerminalColumns, TTerminalColumns) = default;

  private:
    int N = 0;
};
