// Files written while the process is dying (from a signal handler after a crash): only calls
// that are safe there, no allocation, no locks. Used to keep the texts a crash would lose.
#pragma once

#include <cstddef>
#include <string_view>

// CrashCreateFile's answers besides a descriptor.
inline constexpr int CrashNameTaken = -2;  // the name exists: try the next one
inline constexpr int CrashRefused = -1;    // the place takes no file

// Creates `path` (a NUL-terminated name) anew, readable and writable by the user only; an
// existing file is never opened, nor a symbolic link followed.
int CrashCreateFile(const char* path);
// Writes all of `bytes`; false when the file takes them not all.
bool CrashWrite(int fd, std::string_view bytes);
// Puts the file's bytes on the disk and closes it; false when that failed.
bool CrashClose(int fd);
void CrashRemove(const char* path);
// The current directory into `out` (NUL-terminated); false when it is unknown or too long.
bool CrashCurrentDirectory(char* out, std::size_t capacity);
