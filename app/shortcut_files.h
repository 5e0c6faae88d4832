// The names the ShortCuts commands open: fixed names, names under the Windows system root when
// that file exists, and names found along the program directory and the search path.
#pragma once

#include "framework/core/commands.h"
#include "framework/core/short_string.h"

// The file name for one of the ShortCuts commands (cmEditAutoexec .. cmEditOptionsIni);
// empty for any other command.
ShortString ShortcutFileName(TCommand command);
