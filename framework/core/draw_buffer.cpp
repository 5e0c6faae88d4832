// Filling draw buffers; every write is clipped to the buffer's width.
#include "framework/core/draw_buffer.h"

void TDrawBuffer::MoveChar(int indent, char ch, std::uint8_t attr, int count) {
    for (int i = indent; i < indent + count && i < MaxWidth; ++i) {
        if (i < 0)
            continue;
        auto& cell = Cells[static_cast<std::size_t>(i)];
        if (ch != 0)
            cell.Char = static_cast<std::uint8_t>(ch);
        if (attr != 0)
            cell.Attr = attr;
    }
}

int TDrawBuffer::MoveStr(int indent, std::string_view text, std::uint8_t attr) {
    int i = indent;
    for (char ch : text) {
        if (i >= MaxWidth)
            break;
        if (i >= 0) {
            auto& cell = Cells[static_cast<std::size_t>(i)];
            cell.Char = static_cast<std::uint8_t>(ch);
            if (attr != 0)
                cell.Attr = attr;
        }
        ++i;
    }
    return i - indent;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view text, std::uint16_t attrs) {
    int i = indent;
    bool high = false;
    for (char ch : text) {
        if (ch == '~') {
            high = !high;
            continue;
        }
        if (i >= MaxWidth)
            break;
        if (i >= 0) {
            auto& cell = Cells[static_cast<std::size_t>(i)];
            cell.Char = static_cast<std::uint8_t>(ch);
            cell.Attr = static_cast<std::uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
        }
        ++i;
    }
    return i - indent;
}

void TDrawBuffer::PutAttribute(int indent, std::uint8_t attr) {
    if (indent >= 0 && indent < MaxWidth)
        Cells[static_cast<std::size_t>(indent)].Attr = attr;
}

void TDrawBuffer::PutChar(int indent, char ch) {
    if (indent >= 0 && indent < MaxWidth) {
        Cells[static_cast<std::size_t>(indent)].Char = static_cast<std::uint8_t>(ch);
    }
}

int CStrLen(std::string_view text) {
    int n = 0;
    for (char ch : text) {
        if (ch != '~')
            ++n;
    }
    return n;
}
