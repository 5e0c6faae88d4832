// The four German message boxes of the unit viewer, their texts in one place. The texts hold
// code page 437 umlauts in every build.
#pragma once

#include "framework/core/short_string.h"

// Box A: the file cannot be opened.
void ShowCannotOpen(const ShortString& fileName);
// Box B: the manual was not found; path is shown as given (the caller upper-cases it).
void ShowNotFound(const ShortString& path);
// Box C: the free-memory figure, already formatted.
void ShowFreeMemoryBox(const ShortString& figure);
// Box D: short working memory, with the formatted figure.
void ShowLowMemoryBox(const ShortString& figure);
