// Reading cells back as text, for tests and diagnostics.
#include "framework/core/screen_buffer.h"

#include "framework/core/code_page_437.h"
#include "framework/core/utf8.h"

char TScreenCell::Byte() const {
    const int b = cp437::ByteOf(Char);
    return static_cast<char>(b < 0 ? '?' : b);
}

std::string TScreenBuffer::RowUtf8(int y) const {
    std::string row;
    for (int x = 0; x < Width; ++x) {
        const TScreenCell& cell = At(x, y);
        // The cell before has already given the wide character; encoding this marker would add
        // bytes that are no character.
        if (cell.Char == TScreenCell::WideTail)
            continue;
        // The cluster's points begin with Char, so appending Char as well would double it.
        if (cell.HoldsCluster()) {
            screen_cluster::AppendUtf8(row, cell.Marks[0]);
            continue;
        }
        utf8::Append(row, cell.Char);
        // A zero mark is an empty slot and would append a NUL byte.
        for (char32_t mark : cell.Marks) {
            if (mark != 0)
                utf8::Append(row, mark);
        }
    }
    return row;
}
