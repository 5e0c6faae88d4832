// TDrawBuffer: one row of cells that a view fills before writing it to the screen. Texts with a
// tilde pair ("~D~atei") are drawn with the second attribute between the tildes. Texts are code
// page 437 bytes unless a method says UTF-8. Characters a terminal would act on never reach a
// cell: they show as their stand-ins (ShownGlyph), whichever way they are drawn.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/core/screen_buffer.h"

class TDrawBuffer {
  public:
    static constexpr int MaxWidth = 1024;

    // A buffer is taken from the ones given back before where there is one: a row of cells
    // is large, and every view fills one or more each time it draws.
    TDrawBuffer();
    ~TDrawBuffer();
    TDrawBuffer(const TDrawBuffer&) = default;
    TDrawBuffer& operator=(const TDrawBuffer&) = default;

    // `count` copies of ch in attr, from indent on; attr 0 keeps the attributes.
    void MoveChar(int indent, char ch, std::uint8_t attr, int count);
    // The bytes of text from indent on; attr 0 keeps the attributes. Returns the cells written.
    int MoveStr(int indent, std::string_view text, std::uint8_t attr);
    // Text with tilde pairs: outside them attrs' low byte, inside its high byte. Tildes are not
    // drawn. Returns the cells written.
    int MoveCStr(int indent, std::string_view text, std::uint16_t attrs);
    // Printable ASCII, whose bytes are their own glyphs, from indent on, in attr as it is (0
    // included).
    void MoveAscii(int indent, std::string_view text, std::uint8_t attr);
    void PutAttribute(int indent, std::uint8_t attr);
    void PutChar(int indent, char ch);
    // UTF-8 text (a byte that is no UTF-8 shows as its code page 437 glyph) in at most maxCells
    // cells from indent on: wide characters take two cells, combining marks join the character
    // before; a wide character without room shows as CutGlyph. attr 0 keeps the attributes.
    // Returns the cells written.
    int MoveUtf8(int indent, std::string_view text, std::uint8_t attr, int maxCells = MaxWidth);
    // One character of `width` cells (1 or 2) with its marks; a control shows as its stand-in.
    void PutGlyph(int indent, char32_t ch, int width, const std::array<char32_t, 2>& marks = {});

    // Shown in place of a wide character that the edge of a view cuts.
    static constexpr char32_t CutGlyph = U'…';

    const TScreenCell* Data() const { return Cells.data(); }
    TScreenCell& operator[](int i) { return Cell(i); }
    const TScreenCell& operator[](int i) const { return Cells[static_cast<std::size_t>(i)]; }

  private:
    // Every change goes through here, so that only the cells in use are made fresh again.
    TScreenCell& Cell(int i) {
        if (i >= Used)
            Used = i + 1;
        return Cells[static_cast<std::size_t>(i)];
    }

    std::vector<TScreenCell> Cells;
    int Used = 0;  // cells from here on are as a new buffer has them
};

// Number of cells a text with tilde pairs takes on screen.
int CStrLen(std::string_view text);
// Number of cells UTF-8 text takes (as MoveUtf8 draws it).
int Utf8Width(std::string_view text);
