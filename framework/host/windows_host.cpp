// The Windows host. The system's attribute bits are the DOS ones (read-only 1, hidden 2,
// system 4, directory 0x10, archive 0x20), so entries keep them as they are; the "." and ".."
// entries are never reported. The console queries answer for the screen buffer on stdout.
#include "framework/host/windows_host.h"

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "framework/host/file_attributes.h"
#include "framework/host/windows_code_page.h"

namespace {

// Answers the program's questions to Windows about its parameters, environment, files, console,
// child programs, time and memory. Names and texts come in as console code page bytes, are widened
// for the W calls and narrowed again on the way out. The constructor collects the parameters once;
// the other queries ask the system anew at each call. Calls that return text of unknown length are
// made twice, first for the size and then for the text, and failures mostly end in an empty or
// default value.
std::string ModulePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        // On success n leaves out the terminator and is below the buffer size; n equal to the size
        // means the path was cut off. The buffer then doubles from 260 up to 33280, where the
        // search gives up.
        if (n < buffer.size()) {
            buffer.resize(n);
            return ConsoleFromWide(buffer);
        }
        if (buffer.size() > 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

// If either conversion fails, the default TFileTime is returned.
TFileTime LocalTimeOf(const FILETIME& written) {
    TFileTime time;
    FILETIME local{};
    SYSTEMTIME parts{};
    if (FileTimeToLocalFileTime(&written, &local) && FileTimeToSystemTime(&local, &parts))
        time = {parts.wYear, parts.wMonth, parts.wDay, parts.wHour, parts.wMinute, parts.wSecond};
    return time;
}

// The minimum is taken in 64 bits before narrowing, so 8 GiB gives 2147483647 instead of wrapping.
std::int32_t Capped(unsigned long long bytes) {
    return static_cast<std::int32_t>(std::min<unsigned long long>(bytes, 2147483647ULL));
}

// Fails when standard output is redirected to a file or pipe; the callers then use fixed values.
bool ScreenInfo(CONSOLE_SCREEN_BUFFER_INFO& info) {
    return GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) != 0;
}

}  // namespace

TWindowsHost::TWindowsHost() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args != nullptr) {
        for (int i = 0; i < count; ++i)
            Params.push_back(ConsoleFromWide(args[i]));
        LocalFree(args);
    }
    // Entry 0 must exist even if the command line could not be split: it receives the module path
    // below, and ParamCount subtracts it.
    if (Params.empty())
        Params.emplace_back();
    std::string self = ModulePath();
    if (!self.empty())
        Params[0] = self;
}

std::string TWindowsHost::Variable(std::string_view name) const {
    const std::wstring wideName = WideFromConsole(name);
    DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    DWORD n = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    // The first call counts the terminator, the second does not: "abc" gives size 4 and n 3. If
    // the variable grew in between, n is not below size and the result is empty. An unset variable
    // and an empty one look alike to the caller.
    value.resize(n < size ? n : 0);
    return ConsoleFromWide(value);
}

int TWindowsHost::ParamCount() const {
    return static_cast<int>(Params.size()) - 1;
}

std::string TWindowsHost::ParamStr(int i) const {
    if (i < 0 || i >= static_cast<int>(Params.size()))
        return {};
    return Params[static_cast<std::size_t>(i)];
}

std::string TWindowsHost::HomeDirectory() const {
    return Variable("USERPROFILE");
}

// Resolves against the current directory without checking that the path exists; an empty path
// gives the current directory itself. On failure the path comes back as it was passed.
std::string TWindowsHost::FullPath(std::string_view path) const {
    std::wstring wide = WideFromConsole(path.empty() ? std::string_view(".") : path);
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return std::string(path);
    std::wstring full(size, L'\0');
    DWORD n = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (n == 0 || n >= size)
        return std::string(path);
    full.resize(n);
    return ConsoleFromWide(full);
}

bool TWindowsHost::ChangeDirectory(std::string_view path) {
    return SetCurrentDirectoryW(WideFromConsole(path).c_str()) != 0;
}

std::string TWindowsHost::CurrentDirectory() const {
    DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0)
        return "C:\\";
    std::wstring dir(size, L'\0');
    DWORD n = GetCurrentDirectoryW(size, dir.data());
    dir.resize(n < size ? n : 0);
    return ConsoleFromWide(dir);
}

