// TFileSystem: path expansion, the current directory, the directory search with a DOS
// attribute mask (see file_attributes.h), and reading and writing whole files. Entries are plain
// values owned by the caller. Errors are errno values on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Modification time of an entry in local time.
struct TFileTime {
    int Year = 1980;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    friend bool operator==(const TFileTime&, const TFileTime&) = default;
};

// One directory entry found by a search: the name as stored on disk, without directory.
struct TSearchRec {
    std::string Name;
    std::uint8_t Attr = 0;
    std::int64_t Size = 0;
    TFileTime Time;
};

// A file's state on disk as far as telling a change goes: size, modification and status-change
// times with their nanoseconds, device and inode. A change that keeps the size and puts the
// modification time back still moves the status-change time; a file replaced by another (a
// rename, a save by another program) has another inode.
struct TFileIdentity {
    enum class TState : std::uint8_t {
        Present,
        Missing,  // no such file
        Unknown,  // could not be looked at: no permission on the way, or the disk did not answer
    };
    TState State = TState::Missing;
    std::uint64_t Size = 0;
    std::int64_t ModifiedSeconds = 0;
    std::int64_t ModifiedNanoseconds = 0;
    std::int64_t ChangedSeconds = 0;
    std::int64_t ChangedNanoseconds = 0;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// A plain file open for reading, closed when the reader goes.
class TFileReader {
  public:
    virtual ~TFileReader() = default;
    // The size the file had when it was opened; it may shrink or grow while it is read.
    virtual std::uint64_t Size() const = 0;
    // Reads up to count bytes into dest: how many it read, 0 at the end, -1 on failure (the
    // errno value in Error()).
    virtual std::ptrdiff_t Read(char* dest, std::size_t count) = 0;
    virtual int Error() const = 0;
    // The next reads go front to back into [block, block + size), each where the bytes so far
    // end: the reader may fill the block ahead of them, on threads of its own, until
    // EndReadAhead (which the caller owes before the block goes away). Reads elsewhere go on
    // after the bytes handed out.
    virtual void ReadAheadInto(char* block, std::size_t size) {
        static_cast<void>(block);
        static_cast<void>(size);
    }
    virtual void EndReadAhead() {}
};

// What opening a file for reading gives: the reader, or the errno value why there is none
// (ENOENT: no such file; EISDIR: a directory; EINVAL: a device, pipe or socket).
struct TOpenedFile {
    std::unique_ptr<TFileReader> Reader;
    int Error = 0;
};

// The bytes a write puts into a file, in the two pieces the caller holds them in, and whom to
// tell how far it is (bytes written of all) after each few megabytes.
struct TFileBytes {
    std::string_view Front;
    std::string_view Back;
    std::function<void(std::uint64_t done, std::uint64_t total)> Progress;
    std::uint64_t Size() const { return Front.size() + Back.size(); }
};

// How a write ended. Create: the file could not be made or may not be replaced (missing
// directory, no permission, a directory of that name, a taken name). Write: writing, flushing
// or putting it in place failed (disk full, size limit). The files are then as they were,
// unless a file written into itself broke off half-way: Left tells what became of it.
struct TWriteResult {
    enum class TFailure : std::uint8_t { None, Create, Write };
    enum class TLeft : std::uint8_t {
        AsItWas,  // untouched, or its bytes never changed
        PutBack,  // its old bytes were written back
        Damaged,  // they could not be: they are in the file Kept
    };
    TFailure Failure = TFailure::None;
    int Error = 0;
    TLeft Left = TLeft::AsItWas;
    std::string Kept{};
};

class TFileSystem {
  public:
    virtual ~TFileSystem() = default;

    // The full form of a path: absolute, with "." and ".." steps resolved, nothing required to
    // exist. Symbolic links are not followed.
    virtual std::string FullPath(std::string_view path) const = 0;

    // The current directory, without a trailing separator except for a root.
    virtual std::string CurrentDirectory() const = 0;

    // Makes path the current directory; false when it is no directory or cannot be entered.
    virtual bool ChangeDirectory(std::string_view path) = 0;

    // Every entry matching the last path component of pattern (a name, or a pattern with "*"
    // and "?") in the directory the pattern names, selected by the attribute mask, in the
    // order the file system reports them. A pattern ending in a separator finds nothing.
    virtual std::vector<TSearchRec> FindEntries(std::string_view pattern,
                                                std::uint8_t attributes) const = 0;

    // Creates an empty file where none exists yet; false when it cannot. An existing file is
    // left as it is.
    virtual bool CreateEmptyFile(std::string_view path) = 0;

    // Deletes the file at path (not a directory); false when it cannot.
    virtual bool RemoveFile(std::string_view path) = 0;

    // Makes the directory at path, open to its owner only where the system can say so, its
    // parent being there; true when it was made or a directory stands there already.
    virtual bool MakeDirectory(std::string_view path) = 0;

    // The state of the file a path names (symbolic links followed). Answers within about a
    // second even when the disk does not: a file on a mount that hangs is Unknown.
    virtual TFileIdentity FileIdentity(std::string_view path) const = 0;

    // Opens the plain file at path for reading; it never waits for a writer or a device.
    virtual TOpenedFile OpenFile(std::string_view path) const = 0;

    // The file a write to path changes: symbolic links followed to the file they name (a
    // dangling one names the file to create); path itself where there are no links. "" with
    // error set when the links go round in a circle.
    virtual std::string WriteTarget(std::string_view path, int& error) const = 0;

    // Puts bytes in place of the file at target (a name WriteTarget gave) so that the name never
    // stops naming a complete file: the new text is on disk before it replaces the old one. An
    // existing file keeps its permissions (and owner and attributes where the system has them)
    // and, with a backup name, its old bytes as that file. A write-protected file is refused.
    // Where replacing would lose something (further hard links, an owner, group or mode the
    // process cannot give a new file) the bytes go into the file itself, but only once they
    // are known to fit and the old ones are safe in a copy, from which a write that breaks off
    // is undone. helperName names the hidden files the write may put beside the target.
    virtual TWriteResult PutFile(std::string_view target, const TFileBytes& bytes,
                                 std::string_view backup, std::string_view helperName) = 0;

    // Writes bytes as a new file at path (readable by its owner only where the system can say
    // so) that appears under its name only once complete; a taken name is never replaced
    // (Create with EEXIST).
    virtual TWriteResult WriteNewFile(std::string_view path, const TFileBytes& bytes,
                                      std::string_view helperName) = 0;
};
