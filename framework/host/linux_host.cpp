// The Linux host. Attributes are mapped from POSIX to DOS bits: directories 0x10, names
// beginning with "." hidden 0x02, entries the user cannot write read-only 0x01, regular files
// archive 0x20, anything else (devices, pipes, sockets) system 0x04.
#include "framework/host/linux_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "framework/host/file_attributes.h"
#include "framework/host/large_memory.h"
#include "framework/host/name_pattern.h"
#include "framework/host/path_steps.h"

extern char** environ;

namespace {

// While a program runs: it gets the hang-ups and end requests meant for the editor, as a
// shell's jobs do, so that it ends with the terminal and the editor can act on them.
volatile sig_atomic_t RunningChild = 0;
constexpr int ForwardedSignals[] = {SIGHUP, SIGTERM};
struct sigaction ForwardedPrevious[std::size(ForwardedSignals)];

extern "C" void ForwardToChild(int sig) {
    if (RunningChild > 0)
        kill(static_cast<pid_t>(RunningChild), sig);
    for (std::size_t i = 0; i < std::size(ForwardedSignals); ++i) {
        if (ForwardedSignals[i] != sig)
            continue;
        const struct sigaction& previous = ForwardedPrevious[i];
        if (previous.sa_handler == SIG_DFL) {
            sigaction(sig, &previous, nullptr);
            raise(sig);
        } else {
            previous.sa_handler(sig);
        }
    }
}

std::string ExecutablePath() {
    std::string buffer(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size())
        return {};
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

std::optional<TSearchRec> EntryFor(const std::string& path, std::string_view name) {
    struct stat st {};
    // A dangling symbolic link is still an entry of its directory.
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    TSearchRec rec;
    rec.Name = std::string(name);
    if (S_ISDIR(st.st_mode)) {
        rec.Attr |= faDirectory;
    } else if (S_ISREG(st.st_mode)) {
        rec.Attr |= faArchive;
    } else {
        rec.Attr |= faSysFile;
    }
    if (!name.empty() && name.front() == '.')
        rec.Attr |= faHidden;
    if (access(path.c_str(), W_OK) != 0)
        rec.Attr |= faReadOnly;
    rec.Size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    struct tm local {};
    time_t modified = st.st_mtime;
    if (localtime_r(&modified, &local) != nullptr) {
        rec.Time = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
    }
    return rec;
}

std::int32_t Capped(unsigned long long bytes) {
    return static_cast<std::int32_t>(std::min<unsigned long long>(bytes, 2147483647ULL));
}

// How many more bytes can come before the 'R' that would end the report at the earliest: read
// that many at once, so the answer takes a read or two and nothing typed after it is taken.
std::size_t BytesBeforeReportCanEnd(const std::string& reply) {
    std::size_t start = reply.rfind("\x1b[");
    std::size_t semi = reply.rfind(';');
    if (start != std::string::npos && semi != std::string::npos && semi > start)
        return 1;  // "R"
    if (start != std::string::npos)
        return 2;                                             // ";R"
    return !reply.empty() && reply.back() == '\x1b' ? 3 : 4;  // "[;R", "\e[;R"
}

// Reads the terminal's answer to a cursor position report, "ESC [ row ; col R", within the
// time limit. Other bytes typed meanwhile are dropped.
int ReadCursorReport(int fd, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::string reply;
    while (reply.size() < 32) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char bytes[4];
        std::size_t want = std::min(BytesBeforeReportCanEnd(reply), 32 - reply.size());
        ssize_t n = read(fd, bytes, want);
        if (n <= 0)
            break;
        reply.append(bytes, static_cast<std::size_t>(n));
        if (reply.back() != 'R')
            continue;
        std::size_t start = reply.rfind("\x1b[");
        std::size_t semi = reply.rfind(';');
        if (start == std::string::npos || semi == std::string::npos || semi < start)
            continue;
        int column = std::atoi(reply.c_str() + semi + 1);
        return column > 0 ? column : 1;
    }
    return 1;
}

}  // namespace

