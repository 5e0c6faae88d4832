// File loading and saving. Loading reads straight into the buffer's storage in pieces that
// are indexed while still in cache (a large file's pieces are read ahead on a few threads). Saving
// replaces the target by rename(2) only after the new bytes are on disk; the backup is a hard link
// of the old file made first, so the target name never stops existing (a plain rename sequence is
// the fallback where links are refused). A file with further hard links is written in place after a
// copy of it became the backup. Extended attributes (ACLs) go over to the new file. Windows saves
// in file_io_windows.cpp; loading is shared.
#include "framework/editor/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cerrno>
#include <new>
#include <random>

#include "build_rules/path_rules.h"
#include "framework/core/utf8.h"
#include "framework/core/work_progress.h"
#include "framework/editor/files/editor_texts.h"
#include "framework/editor/files/read_ahead.h"
#include "framework/host/host.h"

#ifdef _WIN32
#include "framework/host/windows_code_page.h"
#endif

namespace {

constexpr std::size_t ReadPiece = 256 * 1024;
// Saving writes pieces of this size, so that a big text shows how far it is.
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

// Writes the whole text in pieces, telling how far it is after each.
bool WriteText(int fd, const TTextBuffer& text) {
    TLongWork work(EditorTexts.Saving, {});
    std::uint64_t done = 0;
    auto [front, back] = text.Halves();
    for (std::string_view half : {front, back}) {
        while (!half.empty()) {
            const std::string_view piece = half.substr(0, WritePiece);
            if (!WriteAll(fd, piece))
                return false;
            half.remove_prefix(piece.size());
            done += piece.size();
            work.Stopped(done, text.Size());
        }
    }
    return true;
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

// A new file written completely and flushed before it gets its name. Where the file system
// allows, it has no name at all until then (O_TMPFILE), so a process killed half-way leaves
// nothing behind; elsewhere it is a ".<program>-save-XXXXXX" beside the target.
class TTemporary {
  public:
    // Writes the text to a new file in dir; prepare(fd) sets owner and permissions first.
    // Afterwards Failed() tells whether it went wrong (`failure` set, nothing left behind).
    template <typename Prepare>
    TTemporary(const std::string& dir, const TTextBuffer& text, TSaveResult& failure,
               Prepare prepare)
        : Dir(dir) {
#ifdef O_TMPFILE
        Fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
        if (Fd < 0) {
            Path = dir + "/." + EditorTexts.ProgramName + "-save-XXXXXX";
            Fd = mkstemp(Path.data());
            if (Fd < 0) {
                failure = {TSaveStatus::CreateError, errno};
                Path.clear();
                return;
            }
        }
        TSaveStatus status = TSaveStatus::CreateError;
        if (prepare(Fd)) {
            status = TSaveStatus::WriteError;
            if (WriteText(Fd, text) && fsync(Fd) == 0) {
                Written = true;
                return;
            }
        }
        failure = {status, errno};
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
            std::string named = UniqueName(Dir, "." + EditorTexts.ProgramName + "-save-");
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
    std::string Path;  // the temporary name, empty while the file has none
    int Fd = -1;
    bool Written = false;
};
#endif

}  // namespace

TLoadResult LoadFile(const std::string& path, TTextBuffer& text) {
    return LoadFile(path, text, CurrentHost().PhysicalMemory());
}

TLoadResult LoadFile(const std::string& path, TTextBuffer& text, std::size_t memoryLimit) {
    text.Clear();
#ifdef _WIN32
    int fd = _wopen(WideFromConsole(path).c_str(), _O_RDONLY | _O_BINARY);
#else
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
    if (fd < 0) {
        int error = errno;
        return {error == ENOENT ? TLoadStatus::NewFile : TLoadStatus::ReadError, false, error};
    }
    FileHandle file(fd);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return {TLoadStatus::ReadError, false, errno};
    if (!S_ISREG(st.st_mode))
        return {TLoadStatus::ReadError, false, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    const auto size = static_cast<std::size_t>(st.st_size);
    bool utf8Text = false;
    if (size >= memoryLimit)
        return {TLoadStatus::OutOfMemory, false, ENOMEM};
    try {
        TTextBuffer fresh;
        char* dest = fresh.BeginLoad(size);
        std::size_t filled = 0;
        TLongWork work(EditorTexts.Loading, {});
        // Checked while each piece is still in cache, so knowing the encoding costs no second
        // pass over the text.
        utf8::Validator validator;
        TReadAhead reader(fd, dest, size);
        while (filled < size) {
            work.Stopped(filled, size);
            ssize_t got = reader.Read(filled, std::min(ReadPiece, size - filled));
            if (got < 0)
                return {TLoadStatus::ReadError, false, errno};
            if (got == 0)
                break;  // the file shrank meanwhile
            validator.Feed(dest + filled, static_cast<std::size_t>(got));
            filled += static_cast<std::size_t>(got);
            fresh.Loaded(filled);
        }
        if (!reader.Finish(filled))
            return {TLoadStatus::ReadError, false, errno};
        fresh.EndLoad(filled);
        // A file that grew meanwhile: keep every byte, or saving would cut it.
        std::string more(ReadPiece, '\0');
        for (ssize_t got; (got = ReadSome(fd, more.data(), more.size())) != 0;) {
            if (got < 0)
                return {TLoadStatus::ReadError, false, errno};
            fresh.Insert(fresh.Size(),
                         std::string_view(more.data(), static_cast<std::size_t>(got)));
            validator.Feed(more.data(), static_cast<std::size_t>(got));
        }
        text = std::move(fresh);
        utf8Text = validator.Valid();
    } catch (const std::bad_alloc&) {
        text.Clear();
        return {TLoadStatus::OutOfMemory, false, ENOMEM};
    }
    return {TLoadStatus::Loaded, HasCrLfLineEnds(text), 0, utf8Text};
}

bool HasCrLfLineEnds(const TTextBuffer& text) {
    TTextBuffer::Pos next = text.NextLineStart(0);
    return next >= 2 && text.At(next - 1) == '\n' && text.At(next - 2) == '\r';
}

std::string BackupName(std::string_view path) {
    std::size_t baseStart = path.size();
    while (baseStart > 0 && !EndsDirectory(path[baseStart - 1]))
        --baseStart;
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot <= baseStart)
        return std::string(path) + ".BAK";
    return std::string(path.substr(0, dot)) + ".BAK";
}

#ifndef _WIN32
namespace {

// A file with more names than one keeps its identity: the others would go on naming the old
// text after a rename. The backup is a copy, made safe first; then the new text is written into
// the file itself.
TSaveResult SaveInPlace(const std::string& target, const struct stat& old, const TTextBuffer& text,
                        bool backup) {
    const std::string dir = DirectoryOf(target);
    if (backup) {
        TTextBuffer previous;
        const TLoadResult loaded = LoadFile(target, previous);
        if (loaded.Status != TLoadStatus::Loaded)
            return {TSaveStatus::CreateError, loaded.Error};
        TSaveResult failure;
        TTemporary copy(dir, previous, failure,
                        [&](int fd) { return TakeOverIdentity(target, old, fd); });
        if (copy.Failed())
            return failure;
        if (!copy.Replace(BackupName(target)))
            return {TSaveStatus::CreateError, errno};
        SyncDirectory(dir);
    }
    int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return {TSaveStatus::CreateError, errno};
    FileHandle file(fd);
    if (!WriteText(fd, text) || ftruncate(fd, static_cast<off_t>(text.Size())) != 0 ||
        fsync(fd) != 0 || file.Close() != 0) {
        return {TSaveStatus::WriteError, errno};
    }
    return {TSaveStatus::Saved, 0};
}

}  // namespace

TSaveResult SaveFile(const std::string& path, const TTextBuffer& text, bool backup) {
    const std::string target = FollowLinks(path);
    if (target.empty())
        return {TSaveStatus::CreateError, errno};
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        return {TSaveStatus::CreateError, S_ISDIR(old.st_mode) ? EISDIR : EINVAL};
    }
    // The file is replaced by renaming, which a write-protected file would not stop; its
    // protection is honoured as if it were written in place.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return {TSaveStatus::CreateError, errno};
    }
    const std::string dir = DirectoryOf(target);

