// Reading and writing whole files on Linux. A write replaces the target by rename(2) only after
// the new bytes are on disk; the backup is a hard link of the old file made first, so the target
// name never stops existing (a plain rename sequence is the fallback where links are refused). A
// file with further hard links, or one whose owner, group or mode a new file cannot get, is
// written in place once the bytes fit and a copy of the old ones is safe.
// Extended attributes (ACLs) go over to the new file. A large file is read into the loader's
// block ahead of it, on a few threads (linux_read_ahead.h).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <random>

#include "framework/host/linux_host.h"
#include "framework/host/linux_read_ahead.h"

namespace {

// Writes go in pieces of this size, so that a big text shows how far it is.
constexpr std::size_t WritePiece = 4 * 1024 * 1024;
constexpr std::size_t MaxLinkHops = 40;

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
    // Hands the descriptor over to another owner.
    void Release() { Fd = -1; }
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

// Writes all the bytes in pieces, telling how far it is after each.
bool WriteBytes(int fd, const TFileBytes& bytes) {
    std::uint64_t done = 0;
    for (std::string_view half : {bytes.Front, bytes.Back}) {
        while (!half.empty()) {
            const std::string_view piece = half.substr(0, WritePiece);
            if (!WriteAll(fd, piece))
                return false;
            half.remove_prefix(piece.size());
            done += piece.size();
            if (bytes.Progress)
                bytes.Progress(done, bytes.Size());
        }
    }
    return true;
}

// Copies what is left to read of `from` (`total` bytes at the start) into `to`, telling how far
// it is after each piece as a write of those bytes would.
bool CopyBytes(int from, int to, std::uint64_t total, const TFileBytes& progress) {
    std::string piece(WritePiece, '\0');
    for (std::uint64_t done = 0;;) {
        const ssize_t got = ReadSome(from, piece.data(), piece.size());
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(to, std::string_view(piece.data(), static_cast<std::size_t>(got))))
            return false;
        done += static_cast<std::uint64_t>(got);
        if (progress.Progress)
            progress.Progress(done, std::max(done, total));
    }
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

// The extended attributes of `from` (its ACL among them) onto the open file `to`; those the
// process may not set (another's security label, trusted.*) are left out.
void CopyAttributes(const std::string& from, int to) {
    ssize_t size = listxattr(from.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::string names(static_cast<std::size_t>(size), '\0');
    size = listxattr(from.c_str(), names.data(), names.size());
    if (size <= 0)
        return;
    names.resize(static_cast<std::size_t>(size));
    std::string value;
    for (std::size_t at = 0; at < names.size();) {
        std::size_t end = names.find('\0', at);
        if (end == std::string::npos)
            break;
        const char* name = names.c_str() + at;
        at = end + 1;
        ssize_t length = getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0)
            continue;
        value.resize(static_cast<std::size_t>(length));
        length = getxattr(from.c_str(), name, value.data(), value.size());
        if (length >= 0 && fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0)) {
            // Not ours to set: the new file goes without it.
        }
    }
}

