// The dispatch of the program's int 0x80 and the calls that are not about files: memory (the
// break; no mappings, so the C library takes its memory from the break), the thread area (a GDT
// entry for %gs), time from DOS and the BIOS clock, the signals (signals.h), and the calls a
// single-threaded program can be told "done" or "not here".
#include "system_calls.h"

#include "file_calls.h"
#include "kernel_lib.h"
#include "program_loader.h"
#include "real_mode.h"
#include "signals.h"

namespace dosx {
namespace {

enum class Call : uint32_t {
    Exit = 1,
    Read = 3,
    Write = 4,
    Open = 5,
    Close = 6,
    Unlink = 10,
    Chdir = 12,
    Time = 13,
    Lseek = 19,
    Getpid = 20,
    Getuid = 24,
    Access = 33,
    Rename = 38,
    Mkdir = 39,
    Mkdirat = 296,
    Rmdir = 40,
    Dup = 41,
    Brk = 45,
    Getgid = 47,
    Geteuid = 49,
    Getegid = 50,
    Ioctl = 54,
    Dup2 = 63,
    Getppid = 64,
    Gettimeofday = 78,
    Readlink = 85,
    Munmap = 91,
    Uname = 122,
    Mprotect = 125,
    Llseek = 140,
    Writev = 146,
    Nanosleep = 162,
    RtSigaction = 174,
    RtSigprocmask = 175,
    Getcwd = 183,
    Ugetrlimit = 191,
    Mmap2 = 192,
    Stat64 = 195,
    Lstat64 = 196,
    Fstat64 = 197,
    Getuid32 = 199,
    Getgid32 = 200,
    Geteuid32 = 201,
    Getegid32 = 202,
    Getdents64 = 220,
    Fcntl64 = 221,
    Gettid = 224,
    Madvise = 219,
    Futex = 240,
    SetThreadArea = 243,
    ExitGroup = 252,
    SetTidAddress = 258,
    ClockGettime = 265,
    ClockNanosleep = 267,
    Openat = 295,
    Fstatat64 = 300,
    Unlinkat = 301,
    Renameat = 302,
    Ppoll = 309,
    SetRobustList = 311,
    Prlimit64 = 340,
    Getrandom = 355,
    Statx = 383,
    Rseq = 386,
    ClockGettime64 = 403,
    ClockNanosleep64 = 407,
    Kill = 37,
    Fsync = 118,
    Fdatasync = 148,
    Tkill = 238,
    Tgkill = 270,
    PpollTime64 = 414,
    Faccessat2 = 439,
    RealInterrupt = RealInterruptCall,
    Scratch = ScratchCall,
    Sysinfo = 116
};
constexpr uint32_t EmptyPath = 0x1000, RemoveDirectoryFlag = 0x200;

int32_t SetBreak(uint32_t wanted) {
    if (wanted >= Memory.BreakStart && wanted <= Memory.BreakLimit) {
        if (wanted > Memory.Break) {
            memset(At<uint8_t>(Memory.Break), 0, wanted - Memory.Break);
        }
        Memory.Break = wanted;
    }
    return int32_t(Memory.Break);
}

// struct user_desc: entry, base, limit, then the flags' bits.
int32_t SetThreadArea(uint32_t* description) {
    int32_t entry = int32_t(description[0]);
    if (entry == -1) {
        entry = FirstThreadEntry;
    }
    if (entry < FirstThreadEntry || entry >= FirstThreadEntry + ThreadEntries) {
        return -EINVAL;
    }
    const uint32_t base = description[1];
    const uint32_t limit = description[2];
    const uint32_t flags = description[3];
    const bool pages = (flags & 0x10) != 0;
    uint8_t* gdt = At<uint8_t>(Boot->Gdt) + entry * 8;
    gdt[0] = uint8_t(limit);
    gdt[1] = uint8_t(limit >> 8);
    gdt[2] = uint8_t(base);
    gdt[3] = uint8_t(base >> 8);
    gdt[4] = uint8_t(base >> 16);
    gdt[5] = 0xf2;  // present, ring 3 (glibc loads it with RPL 3), data, writable
    gdt[6] = uint8_t(((limit >> 16) & 15) | 0x40 | (pages ? 0x80 : 0));
    gdt[7] = uint8_t(base >> 24);
    description[0] = uint32_t(entry);
    return 0;
}

// BIOS ticks since midnight with the days passed, in microseconds.
uint64_t MonotonicMicroseconds() {
    static uint64_t days = 0;
    static uint32_t lastTicks = 0;
    RealRegs regs{};
    RealInterrupt(0x1a, regs);
    const uint32_t ticks = (regs.Ecx & 0xffff) << 16 | (regs.Edx & 0xffff);
    if ((regs.Eax & 0xff) != 0 || ticks < lastTicks) {
        ++days;
    }
    lastTicks = ticks;
    return days * 86400000000ULL + uint64_t(ticks) * 54925ULL;
}

// Local DOS time as seconds and microseconds since 1970.
void RealTime(int64_t& seconds, uint32_t& microseconds) {
    RealRegs date = DosRegs(0x2a00);
    Dos(date);
    RealRegs time = DosRegs(0x2c00);
    Dos(time);
    const uint16_t year = uint16_t(date.Ecx), month = uint8_t(date.Edx >> 8),
                   day = uint8_t(date.Edx);
    const uint16_t dosDate = uint16_t((year - 1980) << 9 | month << 5 | day);
    seconds = DosTimeToUnix(dosDate, 0) + uint8_t(time.Ecx >> 8) * 3600 + uint8_t(time.Ecx) * 60 +
              uint8_t(time.Edx >> 8);
    microseconds = uint8_t(time.Edx) * 10000u;
}

int32_t ClockTime(uint32_t clock, uint32_t* out, bool wide) {
    int64_t seconds;
    uint32_t microseconds;
    if (clock == 0 || clock == 5 || clock == 8) {
        RealTime(seconds, microseconds);
    } else {
        const uint64_t now = MonotonicMicroseconds();
        seconds = int64_t(now / 1000000);
        microseconds = uint32_t(now % 1000000);
    }
    if (wide) {
        memcpy(out, &seconds, 8);
        out[2] = microseconds * 1000;
        out[3] = 0;
    } else {
        out[0] = uint32_t(seconds);
        out[1] = microseconds * 1000;
    }
    return 0;
}

int32_t Sleep(uint64_t microseconds) {
    RealRegs regs{};
    regs.Eax = 0x8600;
    regs.Ecx = uint32_t(microseconds >> 16);
    regs.Edx = uint32_t(microseconds & 0xffff);
    RealInterrupt(0x15, regs);
    return 0;
}

int32_t Random(uint8_t* buffer, uint32_t size) {
    static uint32_t state = 0;
    if (state == 0) {
        state = uint32_t(MonotonicMicroseconds()) | 1;
    }
    for (uint32_t i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        buffer[i] = uint8_t(state >> 24);
    }
    return int32_t(size);
}

int32_t Uname(char* names) {
    memset(names, 0, 6 * 65);
    const char* fields[] = {"DOS", "ke", "5.0", "1", "i386", ""};
    for (int i = 0; i < 6; ++i) {
        memcpy(names + i * 65, fields[i], strlen(fields[i]));
    }
    return 0;
}

int32_t Limit(uint32_t resource, uint32_t* out, bool wide) {
    constexpr uint32_t StackResource = 3;
    const uint32_t value = resource == StackResource ? 1024 * 1024 : 0xffffffffu;
    if (wide) {
        const uint64_t values[2] = {value == 0xffffffffu ? ~0ULL : value,
                                    value == 0xffffffffu ? ~0ULL : value};
        memcpy(out, values, sizeof(values));
    } else {
        out[0] = out[1] = value;
    }
    return 0;
}

int32_t Poll(uint32_t* entries, uint32_t count) {
    // pollfd: fd, events and revents (16 bits each); DOS descriptors are always ready.
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t* events = reinterpret_cast<uint16_t*>(&entries[i * 2 + 1]);
        events[1] = events[0] & 0x0005;  // POLLIN and POLLOUT
    }
    return int32_t(count);
}

// One thread only: a wait whose word still holds the value would wait forever, so it is
// refused as if woken at once; there is nobody to wake.
int32_t Futex(const uint32_t* word, uint32_t operation, uint32_t value) {
    constexpr uint32_t Wait = 0, WaitBitset = 9, Command = 127;
    const uint32_t command = operation & Command;
    if (command == Wait || command == WaitBitset) {
        return *word == value ? 0 : -EAGAIN;
    }
    return 0;
}

// A signal sent to ourselves goes to the program's handler; without one it ends the program
// as Linux would.
int32_t Signal(uint32_t signal) {
    if (signal == 0) {
        return 0;
    }
    DeliverSignal(signal);
    ExitToDos(int(128 + signal));
}

// struct sysinfo: the memory the extender took as the total, what the break can still grow as
// free, counted in bytes.
int32_t SystemInformation(uint32_t* information) {
    memset(information, 0, 64);
    information[0] = uint32_t(MonotonicMicroseconds() / 1000000);
    information[4] = Boot->MemorySize;
    information[5] = Memory.BreakLimit - Memory.Break;
    information[13] = 1;
    return 0;
}

int32_t WriteVector(int32_t fd, const uint32_t* vector, uint32_t count) {
    int32_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t result = FileWrite(fd, At<uint8_t>(vector[i * 2]), vector[i * 2 + 1]);
        if (result < 0) {
            return total > 0 ? total : result;
        }
        total += result;
    }
    return total;
}

}  // namespace

