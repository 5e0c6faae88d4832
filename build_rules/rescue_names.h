// The names a text's rescue files get, by build. Linux and Windows append ".save" to the file's
// name, then ".save.1", ".save.2" ... while a name is taken. DOS names are 8.3: the extension's
// last place becomes "$" (BRIEF.TXT -> BRIEF.TX$, FOO.C -> FOO.C$, README -> README.$), and the
// next names carry "$N" at the end of the base (BRIEF$1.TX$, LONGNA$1.TX$). No rescue name ends
// an extension in anything but "$", so none is ever a backup (.BAK) or a text of its own kind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How many names of a series are tried in one directory before it counts as unusable.
int RescueNamesPerDirectory();

// Writes name number `n` (0 the first) of the rescue series of `path` (the directory kept)
// into `out`; its length, or 0 when it does not fit. Allocates nothing: a crash handler uses it.
std::size_t RescueName(std::string_view path, int n, char* out, std::size_t capacity) noexcept;
std::string RescueName(std::string_view path, int n);

// Whether `name` (no directory) is a name of the rescue series of the file named `fileName`
// (no directory).
bool IsRescueName(std::string_view name, std::string_view fileName);

// A pattern (name_pattern.h) for listing a directory that every rescue name of the file named
// `fileName` matches, and those of the names that append digits to it (the untitled texts'
// names after their prefix); IsRescueName then picks the names.
std::string RescuePattern(std::string_view fileName);
