// Reading and writing whole files on Windows. A write puts the new bytes into a fresh file
// beside the target and flushes them; then ReplaceFileW swaps them in and keeps the old file as
// the backup in one step, so the target name never stops existing. A read-only target is
// refused as the system would refuse a write.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "framework/host/windows_code_page.h"
#include "framework/host/windows_host.h"

namespace {

using TFailure = TWriteResult::TFailure;

// Reads plain files through C descriptors and stores whole files by way of a temporary. PutFile
// and WriteNewFile both create the temporary in the target's directory, write, flush and close it,
// and then give it the target's name, so a failed write leaves the target untouched and the
// temporary is deleted. They differ in the last step: PutFile can replace a file, WriteNewFile
// refuses a taken name. Errors reach the caller as errno values, so GetLastError has to be read
// before another system call changes it.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        // Codes not listed become EIO, among them ERROR_FILE_EXISTS, which is what remains when
        // CreateTemporary has used up its attempts.
        default:
            return EIO;
    }
}

// Keeps the temporary on the target's volume, where a rename is enough: "C:\work\a.txt" gives
// "C:\work" and a bare "a.txt" gives ".".
std::wstring DirectoryOf(const std::wstring& path) {
    std::size_t end = path.find_last_of(L"\\/:");
    if (end == std::wstring::npos)
        return L".";
    if (path[end] == L':')
        return path.substr(0, end + 1);
    return end == 0 ? path.substr(0, 1) : path.substr(0, end);
}

// Creates a new file in dir that did not exist a moment ago; INVALID_HANDLE_VALUE on failure.
HANDLE CreateTemporary(const std::wstring& dir, std::string_view helperName, std::wstring& name) {
    static std::mt19937 rng(std::random_device{}());
    const std::string program(helperName);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + L"\\" + std::wstring(program.begin(), program.end()) +
               std::to_wstring(rng() % 1000000) + L".$$$";
        // CREATE_NEW checks for the name and creates the file in one step, so two programs cannot
        // both get it; share mode 0 keeps others out until the handle is closed.
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // A taken name is tried again with another number from 0 to 999999. Other errors would
        // only recur, so they end the loop at once with GetLastError still set for the caller.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile counts in 32 bits, so large data goes out in pieces of at most 1 GiB: 2.5 GiB
        // takes at least three rounds.
        DWORD piece = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD done = 0;
        // A short write is continued from where it stopped; one that reports success but moves
        // nothing counts as failure, or the loop would never end.
        if (!WriteFile(file, bytes.data(), piece, &done, nullptr) || done == 0)
            return false;
        bytes.remove_prefix(done);
    }
    return true;
}

// Writes both pieces, telling how far it is after each, and flushes them to disk.
bool WriteBytes(HANDLE file, const TFileBytes& bytes) {
    if (!WriteAll(file, bytes.Front))
        return false;
    if (bytes.Progress)
        bytes.Progress(bytes.Front.size(), bytes.Size());
    if (!WriteAll(file, bytes.Back))
        return false;
    if (bytes.Progress)
        bytes.Progress(bytes.Size(), bytes.Size());
    // The flush has to come before the rename, or after a power loss the target's name could stand
    // for data that never reached the disk.
    return FlushFileBuffers(file);
}

// A plain file open for reading through the C library's descriptors.
class TWindowsFileReader final : public TFileReader {
  public:
    // Takes over fd and closes it on destruction; copying is deleted because two readers would
    // close the same descriptor.
    TWindowsFileReader(int fd, std::uint64_t size) : Fd(fd), Bytes(size) {}
    ~TWindowsFileReader() override { _close(Fd); }
    TWindowsFileReader(const TWindowsFileReader&) = delete;
    TWindowsFileReader& operator=(const TWindowsFileReader&) = delete;
    std::uint64_t Size() const override { return Bytes; }
    // Delivers at most 1 GiB a call, which fits the int that _read returns, so a caller wanting
    // more has to loop. 0 means the end of the file and -1 an error, whose errno Error() keeps
    // even after later reads succeed.
    std::ptrdiff_t Read(char* dest, std::size_t count) override {
        const int got =
            _read(Fd, dest, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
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

TOpenedFile TWindowsHost::OpenFile(std::string_view path) const {
    // Binary mode keeps the bytes as stored: no line end translation and no stop at Ctrl-Z.
    const int fd = _wopen(WideFromConsole(std::string(path)).c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return {nullptr, errno};
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0) {
        // Saved first, since _close may set errno itself.
        const int error = errno;
        _close(fd);
        return {nullptr, error};
    }
    if ((st.st_mode & _S_IFMT) != _S_IFREG) {
        _close(fd);
        return {nullptr, (st.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : EINVAL};
    }
    return {std::make_unique<TWindowsFileReader>(fd, static_cast<std::uint64_t>(st.st_size)), 0};
}

std::string TWindowsHost::WriteTarget(std::string_view path, int& /*error*/) const {
    return std::string(path);
}

TWriteResult TWindowsHost::PutFile(std::string_view targetName, const TFileBytes& bytes,
                                   std::string_view backupName, std::string_view helperName) {
    const std::wstring target = WideFromConsole(std::string(targetName));
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {TFailure::Create, EISDIR};
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return {TFailure::Create, EACCES};

    std::wstring temp;
    HANDLE file = CreateTemporary(DirectoryOf(target), helperName, temp);
    if (file == INVALID_HANDLE_VALUE)
        return {TFailure::Create, ErrnoOf(GetLastError())};
    auto fail = [&](DWORD error) {
        TWriteResult result{TFailure::Write, ErrnoOf(error)};
        DeleteFileW(temp.c_str());
        return result;
    };

    const bool written = WriteBytes(file, bytes);
    const DWORD writeError = GetLastError();
    if (!CloseHandle(file) || !written)
        return fail(written ? GetLastError() : writeError);

    const std::wstring backup = WideFromConsole(std::string(backupName));
    if (exists) {
        // Always with a backup name: should the new file not follow the old one away, the old
        // one is where it can be put back.
        const std::wstring keep = backup.empty() ? temp + L".old" : backup;
        if (!ReplaceFileW(target.c_str(), temp.c_str(), keep.c_str(),
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            const DWORD error = GetLastError();
            if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
                return fail(error);
            // The old file is the backup now, and the target's name is free.
            if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
                MoveFileExW(keep.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
                return fail(error);
            }
        }
        if (backup.empty())
            DeleteFileW(keep.c_str());
    } else if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return fail(GetLastError());
    }
    return {};
}

// The target's name is not checked beforehand: the whole file is written first, and the final move
// alone decides whether the name is free. A taken name is thus reported as EEXIST only after all
// the data has been written.
TWriteResult TWindowsHost::WriteNewFile(std::string_view path, const TFileBytes& bytes,
                                        std::string_view helperName) {
    const std::wstring target = WideFromConsole(std::string(path));
    std::wstring temp;
    HANDLE file = CreateTemporary(DirectoryOf(target), helperName, temp);
    if (file == INVALID_HANDLE_VALUE)
        return {TFailure::Create, ErrnoOf(GetLastError())};
    const bool written = WriteBytes(file, bytes);
    const DWORD writeError = GetLastError();
    if (!CloseHandle(file) || !written) {
        TWriteResult result{TFailure::Write, ErrnoOf(written ? GetLastError() : writeError)};
        DeleteFileW(temp.c_str());
        return result;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken.
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temp.c_str());
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            return {TFailure::Create, EEXIST};
        return {TFailure::Create, ErrnoOf(error)};
    }
    return {};
}
