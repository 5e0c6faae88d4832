// The DOS host. Entries come from FindFirst/FindNext with their DOS attributes ("." and ".."
// are never reported), picked by the name rule every host shares; the shell runs through EXEC with
// the parameter block in the scratch buffer; the console figures come from the BIOS.
#include "framework/host/dos_host.h"

#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "framework/host/dos_services.h"
#include "framework/host/file_attributes.h"
#include "framework/host/name_pattern.h"
#include "framework/host/path_steps.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::int32_t Capped(unsigned long long bytes) {
    return static_cast<std::int32_t>(std::min<unsigned long long>(bytes, 2147483647ULL));
}

TFileTime TimeOf(std::uint16_t date, std::uint16_t time) {
    return {1980 + (date >> 9), (date >> 5) & 15, date & 31,
            time >> 11,         (time >> 5) & 63, (time & 31) * 2};
}

}  // namespace

TDosHost::TDosHost(int argc, const char* const* argv) {
    for (int i = 0; i < argc; ++i)
        Params.emplace_back(argv[i]);
    if (Params.empty())
        Params.emplace_back();
}

TDosHost::TDosHost() : TDosHost(0, nullptr) {}

std::string TDosHost::Variable(std::string_view name) const {
    // DOS keeps the names in capitals.
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* value = std::getenv(upper.c_str());
    return value == nullptr ? std::string() : std::string(value);
}

std::string TDosHost::HomeDirectory() const {
    return {};
}

int TDosHost::ParamCount() const {
    return static_cast<int>(Params.size()) - 1;
}

std::string TDosHost::ParamStr(int i) const {
    if (i < 0 || i >= static_cast<int>(Params.size()))
        return {};
    return Params[static_cast<std::size_t>(i)];
}

std::string TDosHost::CurrentDirectory() const {
    // From DOS itself: the C library's getcwd wants a path that starts with '/'.
    TDosRegs drive;
    drive.Eax = 0x1900;
    DosInterrupt(0x21, drive);
    std::string directory = std::string(1, static_cast<char>('A' + (drive.Eax & 0xff))) + ":\\";
    TDosRegs regs;
    regs.Eax = 0x4700;
    regs.Edx = 0;
    regs.Ds = DosScratchSegment();
    regs.Esi = 0;
    DosInterrupt(0x21, regs);
    if (!regs.Carry())
        directory += reinterpret_cast<const char*>(DosScratch());
    return directory;
}

bool TDosHost::ChangeDirectory(std::string_view path) {
    return chdir(std::string(path).c_str()) == 0;
}

std::string TDosHost::FullPath(std::string_view path) const {
    const std::string current = CurrentDirectory();
    std::string drive = current.substr(0, 2);
    std::string_view rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        drive =
            std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])))) +
            ":";
        rest.remove_prefix(2);
    }
    std::string base;
    if ((rest.empty() || !IsSeparator(rest.front())) && drive == current.substr(0, 2))
        base = current.substr(2);
    std::string joined = base + "\\" + std::string(rest);
    std::replace(joined.begin(), joined.end(), '/', '\\');
    return ResolvePathSteps(drive + "\\", joined, '\\', false);
}

std::vector<TSearchRec> TDosHost::FindEntries(std::string_view pattern,
                                              std::uint8_t attributes) const {
    std::vector<TSearchRec> found;
    if (pattern.empty() || IsSeparator(pattern.back()) || pattern.back() == ':' ||
        pattern.size() > 120)
        return found;
    // DOS's own matching differs ("*" finds only names without an extension): it lists the
    // directory, the shared rule picks the names.
    const std::size_t nameStart = pattern.find_last_of("\\/:") + 1;
    const std::string_view name = pattern.substr(nameStart);
    const std::string search = std::string(pattern.substr(0, nameStart)) + "*.*";
    // The DTA at the scratch buffer's start, the search behind it.
    unsigned char* scratch = DosScratch();
    const std::uint16_t segment = DosScratchSegment();
    std::memcpy(scratch + 128, search.c_str(), search.size() + 1);
    TDosRegs regs;
    regs.Eax = 0x1a00;
    regs.Ds = segment;
    regs.Edx = 0;
    DosInterrupt(0x21, regs);
    regs = {};
    regs.Eax = 0x4e00;
    regs.Ecx = faHidden | faSysFile | faDirectory | faArchive | faReadOnly;
    regs.Ds = segment;
    regs.Edx = 128;
    DosInterrupt(0x21, regs);
    while (!regs.Carry()) {
        TSearchRec rec;
        rec.Name = reinterpret_cast<const char*>(scratch + 0x1e);
        rec.Attr = static_cast<std::uint8_t>(scratch[0x15] & faAnyFile);
        std::uint16_t time, date;
        std::uint32_t size;
        std::memcpy(&time, scratch + 0x16, 2);
        std::memcpy(&date, scratch + 0x18, 2);
        std::memcpy(&size, scratch + 0x1a, 4);
        rec.Time = TimeOf(date, time);
        if (!(rec.Attr & faDirectory))
            rec.Size = size;
        if (rec.Name != "." && rec.Name != ".." && MatchesAttributeMask(rec.Attr, attributes) &&
            MatchesNamePattern(name, rec.Name))
            found.push_back(std::move(rec));
        regs = {};
        regs.Eax = 0x4f00;
        DosInterrupt(0x21, regs);
    }
    return found;
}

