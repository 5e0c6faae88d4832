// The build this copy of the program is: the one source compiled once per build.
#include "build_rules/build.h"

#ifndef KE_BUILD
#error "KE_BUILD must be set by the build system (0 Linux, 1 Windows, 2 DOS)"
#endif

constexpr Build ThisBuild = static_cast<Build>(KE_BUILD);

extern const Build CurrentBuild = ThisBuild;
extern const bool IsLinux = ThisBuild == Build::Linux;
extern const bool IsWindows = ThisBuild == Build::Windows;
extern const bool IsDos = ThisBuild == Build::Dos;
