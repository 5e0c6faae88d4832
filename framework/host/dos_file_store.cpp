// Reading and writing whole files on DOS, through the C library and the extender. A write puts
// the new bytes into a fresh file beside the target (an 8.3 name: two letters of the helper
// name, six digits, ".$$$") and commits them; then the old file becomes the backup (or a
// second helper file) and the new one takes the target's name, so a failure at any step
// leaves the old file or puts it back. A read-only target is refused as DOS refuses a write.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "framework/host/dos_host.h"

namespace {

using TFailure = TWriteResult::TFailure;

std::string DirectoryOf(const std::string& path) {
    const std::size_t end = path.find_last_of("\\/:");
    if (end == std::string::npos)
        return {};
    return path.substr(0, end + 1);
}

// A helper file name in dir that was free a moment ago, with the given extension.
std::string HelperName(const std::string& dir, std::string_view helperName, const char* extension) {
    static unsigned counter = static_cast<unsigned>(std::time(nullptr));
    std::string prefix(helperName.substr(0, 2));
    if (prefix.empty())
        prefix = "KE";
    for (int attempt = 0; attempt < 100; ++attempt) {
        counter = counter * 1103515245u + 12345u;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%06u", (counter >> 8) % 1000000u);
        std::string name = dir + prefix + digits + extension;
        if (access(name.c_str(), F_OK) != 0)
            return name;
    }
    return dir + prefix + "000000" + extension;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), 1u << 20));
        if (done <= 0) {
            if (done == 0)
                errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// Writes both pieces into a new helper file and commits it; the errno value on failure, the
// helper file then removed.
int WriteHelper(const std::string& helper, const TFileBytes& bytes) {
    const int fd = open(helper.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return errno;
    bool written = WriteAll(fd, bytes.Front);
    if (written && bytes.Progress)
        bytes.Progress(bytes.Front.size(), bytes.Size());
    written = written && WriteAll(fd, bytes.Back);
    if (written && bytes.Progress)
        bytes.Progress(bytes.Size(), bytes.Size());
    written = written && fsync(fd) == 0;
    const int error = errno;
    if (close(fd) != 0 || !written) {
        unlink(helper.c_str());
        return written ? EIO : error;
    }
    return 0;
}

class TDosFileReader final : public TFileReader {
  public:
    TDosFileReader(int fd, std::uint64_t size) : Fd(fd), Bytes(size) {}
    ~TDosFileReader() override { close(Fd); }
    TDosFileReader(const TDosFileReader&) = delete;
    TDosFileReader& operator=(const TDosFileReader&) = delete;

    std::uint64_t Size() const override { return Bytes; }
    std::ptrdiff_t Read(char* dest, std::size_t count) override {
        const ssize_t got = read(Fd, dest, std::min<std::size_t>(count, 1u << 20));
        if (got < 0)
            LastError = errno;
        return got;
    }
    int Error() const override { return LastError; }

  private:
    int Fd;
    std::uint64_t Bytes;
    int LastError = 0;
};

}  // namespace

bool TDosHost::CreateEmptyFile(std::string_view path) {
    const int fd = open(std::string(path).c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

bool TDosHost::RemoveFile(std::string_view path) {
    return unlink(std::string(path).c_str()) == 0;
}

bool TDosHost::MakeDirectory(std::string_view path) {
    const std::string name(path);
    struct stat st;
    return mkdir(name.c_str(), 0700) == 0 || (stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

TOpenedFile TDosHost::OpenFile(std::string_view path) const {
    const int fd = open(std::string(path).c_str(), O_RDONLY);
    if (fd < 0)
        return {nullptr, errno};
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return {nullptr, error};
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return {nullptr, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    }
    return {std::make_unique<TDosFileReader>(fd, static_cast<std::uint64_t>(st.st_size)), 0};
}

std::string TDosHost::WriteTarget(std::string_view path, int& /*error*/) const {
    return std::string(path);
}

TWriteResult TDosHost::PutFile(std::string_view targetName, const TFileBytes& bytes,
                               std::string_view backupName, std::string_view helperName) {
    const std::string target(targetName);
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return {TFailure::Create, EISDIR};
    if (exists && (st.st_mode & S_IWUSR) == 0)
        return {TFailure::Create, EACCES};
    const std::string dir = DirectoryOf(target);
    const std::string helper = HelperName(dir, helperName, ".$$$");
    if (const int error = WriteHelper(helper, bytes))
        return {access(helper.c_str(), F_OK) == 0 || error == ENOSPC ? TFailure::Write
                                                                     : TFailure::Create,
                error};
    auto fail = [&](int error) {
        unlink(helper.c_str());
        return TWriteResult{TFailure::Write, error};
    };
    if (exists) {
        const std::string keep =
            backupName.empty() ? HelperName(dir, helperName, ".OLD") : std::string(backupName);
        if (!backupName.empty() && unlink(keep.c_str()) != 0 && errno != ENOENT)
            return fail(errno);
        if (rename(target.c_str(), keep.c_str()) != 0)
            return fail(errno);
        if (rename(helper.c_str(), target.c_str()) != 0) {
            const int error = errno;
            rename(keep.c_str(), target.c_str());
            return fail(error);
        }
        if (backupName.empty())
            unlink(keep.c_str());
    } else if (rename(helper.c_str(), target.c_str()) != 0) {
        return fail(errno);
    }
    return {};
}

TWriteResult TDosHost::WriteNewFile(std::string_view path, const TFileBytes& bytes,
                                    std::string_view helperName) {
    const std::string target(path);
    if (access(target.c_str(), F_OK) == 0)
        return {TFailure::Create, EEXIST};
    const std::string helper = HelperName(DirectoryOf(target), helperName, ".$$$");
    if (const int error = WriteHelper(helper, bytes))
        return {TFailure::Create, error};
    if (rename(helper.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(helper.c_str());
        return {TFailure::Create, error};
    }
    return {};
}
