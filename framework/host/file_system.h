// TFileSystem: path expansion, the current directory and the directory search with a DOS
// attribute mask (see file_attributes.h). Entries are plain values owned by the caller.
#pragma once

#include <cstdint>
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

class TFileSystem {
  public:
    virtual ~TFileSystem() = default;

    // The full form of a path: absolute, with "." and ".." steps resolved, nothing required to
    // exist. Symbolic links are not followed.
    virtual std::string FullPath(std::string_view path) const = 0;

    // The current directory, without a trailing separator except for a root.
    virtual std::string CurrentDirectory() const = 0;

    // Every entry matching the last path component of pattern (a name, or a pattern with "*"
    // and "?") in the directory the pattern names, selected by the attribute mask, in the
    // order the file system reports them. A pattern ending in a separator finds nothing.
    virtual std::vector<TSearchRec> FindEntries(std::string_view pattern,
                                                std::uint8_t attributes) const = 0;

    // Creates an empty file where none exists yet; false when it cannot. An existing file is
    // left as it is.
    virtual bool CreateEmptyFile(std::string_view path) = 0;

    // The state of the file a path names (symbolic links followed). Answers within about a
    // second even when the disk does not: a file on a mount that hangs is Unknown.
    virtual TFileIdentity FileIdentity(std::string_view path) const = 0;
};
