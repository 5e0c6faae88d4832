// The path rules of the three builds.
#include "build_rules/path_rules.h"

#include "build_rules/build.h"

// Answers path questions one character or prefix at a time from the linked build's constants, and
// keeps no state.
char PathSeparator() {
    return PerBuild('/', '\\', '\\');
}

bool IsPathSeparator(char ch) {
    return ch == '/' || (!IsLinux && ch == '\\');
}

bool HasDrive(std::string_view path) {
    // The size check comes first, so an empty or one-character path never reads path[1].
    return !IsLinux && path.size() >= 2 && path[1] == ':';
}

bool EndsDirectory(char ch) {
    return IsPathSeparator(ch) || (!IsLinux && ch == ':');
}

char ListSeparator() {
    return PerBuild(':', ';', ';');
}

bool IsForbiddenInName(char ch) {
    return !IsLinux && std::string_view("<>\"|:").find(ch) != std::string_view::npos;
}
