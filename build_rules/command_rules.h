// How the command line and the shell differ by build: options start with "-", on DOS and
// Windows also with "/" (on Linux "/" starts an absolute path); DOS and Windows take names and
// option words in upper case, since their file names do not tell case apart; the shell is
// $SHELL on Linux, %COMSPEC% elsewhere.
#pragma once

#include <string_view>

bool IsOptionPrefix(char ch);
bool UpperCasesNames();
std::string_view ShellVariable();