// Owner, permission bits and extended attributes of the existing file `from` onto `fd`.
bool TakeOverIdentity(const std::string& from, const struct stat& old, int fd) {
    // Owner first: chown clears set-id bits that chmod then puts back.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not allowed for an ordinary user; the file then belongs to whoever saves it.
    }
    if (fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    CopyAttributes(from, fd);
    return true;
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

using TFailure = TWriteResult::TFailure;

// A new file written completely and flushed before it gets its name. Where the file system
// allows, it has no name at all until then (O_TMPFILE), so a process killed half-way leaves
// nothing behind; elsewhere it is a ".<helper>-save-XXXXXX" beside the target.
class TTemporary {
  public:
    // Makes a new file in dir, lets prepare(fd) set owner and permissions and write(fd) fill
    // it, and flushes it. Afterwards Failed() tells whether it went wrong (`failure` set,
    // nothing left behind).
    template <typename Prepare, typename Write>
    TTemporary(const std::string& dir, std::string_view helperName, TWriteResult& failure,
               Prepare prepare, Write write)
        : Dir(dir), HelperName(helperName) {
#ifdef O_TMPFILE
        Fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
        if (Fd < 0) {
            Path = dir + "/." + HelperName + "-save-XXXXXX";
            Fd = mkstemp(Path.data());
            if (Fd < 0) {
                failure = {TFailure::Create, errno};
                Path.clear();
                return;
            }
        }
        TFailure stage = TFailure::Create;
        if (prepare(Fd)) {
            stage = TFailure::Write;
            if (write(Fd) && fsync(Fd) == 0) {
                Written = true;
                return;
            }
        }
        failure = {stage, errno};
        Discard();
    }
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;
    ~TTemporary() {
        Discard();
    }

    bool Failed() const {
        return !Written;
    }

    // Gives the file the name `name` if that is free (EEXIST otherwise).
    bool LinkAs(const std::string& name) {
        bool linked = Path.empty() ? LinkAnonymous(name) : ::link(Path.c_str(), name.c_str()) == 0;
        return linked && Close();
    }

    // Puts the file in place of `name`.
    bool Replace(const std::string& name) {
        if (Path.empty()) {
            // rename(2) needs a name to move: one for the moment, the text already complete.
            std::string named = UniqueName(Dir, "." + HelperName + "-save-");
            if (!LinkAnonymous(named))
                return false;
            Path = named;
        }
        if (rename(Path.c_str(), name.c_str()) != 0)
            return false;
        Path.clear();
        return Close();
    }

  private:
    bool LinkAnonymous(const std::string& name) {
        std::string self = "/proc/self/fd/" + std::to_string(Fd);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
#ifdef AT_EMPTY_PATH
        // Without /proc: the descriptor itself, where the process may.
        if (errno == ENOENT) {
            if (linkat(Fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
                return true;
            if (errno != EEXIST)
                errno = ENOENT;
        }
#endif
        return false;
    }
    // A late write error shows up at close.
    bool Close() {
        int result = close(Fd);
        Fd = -1;
        return result == 0;
    }
    void Discard() {
        int saved = errno;
        if (Fd >= 0)
            close(Fd);
        Fd = -1;
        if (!Path.empty())
            unlink(Path.c_str());
        Path.clear();
        errno = saved;
    }

    std::string Dir;
    std::string HelperName;
    std::string Path;  // the temporary name, empty while the file has none
    int Fd = -1;
    bool Written = false;
};

// Whether `size` bytes can be written into the open file `fd` without running out of room:
// within the size limit, and the space reserved (beyond the end the file keeps its size).
// Where the file system reserves nothing, the bytes are written once as a new file beside it.
bool Fits(int fd, const std::string& dir, const TFileBytes& bytes, std::string_view helperName) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        bytes.Size() > limit.rlim_cur) {
        errno = EFBIG;
        return false;
    }
    if (bytes.Size() == 0)
        return true;
    int reserved;
    do {
        reserved = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.Size()));
    } while (reserved != 0 && errno == EINTR);
    if (reserved == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    TWriteResult failure;
    const TFileBytes quiet{bytes.Front, bytes.Back, {}};
    TTemporary trial(
        dir, helperName, failure, [](int) { return true; },
        [&](int trialFd) { return WriteBytes(trialFd, quiet); });
    errno = failure.Error;
    return !trial.Failed();
}

// A write clears the set-user-id bit (and set-group-id for those outside the group); an owner
// puts back what the system lets it.
void KeepMode(int fd, const struct stat& old) {
    struct stat now;
    if (fstat(fd, &now) == 0 && (now.st_mode & 07777) != (old.st_mode & 07777) &&
        fchmod(fd, old.st_mode & 07777) != 0) {
        // Not the owner: the system's rule stands.
    }
}

// Writes the bytes over the open file from its start and cuts it to their length.
bool Overwrite(int fd, const TFileBytes& bytes, const struct stat& old) {
    const bool written = lseek(fd, 0, SEEK_SET) == 0 && WriteBytes(fd, bytes) &&
                         ftruncate(fd, static_cast<off_t>(bytes.Size())) == 0;
    KeepMode(fd, old);
    return written && fsync(fd) == 0;
}

