// File loading and saving. Loading reads straight into the buffer's storage in pieces that
// are indexed while still in cache. Saving replaces the target by rename(2) only after the new
// bytes are on disk; the backup is a hard link of the old file made first, so the target name
// never stops existing (a plain rename sequence is the fallback where links are refused).
// Windows saves in file_io_windows.cpp; loading is shared.
#include "framework/editor/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <random>

#include "framework/core/build.h"
#include "framework/core/work_progress.h"

#ifdef _WIN32
#include "framework/host/windows_code_page.h"
#endif

namespace {

constexpr std::size_t ReadPiece = 256 * 1024;
// Saving writes pieces of this size, so that a big text shows how far it is.
constexpr std::size_t WritePiece = 4 * 1024 * 1024;
constexpr std::size_t MaxLinkHops = 40;

std::size_t PhysicalMemory() {
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return static_cast<std::size_t>(-1);
    return static_cast<std::size_t>(status.ullTotalPhys);
#else
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return static_cast<std::size_t>(-1);
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
#endif
}

// Closes a descriptor on every path out.
class FileHandle {
  public:
    explicit FileHandle(int fd) : Fd(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (Fd >= 0)
            close(Fd);
    }
    int Get() const { return Fd; }
    // Closes now and reports the result (a late write error shows up here).
    int Close() {
        int result = close(Fd);
        Fd = -1;
        return result;
    }