    const std::string backupName = BackupName(target);
    if (exists && old.st_nlink > 1)
        return SaveInPlace(target, old, text, backup && backupName != target);

    TSaveResult failure;
    TTemporary temp(dir, text, failure, [&](int fd) {
        if (exists)
            return TakeOverIdentity(target, old, fd);
        mode_t mask = umask(0);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0;
    });
    if (temp.Failed())
        return failure;
    auto fail = [&](TSaveStatus status) { return TSaveResult{status, errno}; };

    if (exists && backup && backupName != target) {
        const std::string link = UniqueName(dir, "." + EditorTexts.ProgramName + "-bak-");
        if (::link(target.c_str(), link.c_str()) == 0) {
            if (!temp.Replace(target)) {
                TSaveResult result = fail(TSaveStatus::WriteError);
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
                return fail(TSaveStatus::WriteError);
            if (!temp.Replace(target)) {
                TSaveResult result = fail(TSaveStatus::WriteError);
                rename(backupName.c_str(), target.c_str());
                return result;
            }
        }
    } else if (!temp.Replace(target)) {
        return fail(TSaveStatus::WriteError);
    }

    SyncDirectory(dir);
    return {TSaveStatus::Saved, 0};
}

TSaveResult SaveNewFile(const std::string& path, const TTextBuffer& text) {
    const std::string dir = DirectoryOf(path);
    TSaveResult failure;
    // The mode 0600 it was created with is kept.
    TTemporary temp(dir, text, failure, [](int) { return true; });
    if (temp.Failed())
        return failure;
    // A hard link puts the complete file under its name only if the name is free.
    if (!temp.LinkAs(path))
        return {TSaveStatus::CreateError, errno};
    SyncDirectory(dir);
    return {TSaveStatus::Saved, 0};
}
#endif
