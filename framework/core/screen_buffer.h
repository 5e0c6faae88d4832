// TScreenBuffer: the composed screen, one cell per character position. A cell holds a Unicode
// character (with up to two combining marks drawn on it, or an emoji sequence named by its first
// mark, see screen_cluster.h) and a PC text attribute (foreground in the low nibble, background
// in the high nibble; bit 3 bright foreground, bit 7 bright background). A wide character takes
// its cell and the next, which holds WideTail. Views draw into it; drivers show it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/core/rect.h"
#include "framework/core/screen_cluster.h"

struct TScreenCell {
    // The right half of the wide character in the cell before.
    static constexpr char32_t WideTail = 0xFFFFFFFF;

    char32_t Char = U' ';
    std::uint8_t Attr = 0x07;
    // Always zero: with it a cell has no padding, so that cells and rows of them compare as
    // their bytes (the screen's picture is compared on every update).
    std::array<std::uint8_t, 3> Unused{};
    std::array<char32_t, 2> Marks{};

    // Whether the cell shows a screen cluster, whose first character is Char.
    bool HoldsCluster() const { return screen_cluster::IsName(Marks[0]); }
    // The code page 437 byte the cell shows ('?' for a character code page 437 lacks; a
    // cluster's first character).
    char Byte() const;

    friend bool operator==(const TScreenCell& a, const TScreenCell& b) {
        return std::memcmp(&a, &b, sizeof(TScreenCell)) == 0;
    }
};
static_assert(std::has_unique_object_representations_v<TScreenCell>);

// Fills [begin, end) with cell: four cells a step, a handful of instructions for them, where
// rows of a few dozen cells are filled many times a frame.
inline void FillCells(TScreenCell* begin, TScreenCell* end, const TScreenCell& cell) {
    // Copied as bytes, the cell stays in a register for all the stores.
    unsigned char value[sizeof(TScreenCell)];
    std::memcpy(value, &cell, sizeof value);
    TScreenCell* at = begin;
    for (; end - at >= 4; at += 4) {
        std::memcpy(at, value, sizeof value);
        std::memcpy(at + 1, value, sizeof value);
        std::memcpy(at + 2, value, sizeof value);
        std::memcpy(at + 3, value, sizeof value);
    }
    for (; at != end; ++at)
        std::memcpy(at, value, sizeof value);
}

class TScreenBuffer {
  public:
    TScreenBuffer() = default;
    TScreenBuffer(int width, int height) { Resize(width, height); }

    void Resize(int width, int height) {
        Width = width < 0 ? 0 : width;
        Height = height < 0 ? 0 : height;
        Cells.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height),
                     TScreenCell{});
    }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    TPoint Size() const { return {Width, Height}; }

    TScreenCell& At(int x, int y) { return Cells[Index(x, y)]; }
    const TScreenCell& At(int x, int y) const { return Cells[Index(x, y)]; }
    const std::vector<TScreenCell>& AllCells() const { return Cells; }

    // Row y as code page 437 text (for tests and diagnostics).
    std::string RowText(int y) const {
        std::string row;
        for (int x = 0; x < Width; ++x)
            row.push_back(At(x, y).Byte());
        return row;
    }
    // Row y as UTF-8, a wide character once.
    std::string RowUtf8(int y) const;

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
               static_cast<std::size_t>(x);
    }

    int Width = 0;
    int Height = 0;
    std::vector<TScreenCell> Cells;
};
