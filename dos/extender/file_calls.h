// The system calls on files and directories, through DOS handles: a program's descriptor is the
// DOS handle itself, and a directory opened for reading is a search of its own.
#pragma once

#include <stdint.h>

namespace dosx {

// The path as DOS takes it: one relative to a directory descriptor (not the current directory,
// -100) is joined to that directory's name. slot 0 or 1: two paths can be held at once.
const char* PathAt(int32_t fd, const char* path, int slot);

int32_t FileOpen(const char* path, uint32_t flags);
int32_t FileClose(int32_t fd);
// Puts what DOS holds of the file on the disk.
int32_t FileCommit(int32_t fd);
int32_t FileRead(int32_t fd, uint8_t* buffer, uint32_t size);
int32_t FileWrite(int32_t fd, const uint8_t* bytes, uint32_t size);
// Moves to offset from whence (0 start, 1 here, 2 end); the new position in *position.
int32_t FileSeek(int32_t fd, int64_t offset, int whence, int64_t* position);
// statx's answer for a descriptor (path empty) or a path.
int32_t FileStatx(int32_t fd, const char* path, uint8_t* statx);
int32_t FileStat64(int32_t fd, const char* path, uint8_t* stat64);
int32_t FileIoctl(int32_t fd, uint32_t request, uint32_t argument);
int32_t FileUnlink(const char* path);
int32_t FileRename(const char* from, const char* to);
int32_t DirectoryMake(const char* path);
int32_t DirectoryRemove(const char* path);
int32_t DirectoryChange(const char* path);
int32_t DirectoryCurrent(char* buffer, uint32_t size);
int32_t DirectoryEntries(int32_t fd, uint8_t* buffer, uint32_t size);
int32_t FileAccess(const char* path);
int32_t FileDuplicate(int32_t fd, int32_t to);

// Seconds since 1970 of a DOS date and time (taken as UTC).
int64_t DosTimeToUnix(uint16_t date, uint16_t time);

}  // namespace dosx
