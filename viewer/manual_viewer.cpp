// Reading the manual file into the viewer and drawing the visible part of it.
#include "viewer/manual_viewer.h"

#include <istream>
#include <streambuf>

#include "framework/app/program.h"
#include "framework/core/draw_buffer.h"
#include "framework/host/host.h"
#include "viewer/viewer.h"
#include "viewer/viewer_boxes.h"

namespace {

// The bytes of a file the host opened (a plain file only: a FIFO, socket or device could hold
// the program in open() or read() for good), as a stream for the line reader.
class THostFileBuffer final : public std::streambuf {
  public:
    explicit THostFileBuffer(TFileReader& file) : File(file) {}

  protected:
    int_type underflow() override {
        const std::ptrdiff_t got = File.Read(Bytes, sizeof Bytes);
        if (got <= 0)
            return traits_type::eof();
        setg(Bytes, Bytes, Bytes + got);
        return traits_type::to_int_type(Bytes[0]);
    }

  private:
    TFileReader& File;
    char Bytes[64 * 1024];
};

}  // namespace

TManualViewer::TManualViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                             const ShortString& fileName)
    : TScroller(bounds, hScrollBar, vScrollBar), Lines(std::make_unique<TTextLines>()) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    std::size_t widest = 0;
    const TOpenedFile opened = CurrentHost().OpenFile(fileName.view());
    if (!opened.Reader) {
        ShowCannotOpen(fileName);
        Loaded = false;
    } else {
        THostFileBuffer buffer(*opened.Reader);
        std::istream file(&buffer);
        widest = ReadTextLines(file, *Lines, [] { return LowMemory(); });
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
