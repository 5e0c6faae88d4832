// The system this copy of the program is built for. Only libraries that are compiled once per
// build (see cmake/KeBuilds.cmake) may include this header, so every rule that differs between
// the builds has the build as a compile-time constant and nothing else as its switch.
#pragma once

#ifndef KE_BUILD
#error "KE_BUILD must be set by the build system (0 Linux, 1 Windows, 2 DOS)"
#endif

enum class Build { Linux = 0, Windows = 1, Dos = 2 };

inline constexpr Build CurrentBuild = static_cast<Build>(KE_BUILD);
inline constexpr bool IsLinux = CurrentBuild == Build::Linux;
inline constexpr bool IsWindows = CurrentBuild == Build::Windows;
inline constexpr bool IsDos = CurrentBuild == Build::Dos;

// Picks one of three values by build; used for the texts and rules that differ.
template <typename T>
constexpr T PerBuild(T linux, T windows, T dos) {
    if constexpr (IsLinux) {
        return linux;
    } else if constexpr (IsWindows) {
        return windows;
    } else {
        return dos;
    }
}