  private:
    int Fd;
};

ssize_t ReadSome(int fd, char* dest, std::size_t count) {
    ssize_t got;
    do {
        got = read(fd, dest, count);
    } while (got < 0 && errno == EINTR);
    return got;
}

#ifndef _WIN32
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t done = write(fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// Writes in pieces, telling the work how far it is after each.
bool WriteInPieces(int fd, std::string_view bytes, TLongWork& work, std::uint64_t& done,
                   std::uint64_t total) {
    while (bytes.size() > WritePiece) {
        if (!WriteAll(fd, bytes.substr(0, WritePiece)))
            return false;
        bytes.remove_prefix(WritePiece);
        done += WritePiece;
        work.Stopped(done, total);
    }
    done += bytes.size();
    return WriteAll(fd, bytes);
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path finally names, following symbolic links (a dangling one names the file to
// create). Empty with errno set when the links loop.
std::string FollowLinks(std::string path) {
    for (std::size_t hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t len = readlink(path.c_str(), target.data(), target.size());
        if (len < 0)
            return path;
        target.resize(static_cast<std::size_t>(len));
        path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
    }
    errno = ELOOP;
    return {};
}

// Makes renames and links in dir durable; the data already is.
void SyncDirectory(const std::string& dir) {
    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
}

// Writes the text to a new temporary file in dir, flushed to disk and closed; prepare(fd) sets
// owner and permissions first. The file's path, or "" with `failure` set and nothing left
// behind.
template <typename Prepare>
std::string WriteTemporary(const std::string& dir, const TextBuffer& text, SaveResult& failure,
                           Prepare prepare) {
    std::string temp = dir + "/.ke-save-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        failure = {SaveStatus::CreateError, errno};
        return {};
    }
    FileHandle file(fd);
    SaveStatus status = SaveStatus::CreateError;
    if (prepare(fd)) {
        status = SaveStatus::WriteError;
        auto [front, back] = text.Halves();
        TLongWork work("Speichere", false);
        std::uint64_t done = 0;
        if (WriteInPieces(fd, front, work, done, text.Size()) &&
            WriteInPieces(fd, back, work, done, text.Size()) && fsync(fd) == 0 && file.Close() == 0)
            return temp;
    }
    failure = {status, errno};
    unlink(temp.c_str());
    return {};
}

// A name for a new file in `dir` that did not exist a moment ago.
std::string UniqueName(const std::string& dir, std::string_view stem) {
    static std::mt19937 rng(std::random_device{}());
    for (;;) {
        std::string name = dir + "/" + std::string(stem) + std::to_string(rng() % 1000000000);
        struct stat st;
        if (lstat(name.c_str(), &st) != 0)
            return name;
    }
}
#endif

}  // namespace

LoadResult LoadFile(const std::string& path, TextBuffer& text) {
    return LoadFile(path, text, PhysicalMemory());
}

LoadResult LoadFile(const std::string& path, TextBuffer& text, std::size_t memoryLimit) {
    text.Clear();
#ifdef _WIN32
    int fd = _wopen(WideFromConsole(path).c_str(), _O_RDONLY | _O_BINARY);
#else
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
    if (fd < 0) {
        int error = errno;
        return {error == ENOENT ? LoadStatus::NewFile : LoadStatus::ReadError, false, error};
    }
    FileHandle file(fd);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return {LoadStatus::ReadError, false, errno};
    if (!S_ISREG(st.st_mode))
        return {LoadStatus::ReadError, false, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size >= memoryLimit)
        return {LoadStatus::OutOfMemory, false, ENOMEM};
    try {
        TextBuffer fresh;
        char* dest = fresh.BeginLoad(size);
        std::size_t filled = 0;
        TLongWork work("Lade", false);
        while (filled < size) {
            work.Stopped(filled, size);
            ssize_t got = ReadSome(fd, dest + filled, std::min(ReadPiece, size - filled));
            if (got < 0)
                return {LoadStatus::ReadError, false, errno};
            if (got == 0)
                break;  // the file shrank meanwhile
            filled += static_cast<std::size_t>(got);
            fresh.Loaded(filled);
        }
        fresh.EndLoad(filled);
        // A file that grew meanwhile: keep every byte, or saving would cut it.
        std::string more(ReadPiece, '\0');
        for (ssize_t got; (got = ReadSome(fd, more.data(), more.size())) != 0;) {
            if (got < 0)
                return {LoadStatus::ReadError, false, errno};
            fresh.Insert(fresh.Size(),
                         std::string_view(more.data(), static_cast<std::size_t>(got)));
        }
        text = std::move(fresh);
    } catch (const std::bad_alloc&) {
        text.Clear();
        return {LoadStatus::OutOfMemory, false, ENOMEM};
    }
    return {LoadStatus::Loaded, HasCrLfLineEnds(text), 0};
}

bool HasCrLfLineEnds(const TextBuffer& text) {
    TextBuffer::Pos next = text.NextLineStart(0);
    return next >= 2 && text.At(next - 1) == '\n' && text.At(next - 2) == '\r';
}

std::string_view LineEndFor(bool loadedWithCrLf) {
    if constexpr (IsLinux) {
        return loadedWithCrLf ? "\r\n" : "\n";
    } else {
        return "\r\n";
    }
}

std::string BackupName(std::string_view path) {
    // DOS and Windows paths also end a directory with a backslash or a drive with a colon.
    std::size_t slash = path.find_last_of(IsLinux ? std::string_view("/") : "/\\:");
    std::size_t baseStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot <= baseStart)
        return std::string(path) + ".BAK";
    return std::string(path.substr(0, dot)) + ".BAK";
}

#ifndef _WIN32
SaveResult SaveFile(const std::string& path, const TextBuffer& text, bool backup) {
    const std::string target = FollowLinks(path);
    if (target.empty())
        return {SaveStatus::CreateError, errno};
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        return {SaveStatus::CreateError, S_ISDIR(old.st_mode) ? EISDIR : EINVAL};
    }
    // The file is replaced by renaming, which a write-protected file would not stop; its
    // protection is honoured as if it were written in place.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return {SaveStatus::CreateError, errno};
    }
    const std::string dir = DirectoryOf(target);

    SaveResult failure;
    const std::string temp = WriteTemporary(dir, text, failure, [&](int fd) {
        mode_t mode;
        if (exists) {
            // Owner first: chown clears set-id bits that chmod then puts back.
            if (fchown(fd, old.st_uid, old.st_gid) != 0) {
                // Not allowed for an ordinary user; the file then belongs to whoever saves it.
            }
            mode = old.st_mode & 07777;
        } else {
            mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        return fchmod(fd, mode) == 0;
    });
    if (temp.empty())
        return failure;
    auto fail = [&](SaveStatus status) {
        SaveResult result{status, errno};
        unlink(temp.c_str());
        return result;
    };

    const std::string backupName = BackupName(target);
    if (exists && backup && backupName != target) {
        const std::string link = UniqueName(dir, ".ke-bak-");
        if (::link(target.c_str(), link.c_str()) == 0) {
            if (rename(temp.c_str(), target.c_str()) != 0) {
                SaveResult result = fail(SaveStatus::WriteError);
                unlink(link.c_str());
                return result;
            }
            // The text is saved; a backup that cannot be renamed leaves the old one as it was.
            if (rename(link.c_str(), backupName.c_str()) != 0)
                unlink(link.c_str());
        } else {
            // No hard links here: the old file moves aside for a moment. Should the new one then
            // fail to move in, the old one is put back (the previous backup is gone by then).
            if (rename(target.c_str(), backupName.c_str()) != 0)
                return fail(SaveStatus::WriteError);
            if (rename(temp.c_str(), target.c_str()) != 0) {
                SaveResult result = fail(SaveStatus::WriteError);
                rename(backupName.c_str(), target.c_str());
                return result;
            }
        }
    } else if (rename(temp.c_str(), target.c_str()) != 0) {
        return fail(SaveStatus::WriteError);
    }

    SyncDirectory(dir);
    return {SaveStatus::Saved, 0};
}

SaveResult SaveNewFile(const std::string& path, const TextBuffer& text) {
    const std::string dir = DirectoryOf(path);
    SaveResult failure;
    // mkstemp's mode 0600 is kept.
    const std::string temp = WriteTemporary(dir, text, failure, [](int) { return true; });
    if (temp.empty())
        return failure;
    // A hard link puts the complete file under its name only if the name is free.
    if (::link(temp.c_str(), path.c_str()) != 0) {
        SaveResult result{SaveStatus::CreateError, errno};
        unlink(temp.c_str());
        return result;
    }
    unlink(temp.c_str());
    SyncDirectory(dir);
    return {SaveStatus::Saved, 0};
}
#endif
