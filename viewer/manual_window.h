// TManualWindow: a window over the whole desktop showing one manual file read-only, with both
// standard scroll bars. Each window takes the next window number for the whole run.
#pragma once

#include <cstdint>

#include "framework/core/short_string.h"
#include "framework/windows/window.h"

// The number the next manual window gets; starts at 1 and only grows.
extern std::int32_t NextWindowNumber;

class TManualWindow : public TWindow {
  public:
    // Needs the desktop; reads the file at once (see TManualViewer).
    explicit TManualWindow(const ShortString& fileName);
};