std::vector<TSearchRec> TWindowsHost::FindEntries(std::string_view pattern,
                                                  std::uint8_t attributes) const {
    std::vector<TSearchRec> found;
    // A pattern that ends in a separator or drive colon names no entry, so nothing is searched.
    if (pattern.empty() || pattern.back() == '\\' || pattern.back() == '/' || pattern.back() == ':')
        return found;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(WideFromConsole(pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        std::wstring_view name = data.cFileName;
        // In this loop continue goes on to FindNextFileW in the condition, so a skipped entry
        // still moves the search forward.
        if (name == L"." || name == L"..")
            continue;
        TSearchRec rec;
        rec.Name = ConsoleFromWide(name);
        rec.Attr = static_cast<std::uint8_t>(data.dwFileAttributes & faAnyFile);
        if (!MatchesAttributeMask(rec.Attr, attributes))
            continue;
        // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301. Directories keep
        // the default size.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            rec.Size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        rec.Time = LocalTimeOf(data.ftLastWriteTime);
        found.push_back(std::move(rec));
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return found;
}

bool TWindowsHost::CreateEmptyFile(std::string_view path) {
    // OPEN_ALWAYS creates a missing file but leaves an existing one with its contents, and both
    // count as success.
    HANDLE file = CreateFileW(WideFromConsole(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool TWindowsHost::RemoveFile(std::string_view path) {
    return DeleteFileW(WideFromConsole(path).c_str()) != 0;
}

bool TWindowsHost::MakeDirectory(std::string_view path) {
    const std::wstring name = WideFromConsole(path);
    if (CreateDirectoryW(name.c_str(), nullptr) != 0)
        return true;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TFileIdentity TWindowsHost::FileIdentity(std::string_view path) const {
    TFileIdentity id;
    // Asking for attributes only, with all sharing allowed, lets this work on files that others
    // have open; FILE_FLAG_BACKUP_SEMANTICS is needed to open a directory.
    HANDLE file = CreateFileW(WideFromConsole(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Only these two errors show that nothing is there. Others, such as denied access, leave
        // the state Unknown.
        id.State = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                       ? TFileIdentity::TState::Missing
                       : TFileIdentity::TState::Unknown;
        return id;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    const bool known = GetFileInformationByHandle(file, &info) &&
                       GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic);
    CloseHandle(file);
    if (!known) {
        id.State = TFileIdentity::TState::Unknown;
        return id;
    }
    // Times in 100 ns steps; the volume serial and file index are the device and inode.
    auto split = [](std::int64_t ticks, std::int64_t& seconds, std::int64_t& nanoseconds) {
        // 12345678 ticks become 1 second and 234567800 nanoseconds. The count starts in 1601, not
        // 1970, so these values are for comparing with each other.
        seconds = ticks / 10000000;
        nanoseconds = ticks % 10000000 * 100;
    };
    id.State = TFileIdentity::TState::Present;
    id.Size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    split(basic.LastWriteTime.QuadPart, id.ModifiedSeconds, id.ModifiedNanoseconds);
    // The change time also moves when attributes change; only FILE_BASIC_INFO carries it, hence
    // the second query.
    split(basic.ChangeTime.QuadPart, id.ChangedSeconds, id.ChangedNanoseconds);
    id.Device = info.dwVolumeSerialNumber;
    id.Inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return id;
}

int TWindowsHost::CursorColumn() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    return ScreenInfo(info) ? info.dwCursorPosition.X + 1 : 1;
}

int TWindowsHost::ConsoleWidth() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // The visible window counts, not the wider buffer behind it. Both edges are inclusive: 0 to 79
    // makes 80 columns.
    if (ScreenInfo(info) && info.srWindow.Right >= info.srWindow.Left)
        return info.srWindow.Right - info.srWindow.Left + 1;
    return 80;
}

void TWindowsHost::Wait(int milliseconds) {
    // A negative value must not reach the cast: -1 would become INFINITE and Sleep would never
    // return.
    if (milliseconds > 0)
        Sleep(static_cast<DWORD>(milliseconds));
}

void TWindowsHost::DoWriteLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed at once so that the line appears before anything a child program writes to the same
    // console.
    std::fflush(stdout);
}

void TWindowsHost::DoTone(int hertz, int milliseconds) {
    // Beep takes 37 to 32767 Hz; outside that, or without a sound device, only the time passes.
    if (milliseconds <= 0)
        return;
    if (hertz < 37 || hertz > 32767 ||
        !Beep(static_cast<DWORD>(hertz), static_cast<DWORD>(milliseconds)))
        Wait(milliseconds);
}

void TWindowsHost::EndProcess(int code) {
    std::fflush(stdout);
    std::fclose(stdout);
    // Runs the destructors of static objects, the host in NativeHost among them; standard output
    // is closed by then, so they cannot write to it.
    std::exit(code);
}

TRunResult TWindowsHost::RunProgram(const std::string& path) {
    TRunResult result;
    if (path.empty())
        return result;
    // The program gets its own name as its whole command line and shares the console.
    std::wstring application = WideFromConsole(path);
    // Quoted so that a path with blanks stays one argument. CreateProcessW may write into this
    // buffer, so it has to be a modifiable string.
    std::wstring commandLine = L"\"" + application + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process))
        return result;
    CloseHandle(process.hThread);
    // Blocks without limit until the program ends. The process handle stays open until the exit
    // code has been read.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) {
        result.Started = true;
        // Codes above 2147483647 turn negative: 0xC0000005 becomes -1073741819.
        result.ExitCode = static_cast<int>(code);
    }
    CloseHandle(process.hProcess);
    return result;
}

std::tm TWindowsHost::LocalTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}

TMemoryFigures TWindowsHost::FreeMemory() const {
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx fails unless the structure's size is filled in first.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return {};
    // The commit limit still free counts physical memory and the paging file together.
    return {Capped(status.ullAvailPageFile),
            Capped(std::min(status.ullAvailVirtual, status.ullAvailPageFile))};
}

std::size_t TWindowsHost::PhysicalMemory() const {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return static_cast<std::size_t>(-1);
    return static_cast<std::size_t>(status.ullTotalPhys);
}

THost& NativeHost() {
    // Built on the first call and shared by all callers, who must not delete it.
    static TWindowsHost host;
    return host;
}
