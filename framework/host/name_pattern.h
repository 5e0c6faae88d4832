// Matching of file names against DOS-style patterns ("*" any run, "?" one character), ignoring
// the case of ASCII letters. Shared by every host so that a mask selects the same names on
// every system and in the tests' fake file system.
#pragma once

#include <string_view>

// True when the name holds "*" or "?".
bool HasWildcards(std::string_view name);

// True when the whole name matches the pattern. A pattern ending in ".*" also matches a name
// without any ".", as on DOS ("*.*" lists every file, "README.*" finds README).
bool MatchesNamePattern(std::string_view pattern, std::string_view name);
