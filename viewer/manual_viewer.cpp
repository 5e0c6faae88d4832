// Reading the manual file into the viewer and drawing the visible part of it.
#include "viewer/manual_viewer.h"

#include <fstream>

#include "framework/app/program.h"
#include "framework/core/draw_buffer.h"
#include "viewer/viewer.h"
#include "viewer/viewer_boxes.h"

TManualViewer::TManualViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                             const ShortString& fileName)
    : TScroller(bounds, hScrollBar, vScrollBar), Lines(std::make_unique<TTextLines>()) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    std::size_t widest = 0;
    std::ifstream file(fileName.str(), std::ios::binary);
    if (!file.is_open()) {
        ShowCannotOpen(fileName);
        Loaded = false;
    } else {
        widest = ReadTextLines(file, *Lines, [] { return LowMemory(); });
        file.close();
        if (LowMemory())
            LowMemoryWarning();
    }
    SetLimit(static_cast<int>(widest), static_cast<int>(Lines->Count()));
}

void TManualViewer::Draw() {
    auto color = static_cast<std::uint8_t>(GetColor(3));
    for (int y = 0; y < Size.Y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, ' ', color, Size.X);
        auto index = static_cast<std::size_t>(Delta.Y + y);
        if (Delta.Y + y >= 0 && index < Lines->Count()) {
            std::string_view line = Lines->At(index).view();
            auto from = static_cast<std::size_t>(Delta.X);
            if (from < line.size())
                b.MoveStr(0, line.substr(from, static_cast<std::size_t>(Size.X)), color);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

TPalette TManualViewer::GetPalette() const {
    return {};
}

bool TManualViewer::Valid(TCommand) {
    return Loaded;
}
