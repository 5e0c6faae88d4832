// The line ends of each build.
#pragma once

#include <string_view>

// What Enter inserts in a file: this build's line end for new text (LF on Linux, CR LF on DOS
// and Windows), but CR LF in any build when the file was loaded with CR LF, so a file's line
// ends are never mixed or converted.
std::string_view LineEndFor(bool loadedWithCrLf);