// Puts the bytes of the copy `kept` back into the open file.
bool PutBack(int fd, const std::string& kept, const struct stat& old) {
    FileHandle copy(open(kept.c_str(), O_RDONLY | O_CLOEXEC));
    const bool written =
        copy.Get() >= 0 && lseek(fd, 0, SEEK_SET) == 0 &&
        CopyBytes(copy.Get(), fd, static_cast<std::uint64_t>(old.st_size), TFileBytes{}) &&
        ftruncate(fd, old.st_size) == 0;
    KeepMode(fd, old);
    return written && fsync(fd) == 0;
}

// A file that must stay the same file (further names would go on naming the old text after a
// rename; an owner, group or mode a new file cannot get would be lost) is written into itself:
// only once the new bytes fit and a copy of the old ones is on disk under a name of its own.
// That copy becomes the backup; a write that breaks off anyway is undone from it.
TWriteResult WriteInPlace(const std::string& target, const struct stat& old,
                          const TFileBytes& bytes, const std::string& backup,
                          std::string_view helperName) {
    const std::string dir = DirectoryOf(target);
    FileHandle file(open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        return {TFailure::Create, errno};
    const int fd = file.Get();
    // The room reserved beyond the end (some of it even when not all could be) goes again
    // when the file is left as it was.
    auto release = [&] {
        const int saved = errno;
        if (static_cast<std::uint64_t>(old.st_size) < bytes.Size() && ftruncate(fd, old.st_size)) {
            // Only the reservation stays; the bytes are as they were.
        }
        errno = saved;
    };
    if (!Fits(fd, dir, bytes, helperName)) {
        release();
        return {TFailure::Write, errno};
    }

    TWriteResult failure;
    TTemporary copy(
        dir, helperName, failure, [&](int copyFd) { return TakeOverIdentity(target, old, copyFd); },
        [&](int copyFd) {
            return CopyBytes(fd, copyFd, static_cast<std::uint64_t>(old.st_size), bytes);
        });
    if (copy.Failed()) {
        release();
        return failure;
    }
    const std::string kept = UniqueName(dir, "." + std::string(helperName) + "-old-");
    if (!copy.LinkAs(kept)) {
        TWriteResult result{TFailure::Create, errno};
        release();
        return result;
    }
    SyncDirectory(dir);

    if (Overwrite(fd, bytes, old) && file.Close() == 0) {
        // The text is saved; a backup that cannot be renamed leaves the old one as it was.
        if (backup.empty() || rename(kept.c_str(), backup.c_str()) != 0)
            unlink(kept.c_str());
        SyncDirectory(dir);
        return {};
    }
    TWriteResult result{TFailure::Write, errno};
    if (file.Get() >= 0 && PutBack(fd, kept, old)) {
        unlink(kept.c_str());
        result.Left = TWriteResult::TLeft::PutBack;
        return result;
    }
    // The old text stays on disk where the user finds it: as the backup when there is one.
    result.Left = TWriteResult::TLeft::Damaged;
    result.Kept = !backup.empty() && rename(kept.c_str(), backup.c_str()) == 0 ? backup : kept;
    SyncDirectory(dir);
    return result;
}

// A plain file open for reading.
class TLinuxFileReader final : public TFileReader {
  public:
    TLinuxFileReader(int fd, std::uint64_t size) : File(fd), Bytes(size) {}
    std::uint64_t Size() const override { return Bytes; }
    std::ptrdiff_t Read(char* dest, std::size_t count) override {
        if (Ahead && dest == Block + Done && Done < BlockSize) {
            const ssize_t got = Ahead->Read(Done, std::min(count, BlockSize - Done));
            if (got > 0) {
                Done += static_cast<std::size_t>(got);
                return got;
            }
            if (got < 0)
                LastError = errno;
            EndReadAhead();
            return got;
        }
        EndReadAhead();
        if (Lost != 0) {
            LastError = Lost;
            return -1;
        }
        const ssize_t got = ReadSome(File.Get(), dest, count);
        if (got < 0)
            LastError = errno;
        return got;
    }
    int Error() const override { return LastError; }
    void ReadAheadInto(char* block, std::size_t size) override {
        EndReadAhead();
        Ahead = std::make_unique<TReadAhead>(File.Get(), block, size);
        Block = block;
        BlockSize = size;
        Done = 0;
    }
    void EndReadAhead() override {
        if (Ahead && !Ahead->Finish(Done))
            Lost = errno;  // no longer knows where it stands
        Ahead.reset();
    }

  private:
    FileHandle File;
    std::uint64_t Bytes;
    int LastError = 0;
    int Lost = 0;
    // Declared after the file: the threads are done before it closes.
    std::unique_ptr<TReadAhead> Ahead;
    char* Block = nullptr;
    std::size_t BlockSize = 0;
    std::size_t Done = 0;
};

}  // namespace

