// Loading a file into a TTextBuffer and saving it back without ever losing data: the new text
// is written completely to a temporary file beside the target and flushed before it replaces
// the target, whose old contents become the ".BAK". The current host does the reading and
// writing (see framework/host/file_system.h). Errors come back as kinds for the view's messages;
// nothing here talks to the user.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "build_rules/line_ends.h"
#include "framework/editor/core/text_buffer.h"
#include "framework/host/file_system.h"

enum class TLoadStatus {
    Loaded,
    NewFile,      // no such file: the buffer is empty and saving creates it
    ReadError,    // a directory, not a regular file, or unreadable
    OutOfMemory,  // too large for memory
};

struct TLoadResult {
    TLoadStatus Status = TLoadStatus::Loaded;
    bool CrLf = false;  // the text's line ends are CR LF
    int Error = 0;      // errno of a failure
    bool Utf8 = false;  // every byte is well-formed UTF-8
};

// Replaces `text` by the bytes of the file at `path` (emptied on every result but Loaded).
// `memoryLimit` is the largest text accepted; by default the machine's physical memory.
TLoadResult LoadFile(const std::string& path, TTextBuffer& text);
TLoadResult LoadFile(const std::string& path, TTextBuffer& text, std::size_t memoryLimit);

// A big file's start, shown before the rest is read: Show is called once, as soon as `text`
// holds more than Lines lines of a file of at least PreviewFrom bytes, with whether the bytes so
// far are UTF-8. `text` then holds the bytes read so far; the load goes on after Show returns.
struct TLoadPreview {
    static constexpr std::size_t PreviewFrom = 8 * 1024 * 1024;
    std::size_t Lines = 0;
    std::function<void(bool utf8SoFar)> Show;
};
TLoadResult LoadFile(const std::string& path, TTextBuffer& text, const TLoadPreview& preview);

// Whether the text's first line ends in CR LF.
bool HasCrLfLineEnds(const TTextBuffer& text);

enum class TSaveStatus {
    Saved,
    CreateError,  // the new file could not be created (missing directory, no permission)
    WriteError,   // writing, flushing or putting it in place failed (disk full, size limit)
};

struct TSaveResult {
    TSaveStatus Status = TSaveStatus::Saved;
    int Error = 0;  // errno of a failure
    // After a WriteError: whether the file had to be written back, or is damaged with its old
    // bytes in the file Kept.
    TWriteResult::TLeft Left = TWriteResult::TLeft::AsItWas;
    std::string Kept{};
};

// Writes the text's bytes as they are to `path`, following symbolic links to the file they
// name and keeping its permission bits, extended attributes and ACL (and owner where allowed).
// With `backup`, an existing file is kept as its BackupName. On failure the file and its backup
// are as they were; only a file written into itself (see TFileSystem::PutFile) that broke off
// half-way and could not be written back is left damaged, its old bytes kept beside it.
TSaveResult SaveFile(const std::string& path, const TTextBuffer& text, bool backup = true);

// Writes the text as a new file at `path` (on POSIX systems readable only by its owner), never
// replacing a file of that name (CreateError with EEXIST then). As with SaveFile, the name
// appears only once every byte is on disk.
TSaveResult SaveNewFile(const std::string& path, const TTextBuffer& text);

// "dir/brief.txt" -> "dir/brief.BAK"; a name without extension gets ".BAK" appended (a leading
// dot, as in ".profile", starts no extension).
std::string BackupName(std::string_view path);
