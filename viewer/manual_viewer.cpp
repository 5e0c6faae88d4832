// Reading the manual file into the viewer and drawing the visible part of it.
#include "viewer/manual_viewer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>
#endif

#include <ext/stdio_filebuf.h>
#include <istream>

#include "framework/app/program.h"
#include "framework/core/draw_buffer.h"
#include "viewer/viewer.h"
#include "viewer/viewer_boxes.h"

namespace {

// The descriptor of a plain file opened for reading, or -1. A FIFO, socket or device is refused
// before anything is read from it: it could hold the program in open() or read() for good.
int OpenPlainFile(const std::string& path) {
#ifdef _WIN32
    int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
#else
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
#ifndef _WIN32
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
    return fd;
}

}  // namespace

TManualViewer::TManualViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                             const ShortString& fileName)
    : TScroller(bounds, hScrollBar, vScrollBar), Lines(std::make_unique<TTextLines>()) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    std::size_t widest = 0;
    const int fd = OpenPlainFile(fileName.str());
    if (fd < 0) {
        ShowCannotOpen(fileName);
        Loaded = false;
    } else {
        // The buffer closes the descriptor.
        __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in | std::ios::binary);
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