TOpenedFile TLinuxHost::OpenFile(std::string_view path) const {
    // Not blocking: a FIFO without a writer would otherwise hold the program in open().
    const int fd = open(std::string(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {nullptr, errno};
    FileHandle file(fd);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return {nullptr, errno};
    if (!S_ISREG(st.st_mode))
        return {nullptr, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    auto reader = std::make_unique<TLinuxFileReader>(fd, static_cast<std::uint64_t>(st.st_size));
    file.Release();
    return {std::move(reader), 0};
}

std::string TLinuxHost::WriteTarget(std::string_view path, int& error) const {
    std::string target = FollowLinks(std::string(path));
    if (target.empty())
        error = errno;
    return target;
}

TWriteResult TLinuxHost::PutFile(std::string_view targetName, const TFileBytes& bytes,
                                 std::string_view backupName, std::string_view helperName) {
    const std::string target(targetName);
    const std::string backup(backupName);
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return {TFailure::Create, S_ISDIR(old.st_mode) ? EISDIR : EINVAL};
    // The file is replaced by renaming, which a write-protected file would not stop; its
    // protection is honoured as if it were written in place.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return {TFailure::Create, errno};
    const std::string dir = DirectoryOf(target);

    if (exists && old.st_nlink > 1)
        return WriteInPlace(target, old, bytes, backup, helperName);

    TWriteResult failure;
    bool foreign = false;  // the new file cannot be what the old one was
    TTemporary temp(
        dir, helperName, failure,
        [&](int fd) {
            if (!exists) {
                mode_t mask = umask(0);
                umask(mask);
                return fchmod(fd, 0666 & ~mask) == 0;
            }
            struct stat now;
            if (!TakeOverIdentity(target, old, fd) || fstat(fd, &now) != 0)
                return false;
            foreign = now.st_uid != old.st_uid || now.st_gid != old.st_gid ||
                      (now.st_mode & 07777) != (old.st_mode & 07777);
            return !foreign;
        },
        [&](int fd) { return WriteBytes(fd, bytes); });
    if (foreign)
        return WriteInPlace(target, old, bytes, backup, helperName);
    if (temp.Failed())
        return failure;
    auto fail = [] { return TWriteResult{TFailure::Write, errno}; };

    if (exists && !backup.empty()) {
        const std::string link = UniqueName(dir, "." + std::string(helperName) + "-bak-");
        if (::link(target.c_str(), link.c_str()) == 0) {
            if (!temp.Replace(target)) {
                TWriteResult result = fail();
                unlink(link.c_str());
                return result;
            }
            // The text is saved; a backup that cannot be renamed leaves the old one as it was.
            if (rename(link.c_str(), backup.c_str()) != 0)
                unlink(link.c_str());
        } else {
            // No hard links here: the old file moves aside for a moment. Should the new one then
            // fail to move in, the old one is put back (the previous backup is gone by then).
            if (rename(target.c_str(), backup.c_str()) != 0)
                return fail();
            if (!temp.Replace(target)) {
                TWriteResult result = fail();
                rename(backup.c_str(), target.c_str());
                return result;
            }
        }
    } else if (!temp.Replace(target)) {
        return fail();
    }

    SyncDirectory(dir);
    return {};
}

TWriteResult TLinuxHost::WriteNewFile(std::string_view pathName, const TFileBytes& bytes,
                                      std::string_view helperName) {
    const std::string path(pathName);
    const std::string dir = DirectoryOf(path);
    TWriteResult failure;
    // The mode 0600 it was created with is kept.
    TTemporary temp(
        dir, helperName, failure, [](int) { return true; },
        [&](int fd) { return WriteBytes(fd, bytes); });
    if (temp.Failed())
        return failure;
    // A hard link puts the complete file under its name only if the name is free.
    if (!temp.LinkAs(path))
        return {TFailure::Create, errno};
    SyncDirectory(dir);
    return {};
}
