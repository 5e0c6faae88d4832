// Paths as each build writes and reads them: Linux writes and reads "/"; DOS and Windows write
// "\", read "/" too and start a path with a drive ("C:"). Search lists such as PATH separate
// their entries with ":" on Linux and ";" elsewhere.
#pragma once

#include <string_view>

// The separator the build writes between directories.
char PathSeparator();
bool IsPathSeparator(char ch);
// True when the path starts with a drive ("C:"), which only DOS and Windows paths do.
bool HasDrive(std::string_view path);
// Where a directory part may end: a separator, or on DOS and Windows the colon of a drive.
bool EndsDirectory(char ch);
char ListSeparator();
// True for a character a file name may not hold besides the separators: DOS and Windows names
// hold none of < > " | and :.
bool IsForbiddenInName(char ch);
