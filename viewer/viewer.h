// The unit viewer's operations for the application: showing a manual file in a window, the
// free-memory report and the low-memory warning. Failures are told in message boxes; nothing
// is reported to the caller.
#pragma once

#include <cstdint>

#include "framework/core/short_string.h"

// Locates name (FindFile) and opens it in a new manual window on the desktop, or tells why not.
void ShowManual(const ShortString& name);
// The free-memory figure in an information box.
void ShowFreeMemory();
// The error box about short working memory, with the free figure.
void LowMemoryWarning();
