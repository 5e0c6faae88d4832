// The line-end rule of the three builds.
#include "build_rules/line_ends.h"

#include "build_rules/build.h"

std::string_view LineEndFor(bool loadedWithCrLf) {
    if (IsLinux)
        return loadedWithCrLf ? "\r\n" : "\n";
    return "\r\n";
}
