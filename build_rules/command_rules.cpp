// The command-line and shell rules of the three builds.
#include "build_rules/command_rules.h"

#include "build_rules/build.h"

bool IsOptionPrefix(char ch) {
    return ch == '-' || (!IsLinux && ch == '/');
}

bool UpperCasesNames() {
    return !IsLinux;
}

std::string_view ShellVariable() {
    return IsLinux ? "SHELL" : "COMSPEC";
}
