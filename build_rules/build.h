// The system a program is built for, the one switch of every rule and text that differs between
// the Linux, Windows and DOS builds. Only build.cpp is compiled per build; a program links one
// copy of it (cmake/KeBuilds.cmake), so everything else is compiled once and the tests link
// each build's copy in turn.
#pragma once

enum class Build { Linux = 0, Windows = 1, Dos = 2 };

// Constant-initialised in build.cpp, so they are set before any other static object is made.
extern const Build CurrentBuild;
extern const bool IsLinux;
extern const bool IsWindows;
extern const bool IsDos;

// Picks one of three values by build; used for the texts and rules that differ.
template <typename T>
T PerBuild(T linux, T windows, T dos) {
    switch (CurrentBuild) {
        case Build::Linux:
            return linux;
        case Build::Windows:
            return windows;
        case Build::Dos:
            break;
    }
    return dos;
}