TLinuxHost::TLinuxHost(int argc, const char* const* argv) {
    for (int i = 0; i < argc; ++i)
        Params.emplace_back(argv[i] ? argv[i] : "");
    if (Params.empty())
        Params.emplace_back();
    std::string self = ExecutablePath();
    if (!self.empty())
        Params[0] = self;
}

TLinuxHost::TLinuxHost() : TLinuxHost(0, nullptr) {}

std::string TLinuxHost::Variable(std::string_view name) const {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? value : "";
}

int TLinuxHost::ParamCount() const {
    return static_cast<int>(Params.size()) - 1;
}

std::string TLinuxHost::ParamStr(int i) const {
    if (i < 0 || i >= static_cast<int>(Params.size()))
        return {};
    return Params[static_cast<std::size_t>(i)];
}

std::string TLinuxHost::HomeDirectory() const {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    return home != nullptr ? home : "";
}

std::string TLinuxHost::FullPath(std::string_view path) const {
    std::string joined;
    if (path.empty() || path.front() != '/') {
        joined = CurrentDirectory();
        joined.push_back('/');
    }
    joined.append(path);
    // Resolved lexically; the result keeps a trailing "/" when the input had one.
    return ResolvePathSteps("/", joined, '/', !path.empty() && path.back() == '/');
}

bool TLinuxHost::ChangeDirectory(std::string_view path) {
    return chdir(std::string(path).c_str()) == 0;
}

std::string TLinuxHost::CurrentDirectory() const {
    std::string buffer(4096, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) {
            // Removed or unreadable: PWD is what the shell last knew.
            const char* pwd = std::getenv("PWD");
            return pwd && *pwd == '/' ? pwd : "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

std::vector<TSearchRec> TLinuxHost::FindEntries(std::string_view pattern,
                                                std::uint8_t attributes) const {
    std::vector<TSearchRec> found;
    std::size_t slash = pattern.rfind('/');
    std::string directory(slash == std::string_view::npos ? "" : pattern.substr(0, slash + 1));
    std::string_view name = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
    if (name.empty())
        return found;
    if (!HasWildcards(name)) {
        // A plain name is looked up as written: Linux names distinguish case.
        auto rec = EntryFor(std::string(pattern), name);
        if (rec && MatchesAttributeMask(rec->Attr, attributes))
            found.push_back(*rec);
        return found;
    }
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr)
        return found;
    while (dirent* entry = readdir(dir)) {
        std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == "..")
            continue;
        if (!MatchesNamePattern(name, entryName))
            continue;
        auto rec = EntryFor(directory + std::string(entryName), entryName);
        if (rec && MatchesAttributeMask(rec->Attr, attributes))
            found.push_back(*rec);
    }
    closedir(dir);
    return found;
}

int TLinuxHost::CursorColumn() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return 1;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return 1;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0)
        return 1;
    std::fflush(stdout);
    static constexpr char query[] = "\x1b[6n";
    int column = 1;
    if (write(STDOUT_FILENO, query, sizeof query - 1) == static_cast<ssize_t>(sizeof query - 1)) {
        column = ReadCursorReport(STDIN_FILENO, std::chrono::milliseconds(100));
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return column;
}

int TLinuxHost::ConsoleWidth() {
    winsize size{};
    for (int fd : {STDOUT_FILENO, STDIN_FILENO, STDERR_FILENO}) {
        if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
            return size.ws_col;
    }
    if (const char* columns = std::getenv("COLUMNS")) {
        int n = std::atoi(columns);
        if (n > 0)
            return n;
    }
    return 80;
}