int32_t SystemCall(TrapFrame& frame) {
    const uint32_t a = frame.Ebx, b = frame.Ecx, c = frame.Edx, d = frame.Esi, e = frame.Edi;
    const auto text = [](uint32_t address) { return At<const char>(address); };
    switch (Call(frame.Eax)) {
        case Call::Exit:
        case Call::ExitGroup:
            ExitToDos(int(a));
        case Call::Read:
            return FileRead(int32_t(a), At<uint8_t>(b), c);
        case Call::Write:
            return FileWrite(int32_t(a), At<uint8_t>(b), c);
        case Call::Writev:
            return WriteVector(int32_t(a), At<uint32_t>(b), c);
        case Call::Open:
            return FileOpen(text(a), b);
        case Call::Openat:
            return FileOpen(PathAt(int32_t(a), text(b), 0), c);
        case Call::Fsync:
        case Call::Fdatasync:
            return FileCommit(int32_t(a));
        case Call::Close:
            return FileClose(int32_t(a));
        case Call::Lseek: {
            int64_t position;
            const int32_t result = FileSeek(int32_t(a), int32_t(b), int(c), &position);
            return result < 0 ? result : int32_t(position);
        }
        case Call::Llseek: {
            int64_t position;
            const int32_t result =
                FileSeek(int32_t(a), int64_t(uint64_t(b) << 32 | c), int(e), &position);
            if (result == 0) {
                memcpy(At<uint8_t>(d), &position, 8);
            }
            return result;
        }
        case Call::Statx:
            return FileStatx(int32_t(a), (c & EmptyPath) ? "" : PathAt(int32_t(a), text(b), 0),
                             At<uint8_t>(e));
        case Call::Stat64:
        case Call::Lstat64:
            return FileStat64(-1, text(a), At<uint8_t>(b));
        case Call::Fstat64:
            return FileStat64(int32_t(a), nullptr, At<uint8_t>(b));
        case Call::Fstatat64:
            return FileStat64(int32_t(a),
                              (d & EmptyPath) ? nullptr : PathAt(int32_t(a), text(b), 0),
                              At<uint8_t>(c));
        case Call::Ioctl:
            return FileIoctl(int32_t(a), b, c);
        case Call::Unlink:
            return FileUnlink(text(a));
        case Call::Unlinkat:
            return (c & RemoveDirectoryFlag) ? DirectoryRemove(PathAt(int32_t(a), text(b), 0))
                                             : FileUnlink(PathAt(int32_t(a), text(b), 0));
        case Call::Rename:
            return FileRename(text(a), text(b));
        case Call::Renameat:
            return FileRename(PathAt(int32_t(a), text(b), 0), PathAt(int32_t(c), text(d), 1));
        case Call::Mkdir:
            return DirectoryMake(text(a));
        case Call::Mkdirat:
            return DirectoryMake(PathAt(int32_t(a), text(b), 0));
        case Call::Rmdir:
            return DirectoryRemove(text(a));
        case Call::Chdir:
            return DirectoryChange(text(a));
        case Call::Getcwd:
            return DirectoryCurrent(At<char>(a), b);
        case Call::Getdents64:
            return DirectoryEntries(int32_t(a), At<uint8_t>(b), c);
        case Call::Access:
            return FileAccess(text(a));
        case Call::Faccessat2:
            return FileAccess(PathAt(int32_t(a), text(b), 0));
        case Call::Dup:
            return FileDuplicate(int32_t(a), -1);
        case Call::Dup2:
            return a == b ? int32_t(a) : FileDuplicate(int32_t(a), int32_t(b));
        case Call::Fcntl64:
            return b == 3 ? 2 : 0;  // F_GETFL: read and write; the rest is accepted
        case Call::Brk:
            return SetBreak(a);
        case Call::Mmap2:
            return -ENOMEM;
        case Call::Munmap:
        case Call::Mprotect:
        case Call::Madvise:
            return 0;
        case Call::SetThreadArea:
            return SetThreadArea(At<uint32_t>(a));
        case Call::SetTidAddress:
        case Call::Getpid:
        case Call::Gettid:
            return 1;
        case Call::Getppid:
        case Call::Getuid:
        case Call::Getgid:
        case Call::Geteuid:
        case Call::Getegid:
        case Call::Getuid32:
        case Call::Getgid32:
        case Call::Geteuid32:
        case Call::Getegid32:
            return 0;
        case Call::RtSigaction:
            return SignalAction(a, b != 0 ? At<uint32_t>(b) : nullptr,
                                c != 0 ? At<uint32_t>(c) : nullptr);
        case Call::SetRobustList:
        case Call::RtSigprocmask:
            if (Call(frame.Eax) == Call::RtSigprocmask && c != 0) {
                memset(At<uint8_t>(c), 0, d);
            }
            return 0;
        case Call::Ugetrlimit:
            return Limit(a, At<uint32_t>(b), false);
        case Call::Prlimit64:
            return d != 0 ? Limit(b, At<uint32_t>(d), true) : 0;
        case Call::Time: {
            int64_t seconds;
            uint32_t microseconds;
            RealTime(seconds, microseconds);
            if (a != 0) {
                *At<uint32_t>(a) = uint32_t(seconds);
            }
            return int32_t(seconds);
        }
        case Call::Gettimeofday: {
            int64_t seconds;
            uint32_t microseconds;
            RealTime(seconds, microseconds);
            if (a != 0) {
                At<uint32_t>(a)[0] = uint32_t(seconds);
                At<uint32_t>(a)[1] = microseconds;
            }
            return 0;
        }
        case Call::ClockGettime:
            return ClockTime(a, At<uint32_t>(b), false);
        case Call::ClockGettime64:
            return ClockTime(a, At<uint32_t>(b), true);
        case Call::Nanosleep:
            return Sleep(uint64_t(At<uint32_t>(a)[0]) * 1000000 + At<uint32_t>(a)[1] / 1000);
        case Call::ClockNanosleep:
            return (b & 1)
                       ? 0
                       : Sleep(uint64_t(At<uint32_t>(c)[0]) * 1000000 + At<uint32_t>(c)[1] / 1000);
        case Call::ClockNanosleep64:
            return (b & 1) ? 0 : Sleep(*At<uint64_t>(c) * 1000000 + At<uint32_t>(c)[2] / 1000);
        case Call::Ppoll:
        case Call::PpollTime64:
            return Poll(At<uint32_t>(a), b);
        case Call::Getrandom:
            return Random(At<uint8_t>(a), b);
        case Call::Uname:
            return Uname(At<char>(a));
        case Call::Readlink:
            return -ENOENT;
        case Call::RealInterrupt:
            RealInterrupt(uint8_t(a), *At<RealRegs>(b));
            return 0;
        case Call::Scratch:
            return int32_t(Boot->Transfer + Boot->TransferSize / 2);
        case Call::Sysinfo:
            return SystemInformation(At<uint32_t>(a));
        case Call::Futex:
            return Futex(At<uint32_t>(a), b, c);
        case Call::Kill:
        case Call::Tkill:
            return Signal(b);
        case Call::Tgkill:
            return Signal(c);
        case Call::Rseq:
        default:
            return -ENOSYS;
    }
}

}  // namespace dosx
