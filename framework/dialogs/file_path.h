// Path rules of the file dialogs, by build: the separator the build writes, the separators it
// reads, absolute paths, splitting a path into its directory and name, and whether a path names
// a directory (asked through the host's directory search).
#pragma once

#include <string>
#include <string_view>

#include "build_rules/path_rules.h"

bool IsAbsolutePath(std::string_view path);
// The directory part with its trailing separator ("" when there is none) and the name after it.
std::string_view DirectoryPart(std::string_view path);
std::string_view NamePart(std::string_view path);
// The path with exactly one separator at its end.
std::string WithSeparator(std::string_view path);
// True when path (with or without a trailing separator) is an existing directory.
bool IsDirectory(std::string_view path);