void TLinuxHost::Wait(int milliseconds) {
    if (milliseconds <= 0)
        return;
    timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void TLinuxHost::DoWriteLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void TLinuxHost::DoTone(int /*hertz*/, int milliseconds) {
    // A terminal cannot sound a frequency: its bell stands in, and the tone keeps its length.
    if (isatty(STDOUT_FILENO)) {
        std::fputc('\a', stdout);
        std::fflush(stdout);
    }
    Wait(milliseconds);
}

void TLinuxHost::EndProcess(int code) {
    std::fflush(stdout);
    std::fclose(stdout);
    std::exit(code);
}

TRunResult TLinuxHost::RunProgram(const std::string& path) {
    TRunResult result;
    if (path.empty())
        return result;
    // As system() does: the editor ignores Ctrl-C and Ctrl-\ while the child runs, the child
    // gets the default handling back (of Ctrl-Z too, which the terminal driver ignores while
    // the terminal is handed over).
    struct sigaction ignore {};
    struct sigaction savedInt {};
    struct sigaction savedQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInt);
    sigaction(SIGQUIT, &ignore, &savedQuit);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGTSTP);
    sigaddset(&defaults, SIGXFSZ);  // the editor ignores it to see a size limit as a failed write
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // The hang-ups and end requests wait until the child is known, so that none is lost on the
    // way (a child that runs before the editor learns its number); the child gets the mask the
    // editor had.
    sigset_t forwardedSet;
    sigset_t mask;
    sigemptyset(&forwardedSet);
    for (int sig : ForwardedSignals)
        sigaddset(&forwardedSet, sig);
    sigprocmask(SIG_BLOCK, &forwardedSet, &mask);
    posix_spawnattr_setsigmask(&attr, &mask);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string argv0 = path;
    char* argv[] = {argv0.data(), nullptr};
    pid_t child = 0;
    // Installed before the start, so that no hang-up is missed in between; a signal the
    // editor ignores stays ignored.
    struct sigaction forward {};
    forward.sa_handler = ForwardToChild;
    sigemptyset(&forward.sa_mask);
    bool forwarded[std::size(ForwardedSignals)] = {};
    for (std::size_t i = 0; i < std::size(ForwardedSignals); ++i) {
        sigaction(ForwardedSignals[i], nullptr, &ForwardedPrevious[i]);
        forwarded[i] = ForwardedPrevious[i].sa_handler != SIG_IGN &&
                       !(ForwardedPrevious[i].sa_flags & SA_SIGINFO);
        if (forwarded[i])
            sigaction(ForwardedSignals[i], &forward, nullptr);
    }
    const bool spawned = posix_spawn(&child, path.c_str(), nullptr, &attr, argv, environ) == 0;
    if (spawned)
        RunningChild = child;
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (spawned) {
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        RunningChild = 0;
        if (done == child) {
            result.Started = true;
            result.ExitCode = WIFEXITED(status)     ? WEXITSTATUS(status)
                              : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                    : 0;
        }
    }
    for (std::size_t i = 0; i < std::size(ForwardedSignals); ++i) {
        if (forwarded[i])
            sigaction(ForwardedSignals[i], &ForwardedPrevious[i], nullptr);
    }
    posix_spawnattr_destroy(&attr);
    sigaction(SIGINT, &savedInt, nullptr);
    sigaction(SIGQUIT, &savedQuit, nullptr);
    return result;
}

TMemoryFigures TLinuxHost::FreeMemory() const {
    struct sysinfo info {};
    unsigned long long system = 0;
    if (sysinfo(&info) == 0) {
        system = (static_cast<unsigned long long>(info.freeram) +
                  static_cast<unsigned long long>(info.freeswap)) *
                 info.mem_unit;
    }
    unsigned long long heap = mallinfo2().fordblks;
    return {Capped(system + heap), Capped(std::max(system, heap))};
}

