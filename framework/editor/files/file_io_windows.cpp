// Saving on Windows: the new bytes go to a fresh file beside the target and are flushed; then
// ReplaceFileW swaps them in and keeps the old file as the backup in one step, so the target
// name never stops existing. A read-only target is refused as the system would refuse a write.
#include <windows.h>

#include <cerrno>
#include <random>

#include "framework/editor/files/editor_texts.h"
#include "framework/editor/files/file_io.h"
#include "framework/host/windows_code_page.h"

namespace {

// Folds Windows error codes into the errno values that TSaveResult carries. Anything unlisted
// becomes EIO, including ERROR_FILE_EXISTS, so SaveNewFile tests for a taken name before it calls
// this.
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
        default:
            return EIO;
    }
}

// Gives the directory for the temporary file, so that the final step is a rename within one
// directory and not a copy. "C:\notes\a.txt" gives "C:\notes" and a bare "a.txt" gives ".".
std::wstring DirectoryOf(const std::wstring& path) {
    std::size_t end = path.find_last_of(L"\\/:");
    if (end == std::wstring::npos)
        return L".";
    if (path[end] == L':')
        return path.substr(0, end + 1);
    return end == 0 ? path.substr(0, 1) : path.substr(0, end);
}

// Creates a new file in dir that did not exist a moment ago; INVALID_HANDLE_VALUE on failure.
HANDLE CreateTemporary(const std::wstring& dir, std::wstring& name) {
    static std::mt19937 rng(std::random_device{}());
    const std::string& program = EditorTexts.ProgramName;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + L"\\" + std::wstring(program.begin(), program.end()) +
               std::to_wstring(rng() % 1000000) + L".$$$";
        // CREATE_NEW makes the existence test and the creation one step, so an existing file is
        // never opened. Only a taken name earns another random number; other errors end the search
        // at once, with the last error left for the caller.
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count, so one call gets at most 1 GiB; a half of 2.5 GiB needs
        // at least three calls.
        DWORD piece = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD done = 0;
        // A call that succeeds but writes nothing counts as failure, or the loop would never end.
        // An empty half skips the loop and succeeds.
        if (!WriteFile(file, bytes.data(), piece, &done, nullptr) || done == 0)
            return false;
        bytes.remove_prefix(done);
    }
    return true;
}

}  // namespace

TSaveResult SaveFile(const std::string& path, const TTextBuffer& text, bool backup) {
    const std::wstring target = WideFromConsole(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {TSaveStatus::CreateError, EISDIR};
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return {TSaveStatus::CreateError, EACCES};

    std::wstring temp;
    HANDLE file = CreateTemporary(DirectoryOf(target), temp);
    if (file == INVALID_HANDLE_VALUE)
        return {TSaveStatus::CreateError, ErrnoOf(GetLastError())};
    // Needs the file closed already, since it was opened without sharing and could not be deleted
    // otherwise. The error comes in as an argument because DeleteFileW may change the last error.
    auto fail = [&](DWORD error) {
        TSaveResult result{TSaveStatus::WriteError, ErrnoOf(error)};
        DeleteFileW(temp.c_str());
        return result;
    };

    auto [front, back] = text.Halves();
    // Flushed before the rename, so the target's name never stands for bytes still in the system's
    // cache.
    const bool written = WriteAll(file, front) && WriteAll(file, back) && FlushFileBuffers(file);
    // Taken before CloseHandle can overwrite it.
    const DWORD writeError = GetLastError();
    // CloseHandle stands first so that it runs even after a failed write.
    if (!CloseHandle(file) || !written)
        return fail(written ? GetLastError() : writeError);

    const std::wstring backupName = WideFromConsole(BackupName(path));
    if (exists) {
        // Saving "brief.BAK" itself gives the same backup name, so no backup is kept; a null name
        // tells ReplaceFileW so.
        const wchar_t* keep = backup && backupName != target ? backupName.c_str() : nullptr;
        if (!ReplaceFileW(target.c_str(), temp.c_str(), keep, REPLACEFILE_IGNORE_MERGE_ERRORS,
                          nullptr, nullptr))
            return fail(GetLastError());
    } else if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return fail(GetLastError());
    }
    return {TSaveStatus::Saved, 0};
}

TSaveResult SaveNewFile(const std::string& path, const TTextBuffer& text) {
    const std::wstring target = WideFromConsole(path);
    std::wstring temp;
    HANDLE file = CreateTemporary(DirectoryOf(target), temp);
    if (file == INVALID_HANDLE_VALUE)
        return {TSaveStatus::CreateError, ErrnoOf(GetLastError())};
    auto [front, back] = text.Halves();
    const bool written = WriteAll(file, front) && WriteAll(file, back) && FlushFileBuffers(file);
    const DWORD writeError = GetLastError();
    if (!CloseHandle(file) || !written) {
        TSaveResult result{TSaveStatus::WriteError, ErrnoOf(written ? GetLastError() : writeError)};
        DeleteFileW(temp.c_str());
        return result;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken.
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temp.c_str());
        // EmergencySave relies on EEXIST to try the next suffix; with any other error it gives up
        // the directory.
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            return {TSaveStatus::CreateError, EEXIST};
        return {TSaveStatus::CreateError, ErrnoOf(error)};
    }
    return {TSaveStatus::Saved, 0};
}