TFileIdentity TDosHost::FileIdentity(std::string_view path) const {
    TFileIdentity id;
    struct stat st;
    if (stat(std::string(path).c_str(), &st) != 0) {
        id.State =
            errno == ENOENT ? TFileIdentity::TState::Missing : TFileIdentity::TState::Unknown;
        return id;
    }
    // DOS keeps a modification time to two seconds and nothing else that tells files apart.
    id.State = TFileIdentity::TState::Present;
    id.Size = static_cast<std::uint64_t>(st.st_size);
    id.ModifiedSeconds = st.st_mtime;
    id.ChangedSeconds = st.st_mtime;
    return id;
}

int TDosHost::CursorColumn() {
    TDosRegs regs;
    regs.Eax = 0x0300;
    DosInterrupt(0x10, regs);
    return static_cast<int>(regs.Edx & 0xff) + 1;
}

int TDosHost::ConsoleWidth() {
    TDosRegs regs;
    regs.Eax = 0x0f00;
    DosInterrupt(0x10, regs);
    const int columns = static_cast<int>((regs.Eax >> 8) & 0xff);
    return columns > 0 ? columns : 80;
}

void TDosHost::Wait(int milliseconds) {
    if (milliseconds > 0)
        usleep(static_cast<useconds_t>(milliseconds) * 1000);
}

void TDosHost::DoWriteLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputs("\r\n", stdout);
    std::fflush(stdout);
}

void TDosHost::DoTone(int hertz, int milliseconds) {
    // The PC speaker through the timer's channel 2; outside its range only the time passes.
    if (milliseconds <= 0)
        return;
    if (hertz >= 20 && hertz <= 20000) {
        const unsigned divisor = 1193182u / static_cast<unsigned>(hertz);
        asm volatile(
            "movb $0xb6, %%al\n\toutb %%al, $0x43\n\t"
            "movl %0, %%eax\n\toutb %%al, $0x42\n\tmovb %%ah, %%al\n\toutb %%al, $0x42\n\t"
            "inb $0x61, %%al\n\torb $3, %%al\n\toutb %%al, $0x61"
            :
            : "r"(divisor)
            : "eax");
        Wait(milliseconds);
        asm volatile("inb $0x61, %%al\n\tandb $0xfc, %%al\n\toutb %%al, $0x61" : : : "eax");
        return;
    }
    Wait(milliseconds);
}

void TDosHost::EndProcess(int code) {
    std::fflush(stdout);
    std::exit(code);
}

TRunResult TDosHost::RunProgram(const std::string& path) {
    TRunResult result;
    if (path.empty() || path.size() > 127)
        return result;
    // The name at 0, an empty command tail at 128, the parameter block at 256: the parent's
    // environment, the tail, and two empty FCBs at 272.
    unsigned char* scratch = DosScratch();
    const std::uint16_t segment = DosScratchSegment();
    std::memset(scratch, 0, 320);
    std::memcpy(scratch, path.data(), path.size());
    scratch[128] = 0;
    scratch[129] = '\r';
    const std::uint16_t block[7] = {0, 128, segment, 272, segment, 272, segment};
    std::memcpy(scratch + 256, block, sizeof block);
    TDosRegs regs;
    regs.Eax = 0x4b00;
    regs.Ds = regs.Es = segment;
    regs.Edx = 0;
    regs.Ebx = 256;
    DosInterrupt(0x21, regs);
    if (regs.Carry())
        return result;
    regs = {};
    regs.Eax = 0x4d00;
    DosInterrupt(0x21, regs);
    result.Started = true;
    result.ExitCode = static_cast<int>(regs.Eax & 0xff);
    return result;
}

TMemoryFigures TDosHost::FreeMemory() const {
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return {};
    return {Capped(info.freeram), Capped(info.freeram)};
}

std::size_t TDosHost::PhysicalMemory() const {
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return static_cast<std::size_t>(-1);
    return info.totalram;
}

std::tm TDosHost::LocalTime() const {
    // The extender gives DOS's local time as the system time, and no zone is set.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    gmtime_r(&now, &local);
    return local;
}

THost& NativeHost() {
    static TDosHost host;
    return host;
}
