// TDrawBuffer: one row of cells that a view fills before writing it to the screen. Texts with a
// tilde pair ("~D~atei") are drawn with the second attribute between the tildes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/core/screen_buffer.h"

class TDrawBuffer {
  public:
    static constexpr int MaxWidth = 1024;

    TDrawBuffer() : Cells(MaxWidth) {}

    // `count` copies of ch in attr, from indent on; attr 0 keeps the attributes.
    void MoveChar(int indent, char ch, std::uint8_t attr, int count);
    // The bytes of text from indent on; attr 0 keeps the attributes. Returns the cells written.
    int MoveStr(int indent, std::string_view text, std::uint8_t attr);
    // Text with tilde pairs: outside them attrs' low byte, inside its high byte. Tildes are not
    // drawn. Returns the cells written.
    int MoveCStr(int indent, std::string_view text, std::uint16_t attrs);
    void PutAttribute(int indent, std::uint8_t attr);
    void PutChar(int indent, char ch);

    const TScreenCell* Data() const { return Cells.data(); }
    TScreenCell& operator[](int i) { return Cells[static_cast<std::size_t>(i)]; }
    const TScreenCell& operator[](int i) const { return Cells[static_cast<std::size_t>(i)]; }

  private:
    std::vector<TScreenCell> Cells;
};

// Number of cells a text with tilde pairs takes on screen.
int CStrLen(std::string_view text);
