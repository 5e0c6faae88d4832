// Files and directories through int 21h. Paths and data pass through the transfer buffer below
// 1 MB; a directory read is a FindFirst/FindNext search whose DTA is kept per descriptor.
#include "file_calls.h"

#include "kernel_lib.h"
#include "real_mode.h"
#include "system_calls.h"

namespace dosx {
namespace {

// Answers Linux-style file and directory calls with int 21h services. A typical call fills a
// RealRegs from DosRegs, puts its path or data into the transfer buffer, runs Dos and turns a
// failure into a negative errno through DosError. The buffer is shared, so what lies in it lasts
// only until the next call that writes there. Directories have no DOS handle: Searches gives them
// descriptors of their own, which functions taking a descriptor look up with SearchOf before
// asking DOS. Appending remembers which handles write at the end, as DOS has no such mode.
constexpr uint32_t OpenAccess = 3, OpenCreate = 0x40, OpenExclusive = 0x80, OpenTruncate = 0x200,
                   OpenAppend = 0x400, OpenDirectory = 0x10000;
// 0x37 asks for read-only, hidden, system, directory and archive entries together; the volume
// label, 0x08, stays out of listings.
constexpr uint16_t AttributeReadOnly = 0x01, AttributeDirectory = 0x10, SearchAll = 0x37;
constexpr uint32_t ModeDirectory = 0040000, ModeRegular = 0100000, ModeCharacter = 0020000;
// Directory descriptors run from 1000 to 1007. They must stay clear of the handles DOS gives out,
// because the number alone tells the two kinds apart.
constexpr int32_t FirstDirectoryFd = 1000;
constexpr int DirectorySlots = 8;
// Counts the ending zero, and is also the distance between the path slots in the transfer buffer.
constexpr uint32_t PathRoom = 256;

// One open directory. Open marks the slot as taken, Started chooses FindNext over FindFirst, and
// Finished makes later reads report the end without asking DOS again.
struct DirectorySearch {
    bool Open = false;
    bool Started = false;
    bool Finished = false;
    char Pattern[PathRoom];
    uint32_t DirectoryLength;  // of the directory's name at the start of Pattern, with its '\\'
    // DOS keeps the position of a search in its DTA. A copy for each slot lets several listings,
    // and the lookups of FactsOfPath, run in between one another.
    uint8_t Dta[128];
};
DirectorySearch Searches[DirectorySlots];
// One bit for each handle from 0 to 255: handle 10 is bit 2 of byte 1.
uint8_t Appending[256 / 8];

// Takes the DOS error code from AX after a failed call. The result is already negative, so callers
// return it as it is; a code without a case becomes -EIO.
int32_t DosError(const RealRegs& regs) {
    switch (regs.Eax & 0xffff) {
        case 2:
        case 3:
        // "No more files" counts as not found, because FindFirst reports a missing name this way
        // too.
        case 0x12:
            return -ENOENT;
        case 4:
            return -EMFILE;
        case 5:
            return -EACCES;
        case 6:
            return -EBADF;
        case 8:
            return -ENOMEM;
        case 0x10:
            return -EACCES;
        case 0x11:
            return -EXDEV;
        case 0x50:
            return -EEXIST;
        default:
            return -EIO;
    }
}

// Copies the path into the transfer buffer at the given slot (0 or 1); false when too long.
bool PlacePath(const char* path, int slot, uint16_t& offset) {
    const uint32_t length = strlen(path);
    // The longest path accepted has 254 characters, which fills 255 bytes with its zero.
    if (length >= PathRoom - 1) {
        return false;
    }
    // Slot 0 starts at byte 0 and slot 1 at 256, so a rename can hold both its paths; FindEntry
    // keeps the DTA at 512.
    uint8_t* place = Transfer() + slot * PathRoom;
    memcpy(place, path, length + 1);
    offset = TransferOffset(place);
    return true;
}

// A call that takes one path in DS:DX.
int32_t PathCall(uint16_t ax, const char* path, RealRegs& regs) {
    uint16_t offset;
    if (!PlacePath(path, 0, offset)) {
        // A path that is too long is reported like one that does not exist.
        return -ENOENT;
    }
    regs = DosRegs(ax);
    regs.Edx = offset;
    return Dos(regs) ? 0 : DosError(regs);
}

// Gives the attribute bits or a negative errno, so test the sign before the bits. It writes the
// path into slot 0 and thereby replaces a path placed there earlier.
int32_t Attributes(const char* path) {
    RealRegs regs;
    const int32_t result = PathCall(0x4300, path, regs);
    return result < 0 ? result : int32_t(regs.Ecx & 0xffff);
}

// Accepts "\", "/", "C:\" and "C:/". A DOS root has no directory entry to look up, so callers
// answer for it themselves. "C:" alone is not a root but the drive's current directory.
bool IsRoot(const char* path) {
    const uint32_t length = strlen(path);
    return (length == 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
           (length == 1 && (path[0] == '\\' || path[0] == '/'));
}

// nullptr means that the descriptor is not an open directory: a DOS handle, a number out of range
// or a closed slot.
DirectorySearch* SearchOf(int32_t fd) {
    const int32_t slot = fd - FirstDirectoryFd;
    if (slot < 0 || slot >= DirectorySlots || !Searches[slot].Open) {
        return nullptr;
    }
    return &Searches[slot];
}

bool IsAppending(int32_t fd) {
    return fd >= 0 && fd < 256 && (Appending[fd / 8] & (1 << (fd % 8))) != 0;
}

// Handles outside 0 to 255 are passed over, and IsAppending answers false for them.
void SetAppending(int32_t fd, bool on) {
    if (fd >= 0 && fd < 256) {
        if (on) {
            Appending[fd / 8] |= uint8_t(1 << (fd % 8));
        } else {
            Appending[fd / 8] &= uint8_t(~(1 << (fd % 8)));
        }
    }
}

// Checks the path and builds the pattern, but starts no DOS search; FindFirst runs when
// DirectoryEntries is first called.
int32_t OpenDirectorySearch(const char* path) {
    if (!IsRoot(path)) {
        const int32_t attributes = Attributes(path);
        if (attributes < 0) {
            return attributes;
        }
        if ((attributes & AttributeDirectory) == 0) {
            return -ENOTDIR;
        }
    }
    for (int slot = 0; slot < DirectorySlots; ++slot) {
        DirectorySearch& search = Searches[slot];
        if (search.Open) {
            continue;
        }
        const uint32_t length = strlen(path);
        // Five bytes are the most that is added: a separator, "*.*" and the zero.
        if (length + 5 > PathRoom) {
            return -ENOENT;
        }
        memcpy(search.Pattern, path, length);
        uint32_t end = length;
        // "C:\TMP" becomes "C:\TMP\*.*". After a colon no separator may follow: "C:*.*" lists the
        // drive's current directory, "C:\*.*" would list its root.
        if (end > 0 && search.Pattern[end - 1] != '\\' && search.Pattern[end - 1] != '/' &&
            search.Pattern[end - 1] != ':') {
            search.Pattern[end++] = '\\';
        }
        // PathAt takes this many characters of Pattern as the directory's name, so the separator
        // counts and the "*.*" does not.
        search.DirectoryLength = end;
        memcpy(search.Pattern + end, "*.*", 4);
        search.Open = true;
        // The DTA may still hold an earlier search; with Started false the next read uses
        // FindFirst, which fills it anew.
        search.Started = search.Finished = false;
        return FirstDirectoryFd + slot;
    }
    return -EMFILE;
}

// Name holds 8 + 1 + 3 characters and the zero.
struct FoundEntry {
    uint8_t Attributes;
    uint16_t Time, Date;
    uint32_t Size;
    char Name[13];
};

// FindFirst (pattern given) or FindNext on the DTA in the transfer buffer's third slot.
bool FindEntry(const char* pattern, uint8_t* dta, FoundEntry& found) {
    uint8_t* place = Transfer() + 2 * PathRoom;
    // The saved state has to be in place before FindNext, which continues from it. DOS works on a
    // copy below 1 MB because real-mode calls cannot reach the caller's buffer.
    memcpy(place, dta, 128);
    // Function 1Ah makes this place the DTA and must come before the search call.
    RealRegs regs = DosRegs(0x1a00);
    regs.Edx = TransferOffset(place);
    Dos(regs);
    bool ok;
    if (pattern != nullptr) {
        uint16_t offset;
        if (!PlacePath(pattern, 0, offset)) {
            return false;
        }
        regs = DosRegs(0x4e00);
        regs.Ecx = SearchAll;
        regs.Edx = offset;
        ok = Dos(regs);
    } else {
        regs = DosRegs(0x4f00);
        ok = Dos(regs);
    }
    // Copied back so that the next FindNext goes on from here.
    memcpy(dta, place, 128);
    if (ok) {
        // The DTA holds the attribute at 15h, time at 16h, date at 18h, size at 1Ah and name at
        // 1Eh, with the low byte first.
        found.Attributes = dta[0x15];
        found.Time = uint16_t(dta[0x16] | dta[0x17] << 8);
        found.Date = uint16_t(dta[0x18] | dta[0x19] << 8);
        // The top byte is made unsigned before the shift; as an int, a value from 80h up would run
        // into the sign bit.
        found.Size =
            uint32_t(dta[0x1a] | dta[0x1b] << 8 | dta[0x1c] << 16 | uint32_t(dta[0x1d]) << 24);
        memcpy(found.Name, dta + 0x1e, 13);
        found.Name[12] = 0;
    }
    return ok;
}

// memcpy allows for places that are not aligned, such as the size at offset 44 of stat64.
void Put64(uint8_t* at, uint64_t value) {
    memcpy(at, &value, 8);
}
void Put32(uint8_t* at, uint32_t value) {
    memcpy(at, &value, 4);
}
void Put16(uint8_t* at, uint16_t value) {
    memcpy(at, &value, 2);
}

// What DOS can tell about a file, gathered once and then written out in two layouts by FileStatx
// and FileStat64. A date that could not be read leaves Modified at 0.
struct StatFacts {
    uint32_t Mode = 0;
    uint64_t Size = 0;
    int64_t Modified = 0;
    uint32_t Device = 0;
};

// Function 4400h. In the result, bit 7 marks a device, and for a device bits 0 and 1 mark standard
// input and output.
int32_t DeviceInformation(int32_t fd, uint16_t& information) {
    RealRegs regs = DosRegs(0x4400);
    regs.Ebx = uint32_t(fd);
    if (!Dos(regs)) {
        return DosError(regs);
    }
    information = uint16_t(regs.Edx);
    return 0;
}

int32_t FactsOfDescriptor(int32_t fd, StatFacts& facts) {
    // Comes first, because DOS does not know the directory descriptors.
    if (SearchOf(fd) != nullptr) {
        facts.Mode = ModeDirectory | 0755;
        return 0;
    }
    uint16_t information;
    if (const int32_t error = DeviceInformation(fd, information)) {
        return error;
    }
    if (information & 0x80) {
        facts.Mode = ModeCharacter | 0666;
        facts.Device = 1;
        return 0;
    }
    facts.Mode = ModeRegular | 0644;
    int64_t here, end;
    // DOS gives no size for a handle, so the position is noted, the end sought and the position
    // put back. Without the last step, asking for the size would move the next read or write.
    if (FileSeek(fd, 0, 1, &here) == 0 && FileSeek(fd, 0, 2, &end) == 0) {
        facts.Size = uint64_t(end);
        FileSeek(fd, here, 0, &here);
    }
    // Function 5700h returns the time in CX and the date in DX.
    RealRegs regs = DosRegs(0x5700);
    regs.Ebx = uint32_t(fd);
    if (Dos(regs)) {
        facts.Modified = DosTimeToUnix(uint16_t(regs.Edx), uint16_t(regs.Ecx));
    }
    return 0;
}

// Needs two questions: the attributes tell whether the path exists and is read-only, the search
// entry gives size and date.
int32_t FactsOfPath(const char* path, StatFacts& facts) {
    if (IsRoot(path)) {
        facts.Mode = ModeDirectory | 0755;
        return 0;
    }
    const int32_t attributes = Attributes(path);
    if (attributes < 0) {
        return attributes;
    }
    // A DTA of its own keeps this search from disturbing an open directory listing.
    uint8_t dta[128] = {};
    FoundEntry found;
    const bool haveEntry = FindEntry(path, dta, found);
    if (attributes & AttributeDirectory) {
        facts.Mode = ModeDirectory | 0755;
    } else {
        facts.Mode = ModeRegular | ((attributes & AttributeReadOnly) ? 0444 : 0644);
        facts.Size = haveEntry ? found.Size : 0;
    }
    if (haveEntry) {
        facts.Modified = DosTimeToUnix(found.Date, found.Time);
    }
    return 0;
}

}  // namespace

// Puts the directory of `fd` before a relative path: on a descriptor opened for "C:\TMP", "A.TXT"
// gives "C:\TMP\A.TXT". The result is either `path` itself or a static buffer that the next call
// with the same slot overwrites; two paths needed at once must use slots 0 and 1.
const char* PathAt(int32_t fd, const char* path, int slot) {
    static char joined[2][PathRoom];
    const DirectorySearch* search = SearchOf(fd);
    // A path that starts with a separator or a drive does not depend on the directory.
    if (search == nullptr || path[0] == '\\' || path[0] == '/' ||
        (path[0] != 0 && path[1] == ':')) {
        return path;
    }
    const uint32_t length = strlen(path);
    if (search->DirectoryLength + length + 1 > PathRoom) {
        return path;
    }
    memcpy(joined[slot], search->Pattern, search->DirectoryLength);
    memcpy(joined[slot] + search->DirectoryLength, path, length + 1);
    return joined[slot];
}

// The date packs years since 1980, month and day into 7, 4 and 5 bits, the time hours, minutes and
// two-second steps into 5, 6 and 5. No time zone is applied. Date 0x21, 1 January 1980, at time 0
// gives 3652 days, or 315532800 seconds.
int64_t DosTimeToUnix(uint16_t date, uint16_t time) {
    int year = 1980 + (date >> 9);
    const int month = (date >> 5) & 15;
    const int day = date & 31;
    // Days from the civil date (March-based year).
    year -= month <= 2;
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    // March is month 0, so the leap day falls at the end of the year. (153 * m + 2) / 5 counts the
    // days before month m: 0 for March, 31 for April, 61 for May.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days; 719468 days lie between 1 March of year 0 and 1 January 1970.
    const int64_t days = int64_t(era) * 146097 + dayOfEra - 719468;
    return days * 86400 + (time >> 11) * 3600 + ((time >> 5) & 63) * 60 + (time & 31) * 2;
}

// Function 5Bh creates a file that must be new, 3Ch creates or empties one, and 3Dh opens what is
// there. The Linux flags choose among them, and a directory becomes a search descriptor.
int32_t FileOpen(const char* path, uint32_t flags) {
    if (flags & OpenDirectory) {
        return OpenDirectorySearch(path);
    }
    // Linux and DOS both number read, write and both as 0, 1 and 2, so the bits go into AL
    // unchanged.
    const uint16_t access = uint16_t(flags & OpenAccess) == 0 ? 0 : uint16_t(flags & OpenAccess);
    RealRegs regs;
    int32_t result;
    // Function 5Bh fails with code 50h when the file exists, which DosError turns into -EEXIST.
    if ((flags & OpenCreate) && (flags & OpenExclusive)) {
        result = PathCall(0x5b00, path, regs);
    } else if ((flags & OpenCreate) && (flags & OpenTruncate)) {
        result = PathCall(0x3c00, path, regs);
    } else {
        // Opening is tried before creating, because 3Ch would empty an existing file.
        result = PathCall(uint16_t(0x3d00 | access), path, regs);
        if (result == -ENOENT && (flags & OpenCreate)) {
            result = PathCall(0x3c00, path, regs);
        } else if (result == -EACCES && (flags & OpenAccess) == 0 && !IsRoot(path)) {
            // A directory opened to be read as one.
            const int32_t attributes = Attributes(path);
            if (attributes >= 0 && (attributes & AttributeDirectory)) {
                return OpenDirectorySearch(path);
            }
        } else if (result == 0 && (flags & OpenTruncate)) {
            // Writing zero bytes cuts a DOS file at the current position, here still 0. A separate
            // RealRegs keeps the new handle in regs for the lines below.
            RealRegs truncate = DosRegs(0x4000);
            truncate.Ebx = regs.Eax & 0xffff;
            truncate.Ecx = 0;
            Dos(truncate);
        }
    }
    if (result < 0) {
        return result;
    }
    const int32_t fd = int32_t(regs.Eax & 0xffff);
    // Written for each handle opened here, on or off: DOS hands out numbers again, and a bit left
    // from an earlier file would send writes to the end.
    SetAppending(fd, (flags & OpenAppend) != 0);
    return fd;
}

int32_t FileClose(int32_t fd) {
    if (DirectorySearch* search = SearchOf(fd)) {
        // Freeing the slot is enough; the state of a DOS search lives in its DTA, and there is no
        // handle to close.
        search->Open = false;
        return 0;
    }
    RealRegs regs = DosRegs(0x3e00);
    regs.Ebx = uint32_t(fd);
    SetAppending(fd, false);
    return Dos(regs) ? 0 : DosError(regs);
}

int32_t FileCommit(int32_t fd) {
    if (SearchOf(fd) != nullptr) {
        return 0;
    }
    RealRegs regs = DosRegs(0x6800);
    regs.Ebx = uint32_t(fd);
    return Dos(regs) ? 0 : DosError(regs);
}

// Reads in pieces of at most the transfer buffer: with a buffer of 32768 bytes, 100000 bytes take
// four calls. Returns the bytes read, 0 at the end of the file.
int32_t FileRead(int32_t fd, uint8_t* buffer, uint32_t size) {
    if (SearchOf(fd) != nullptr) {
        return -EISDIR;
    }
    uint32_t done = 0;
    while (done < size) {
        const uint32_t chunk = size - done < Boot->TransferSize ? size - done : Boot->TransferSize;
        RealRegs regs = DosRegs(0x3f00);
        regs.Ebx = uint32_t(fd);
        regs.Ecx = chunk;
        regs.Edx = TransferOffset(Transfer());
        if (!Dos(regs)) {
            // Bytes already read are reported before an error; the caller meets the error on its
            // next call.
            return done > 0 ? int32_t(done) : DosError(regs);
        }
        const uint32_t got = regs.Eax & 0xffff;
        memcpy(buffer + done, Transfer(), got);
        done += got;
        // A short read is the end of a file or a line from the console.
        if (got < chunk) {
            break;
        }
    }
    return int32_t(done);
}

int32_t FileWrite(int32_t fd, const uint8_t* bytes, uint32_t size) {
    if (size == 0) {
        return 0;  // DOS would cut the file here
    }
    // Done once for each FileWrite, so that data added through another handle since the last write
    // is not overwritten.
    if (IsAppending(fd)) {
        int64_t end;
        FileSeek(fd, 0, 2, &end);
    }
    uint32_t done = 0;
    while (done < size) {
        const uint32_t chunk = size - done < Boot->TransferSize ? size - done : Boot->TransferSize;
        memcpy(Transfer(), bytes + done, chunk);
        RealRegs regs = DosRegs(0x4000);
        regs.Ebx = uint32_t(fd);
        regs.Ecx = chunk;
        regs.Edx = TransferOffset(Transfer());
        if (!Dos(regs)) {
            return done > 0 ? int32_t(done) : DosError(regs);
        }
        const uint32_t put = regs.Eax & 0xffff;
        done += put;
        // DOS reports a full disk by a short count and not by an error. What did fit is returned
        // first, and -ENOSPC comes when nothing fitted.
        if (put < chunk) {
            return done > 0 ? int32_t(done) : -ENOSPC;
        }
    }
    return int32_t(done);
}

int32_t FileSeek(int32_t fd, int64_t offset, int whence, int64_t* position) {
    // DOS takes a 32-bit signed offset, so larger ones are refused instead of cut. Start, current
    // position and end are 0, 1 and 2 on both systems.
    if (whence < 0 || whence > 2 || offset > 0x7fffffff || offset < -0x7fffffffLL) {
        return -EINVAL;
    }
    RealRegs regs = DosRegs(uint16_t(0x4200 | whence));
    regs.Ebx = uint32_t(fd);
    // The offset travels in CX:DX and a negative one as two's complement: -1 becomes FFFF:FFFF.
    // The new position comes back in DX:AX, and `position` is written only on success.
    regs.Ecx = uint32_t(offset) >> 16;
    regs.Edx = uint32_t(offset) & 0xffff;
    if (!Dos(regs)) {
        return DosError(regs);
    }
    *position = int64_t((regs.Edx & 0xffff) << 16 | (regs.Eax & 0xffff));
    return 0;
}

// An empty path asks about the descriptor itself, while FileStat64 uses a null path for that. The
// offsets are those of Linux's struct statx.
int32_t FileStatx(int32_t fd, const char* path, uint8_t* statx) {
    StatFacts facts;
    const int32_t result = path[0] == 0 ? FactsOfDescriptor(fd, facts) : FactsOfPath(path, facts);
    if (result < 0) {
        return result;
    }
    // Fields without a DOS counterpart, such as the owner, read as 0.
    memset(statx, 0, 256);
    Put32(statx + 0x00, 0x7ff);  // the basic fields
    Put32(statx + 0x04, 4096);
    Put32(statx + 0x10, 1);
    Put16(statx + 0x1c, uint16_t(facts.Mode));
    Put64(statx + 0x28, facts.Size);
    // Counts blocks of 512 bytes, rounded up: 1000 bytes give 2.
    Put64(statx + 0x30, (facts.Size + 511) / 512);
    // The one date known serves for all three.
    static const uint32_t times[] = {0x40, 0x60, 0x70};  // access, change, modification
    for (const uint32_t at : times) {
        Put64(statx + at, uint64_t(facts.Modified));
    }
    Put32(statx + 0x88, facts.Device ? 0 : 3);
    return 0;
}

int32_t FileStat64(int32_t fd, const char* path, uint8_t* stat64) {
    StatFacts facts;
    const int32_t result =
        path == nullptr ? FactsOfDescriptor(fd, facts) : FactsOfPath(path, facts);
    if (result < 0) {
        return result;
    }
    // struct stat64 of i386: dev 0, ino 12 (32-bit) and 88, mode 16, nlink 20, size 44,
    // blksize 52, blocks 56, atime 64, mtime 72, ctime 80.
    memset(stat64, 0, 96);
    Put32(stat64 + 16, facts.Mode);
    Put32(stat64 + 20, 1);
    Put64(stat64 + 44, facts.Size);
    Put32(stat64 + 52, 4096);
    Put64(stat64 + 56, (facts.Size + 511) / 512);
    static const uint32_t times[] = {64, 72, 80};
    for (const uint32_t at : times) {
        // The seconds are 32 bits wide in this layout.
        Put32(stat64 + at, uint32_t(facts.Modified));
    }
    return 0;
}

int32_t FileIoctl(int32_t fd, uint32_t request, uint32_t argument) {
    constexpr uint32_t GetTerminal = 0x5401, GetWindowSize = 0x5413;
    uint16_t information;
    if (const int32_t error = DeviceInformation(fd, information)) {
        return error;
    }
    // Bit 7 alone would let other devices such as NUL pass as a terminal.
    const bool console = (information & 0x80) && (information & 3);
    if (!console) {
        return -ENOTTY;
    }
    if (request == GetTerminal) {
        constexpr uint32_t KernelTermiosSize = 36;  // four flag words, the line, 19 characters
        // The settings are all zero; the success itself is what tells isatty that this is a
        // terminal.
        memset(At<uint8_t>(argument), 0, KernelTermiosSize);
        return 0;
    }
    if (request == GetWindowSize) {
        // Rows, then columns, then the size in pixels, given as 0.
        const uint16_t size[4] = {25, 80, 0, 0};
        memcpy(At<uint8_t>(argument), size, sizeof(size));
        return 0;
    }
    return -EINVAL;
}

int32_t FileUnlink(const char* path) {
    RealRegs regs;
    const int32_t result = PathCall(0x4100, path, regs);
    if (result < 0) {
        // Asked only after a failure, and `result` keeps the first error in case the path is no
        // directory.
        const int32_t attributes = Attributes(path);
        if (attributes >= 0 && (attributes & AttributeDirectory)) {
            return -EISDIR;  // as Linux says, so that remove() goes on to rmdir
        }
    }
    return result;
}

int32_t FileRename(const char* from, const char* to) {
    uint16_t fromOffset, toOffset;
    // The old name goes to slot 0 and the new one to slot 1, since DOS needs both at the same
    // time.
    if (!PlacePath(from, 0, fromOffset) || !PlacePath(to, 1, toOffset)) {
        return -ENOENT;
    }
    RealRegs regs = DosRegs(0x5600);
    regs.Edx = fromOffset;
    regs.Edi = toOffset;
    if (Dos(regs)) {
        return 0;
    }
    // Linux replaces an existing target; DOS refuses, so the target goes first.
    if ((regs.Eax & 0xffff) == 5 && Attributes(to) >= 0 &&
        (Attributes(to) & AttributeDirectory) == 0) {
        FileUnlink(to);
        // Both paths are placed again because Attributes and FileUnlink have written their own
        // path into slot 0.
        PlacePath(from, 0, fromOffset);
        PlacePath(to, 1, toOffset);
        regs = DosRegs(0x5600);
        regs.Edx = fromOffset;
        regs.Edi = toOffset;
        if (Dos(regs)) {
            return 0;
        }
    }
    return DosError(regs);
}

int32_t DirectoryMake(const char* path) {
    RealRegs regs;
    const int32_t result = PathCall(0x3900, path, regs);
    // DOS answers "access denied" for a name that is already there; callers on Linux expect
    // -EEXIST.
    return result == -EACCES && Attributes(path) >= 0 ? -EEXIST : result;
}

int32_t DirectoryRemove(const char* path) {
    RealRegs regs;
    const int32_t result = PathCall(0x3a00, path, regs);
    // DOS uses the same "access denied" for a directory that still has entries.
    return result == -EACCES ? -ENOTEMPTY : result;
}

int32_t DirectoryChange(const char* path) {
    // Function 3Bh changes the directory of a drive but not the current drive, so 0Eh selects the
    // drive first. It counts from 0 for A: "C" and "c" both give 2.
    if (path[0] != 0 && path[1] == ':') {
        RealRegs regs = DosRegs(0x0e00);
        regs.Edx = uint32_t((path[0] | 0x20) - 'a');
        Dos(regs);
        // "D:" alone changes the drive and keeps the directory current there.
        if (path[2] == 0) {
            return 0;
        }
    }
    RealRegs regs;
    return PathCall(0x3b00, path, regs);
}

// Function 47h gives the path without drive and leading backslash, so both are put before it, the
// drive from function 19h.
int32_t DirectoryCurrent(char* buffer, uint32_t size) {
    RealRegs regs = DosRegs(0x1900);
    Dos(regs);
    const char drive = char('A' + (regs.Eax & 0xff));
    uint8_t* place = Transfer();
    regs = DosRegs(0x4700);
    regs.Edx = 0;
    regs.Esi = TransferOffset(place);
    if (!Dos(regs)) {
        return DosError(regs);
    }
    const uint32_t length = strlen(reinterpret_cast<char*>(place));
    // Four more bytes are needed for "C:\" and the zero. The result counts the zero as Linux's
    // getcwd call does: "C:\TMP" gives 7.
    if (length + 4 > size) {
        return -ERANGE;
    }
    buffer[0] = drive;
    buffer[1] = ':';
    buffer[2] = '\\';
    memcpy(buffer + 3, place, length + 1);
    return int32_t(length + 4);
}

// Fills the buffer with Linux dirent64 records and returns the bytes used. Once the search is
// finished it returns 0, which ends the caller's loop.
int32_t DirectoryEntries(int32_t fd, uint8_t* buffer, uint32_t size) {
    DirectorySearch* search = SearchOf(fd);
    if (search == nullptr) {
        return -ENOTDIR;
    }
    uint32_t used = 0;
    while (!search->Finished) {
        FoundEntry found;
        // An entry that does not fit is found again next time: the search state goes back.
        uint8_t saved[128];
        memcpy(saved, search->Dta, 128);
        if (!FindEntry(search->Started ? nullptr : search->Pattern, search->Dta, found)) {
            search->Finished = true;
            break;
        }
        const uint32_t nameLength = strlen(found.Name);
        // 19 bytes of header, the name and its zero, rounded up to 8: "A.TXT" needs 25 and takes
        // 32.
        const uint32_t length = (19 + nameLength + 1 + 7) & ~7u;
        if (used + length > size) {
            // Started is still unset if this was the first entry, so the next call runs FindFirst
            // again.
            memcpy(search->Dta, saved, 128);
            // Returning 0 here would look like the end of the directory.
            if (used == 0) {
                return -EINVAL;
            }
            break;
        }
        search->Started = true;
        uint8_t* entry = buffer + used;
        memset(entry, 0, length);
        // A made-up inode number; the + 1 keeps it from being 0, which readers may take for a
        // deleted entry.
        Put64(entry, used + 1);
        Put64(entry + 8, used + length);
        Put16(entry + 16, uint16_t(length));
        // The entry types of Linux: 4 for a directory, 8 for a regular file.
        entry[18] = (found.Attributes & AttributeDirectory) ? 4 : 8;
        memcpy(entry + 19, found.Name, nameLength + 1);
        used += length;
    }
    return int32_t(used);
}

// Tells whether the path exists; a read-only file gives 0 as well.
int32_t FileAccess(const char* path) {
    if (IsRoot(path)) {
        return 0;
    }
    const int32_t attributes = Attributes(path);
    return attributes < 0 ? attributes : 0;
}

int32_t FileDuplicate(int32_t fd, int32_t to) {
    // A negative `to` asks for any free handle (45h); otherwise 46h makes `to` a copy of `fd`,
    // closing what was open there.
    RealRegs regs = DosRegs(to < 0 ? 0x4500 : 0x4600);
    regs.Ebx = uint32_t(fd);
    regs.Ecx = uint32_t(to);
    if (!Dos(regs)) {
        return DosError(regs);
    }
    return to < 0 ? int32_t(regs.Eax & 0xffff) : to;
}

}  // namespace dosx
