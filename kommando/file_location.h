// The program's own path and the routines that locate files: the name part of a path, its
// directory, the file-exists test and the search along the program directory, the search path
// and the system directories. They report nothing; a failed search leaves the name unchanged.
#pragma once

#include "framework/core/short_string.h"

// The full path of the running program; set by InitKommando.
extern ShortString ProgramPath;

// The file name of Path without directory and extension: C:\TOOLS\KE.EXE gives KE.
ShortString ProgramName(const ShortString& path);

// The directory part of the full form of Path, ending in the separator; the current directory
// when that part is empty.
ShortString DirOf(const ShortString& path);

// True when a directory search for Name finds an entry (a directory counts) and Name is no
// pattern.
bool FileExists(const ShortString& name);

// Searches Name as written, in the program's directory, along PATH and then in the system's
// fixed directories. Found: Path is the full path (the name spelled as on disk), true. Not
// found: Path is Name, false.
bool FindFile(const ShortString& name, ShortString& path);

// The path search of one list: Name as written, then each entry of the list. The full path of
// the first candidate that exists, or "" when none does.
ShortString SearchPathList(const ShortString& name, const ShortString& list);