std::size_t TLinuxHost::PhysicalMemory() const {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return static_cast<std::size_t>(-1);
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

namespace {

// Pieces of the heap warmed up: below the allocator's threshold for mappings of their own, so
// they come from the heap and freed stay with it.
constexpr std::size_t WarmPiece = 64 * 1024;
constexpr std::size_t MaxWarmPieces = 64;
constexpr std::size_t WarmStack = 32 * 1024;

// The stack below the caller's frame, which a deep call chain reaches later.
[[gnu::noinline]] void WarmStackBelow() {
    char stack[WarmStack];
    volatile char* bytes = stack;
    for (std::size_t i = 0; i < WarmStack; i += 4096)
        bytes[i] = 0;
}

}  // namespace

void TLinuxHost::WarmUpMemory(std::size_t heapBytes) {
    std::array<void*, MaxWarmPieces> pieces{};
    std::size_t count = 0;
    for (; count < MaxWarmPieces && count * WarmPiece < heapBytes; ++count) {
        pieces[count] = std::malloc(WarmPiece);
        if (pieces[count] == nullptr)
            break;
        PrepareMemory(static_cast<char*>(pieces[count]), WarmPiece);
    }
    // Newest first, each piece joins the free top of the heap, which the allocator keeps (the
    // program raises its trim threshold at start): the next allocations are carved from there.
    while (count > 0)
        std::free(pieces[--count]);
    WarmStackBelow();
}

std::tm TLinuxHost::LocalTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

THost& NativeHost() {
    static TLinuxHost host;
    return host;
}

bool TLinuxHost::CreateEmptyFile(std::string_view path) {
    int fd = ::open(std::string(path).c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool TLinuxHost::RemoveFile(std::string_view path) {
    return ::unlink(std::string(path).c_str()) == 0;
}

bool TLinuxHost::MakeDirectory(std::string_view path) {
    const std::string name(path);
    struct stat st;
    return ::mkdir(name.c_str(), 0700) == 0 ||
           (errno == EEXIST && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

namespace {

TFileIdentity IdentityOf(const std::string& path) {
    struct stat st;
    TFileIdentity id;
    if (stat(path.c_str(), &st) != 0) {
        id.State = errno == ENOENT || errno == ENOTDIR ? TFileIdentity::TState::Missing
                                                       : TFileIdentity::TState::Unknown;
        return id;
    }
    id.State = TFileIdentity::TState::Present;
    id.Size = static_cast<std::uint64_t>(st.st_size);
    id.ModifiedSeconds = st.st_mtim.tv_sec;
    id.ModifiedNanoseconds = st.st_mtim.tv_nsec;
    id.ChangedSeconds = st.st_ctim.tv_sec;
    id.ChangedNanoseconds = st.st_ctim.tv_nsec;
    id.Device = static_cast<std::uint64_t>(st.st_dev);
    id.Inode = static_cast<std::uint64_t>(st.st_ino);
    return id;
}

// A stat that does not come back (a hard NFS mount whose server is gone) would freeze the
// editor for good; it runs on a thread of its own, and the answer is Unknown after the wait.
// The thread is left to finish whenever the kernel lets it; while it hangs, the same path is
// answered Unknown at once instead of piling up more stuck threads.
constexpr auto IdentityWait = std::chrono::milliseconds(1000);

struct TPendingStat {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    TFileIdentity Answer;
};

std::mutex StuckLock;
std::set<std::string> StuckPaths;

}  // namespace

TFileIdentity TLinuxHost::FileIdentity(std::string_view path) const {
    const std::string name(path);
    {
        std::lock_guard<std::mutex> guard(StuckLock);
        if (StuckPaths.count(name) != 0)
            return {TFileIdentity::TState::Unknown};
    }
    // The thread shares the program's malloc arena: one of its own would reserve 64 MB of address
    // space for good, under a limit on it (ulimit -v) more than a big text may have to spare.
    [[maybe_unused]] static const bool oneArena = mallopt(M_ARENA_MAX, 1) != 0;
    auto pending = std::make_shared<TPendingStat>();
    try {
        std::thread([pending, name] {
            TFileIdentity answer = IdentityOf(name);
            {
                std::lock_guard<std::mutex> guard(pending->Lock);
                pending->Answer = answer;
                pending->Finished = true;
            }
            pending->Done.notify_one();
            std::lock_guard<std::mutex> guard(StuckLock);
            StuckPaths.erase(name);
        }).detach();
    } catch (const std::system_error&) {
        return IdentityOf(name);  // no thread to be had: ask directly
    }
    std::unique_lock<std::mutex> lock(pending->Lock);
    if (pending->Done.wait_for(lock, IdentityWait, [&] { return pending->Finished; }))
        return pending->Answer;
    lock.unlock();
    std::lock_guard<std::mutex> guard(StuckLock);
    // The thread may have finished just now; then it has already taken its name out.
    std::lock_guard<std::mutex> again(pending->Lock);
    if (pending->Finished)
        return pending->Answer;
    StuckPaths.insert(name);
    return {TFileIdentity::TState::Unknown};
}
