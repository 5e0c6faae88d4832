// The ELF program headers of a static, non-relocatable 32-bit program, read from the .EXE
// through DOS, each loadable segment copied to its address; then the start-up stack.
#include "program_loader.h"

#include "kernel_lib.h"
#include "real_mode.h"

// Turns the ELF program inside the .EXE into a running one. LoadAndStartProgram finds the file's
// path behind the DOS environment, and LoadImage reads the headers and segments through ExeFile
// and sets Memory from the highest segment end. Only then are the strings, the random bytes and
// the table of pointers laid out downwards from the top of memory, and StartProgram jumps to the
// entry without coming back. Each failure in loading ends in Fail, which does not return, so
// callers carry on without checking results.
extern "C" [[noreturn]] void StartProgram(uint32_t stack, uint32_t entry);

namespace dosx {

ProgramMemory Memory;

namespace {

// The top megabyte of the program's memory is kept for the stack: segments may not reach into it,
// and the break's limit is set at its lower end.
constexpr uint32_t StackReserve = 1024 * 1024;
constexpr int MaxArguments = 64;

struct ElfHeader {
    uint8_t Ident[16];
    uint16_t Type, Machine;
    uint32_t Version, Entry, ProgramHeaders, SectionHeaders, Flags;
    uint16_t HeaderSize, ProgramHeaderSize, ProgramHeaderCount;
    uint16_t SectionHeaderSize, SectionHeaderCount, SectionNames;
};

struct ProgramHeader {
    uint32_t Type, Offset, Address, PhysicalAddress, FileSize, MemorySize, Flags, Align;
};

constexpr uint32_t LoadSegment = 1;

[[noreturn]] void Fail(const char* text) {
    Report("KE: ");
    Report(text);
    Report("\r\n");
    ExitToDos(255);
}

// The full name of the running .EXE, after the environment's strings.
const char* ProgramPath() {
    const char* environment = At<const char>(uint32_t(Boot->EnvironmentSegment) * 16);
    while (*environment != 0) {
        environment += strlen(environment) + 1;
    }
    // An empty string ends the environment; its zero byte and a 16-bit count, three bytes
    // together, precede the path.
    return environment + 3;
}

class ExeFile {
  public:
    explicit ExeFile(const char* path) {
        const uint32_t length = strlen(path);
        // DOS reads the name in real mode, so it has to lie in the transfer buffer, including its
        // ending zero.
        memcpy(Transfer(), path, length + 1);
        RealRegs regs = DosRegs(0x3d00);
        regs.Edx = TransferOffset(Transfer());
        if (!Dos(regs)) {
            Fail("Die Programmdatei laesst sich nicht oeffnen.");
        }
        Handle = uint16_t(regs.Eax);
    }
    ~ExeFile() {
        RealRegs regs = DosRegs(0x3e00);
        regs.Ebx = Handle;
        Dos(regs);
    }

    void Read(uint32_t offset, void* to, uint32_t size) {
        RealRegs seek = DosRegs(0x4200);
        seek.Ebx = Handle;
        // Offsets count from the start of the ELF image, not of the .EXE. DOS takes the position
        // in two halves: 0x12345 goes out as CX 1 and DX 0x2345.
        seek.Ecx = (Boot->ImageOffset + offset) >> 16;
        seek.Edx = (Boot->ImageOffset + offset) & 0xffff;
        if (!Dos(seek)) {
            Fail("Die Programmdatei ist zu kurz.");
        }
        auto* target = static_cast<uint8_t*>(to);
        while (size > 0) {
            const uint32_t chunk = size < Boot->TransferSize ? size : Boot->TransferSize;
            RealRegs regs = DosRegs(0x3f00);
            regs.Ebx = Handle;
            regs.Ecx = chunk;
            regs.Edx = TransferOffset(Transfer());
            // At the end of the file DOS reports success with a smaller count, so the count is
            // compared as well as the carry flag.
            if (!Dos(regs) || regs.Eax != chunk) {
                Fail("Die Programmdatei ist zu kurz.");
            }
            memcpy(target, Transfer(), chunk);
            target += chunk;
            size -= chunk;
        }
    }

  private:
    uint16_t Handle = 0;
};

struct LoadedImage {
    uint32_t Entry = 0;
    uint32_t ProgramHeaders = 0;
    uint32_t ProgramHeaderCount = 0;
};

LoadedImage LoadImage(const char* path) {
    ExeFile file(path);
    ElfHeader header;
    file.Read(0, &header, sizeof(header));
    // Accepted are 32-bit (class 1) files for the 386 (machine 3) linked to fixed addresses (type
    // 2). The entry size must match ProgramHeader because the table is read in one piece, and 16
    // entries are all that headers holds.
    if (header.Ident[0] != 0x7f || header.Ident[1] != 'E' || header.Ident[4] != 1 ||
        header.Machine != 3 || header.Type != 2 ||
        header.ProgramHeaderSize != sizeof(ProgramHeader) || header.ProgramHeaderCount > 16) {
        Fail("Die Programmdatei enthaelt kein 32-Bit-Programm.");
    }
    ProgramHeader headers[16];
    file.Read(header.ProgramHeaders, headers, header.ProgramHeaderCount * sizeof(ProgramHeader));
    LoadedImage image;
    image.Entry = header.Entry;
    image.ProgramHeaderCount = header.ProgramHeaderCount;
    const uint32_t memoryEnd = Boot->MemoryBase + Boot->MemorySize;
    uint32_t end = 0;
    for (int i = 0; i < header.ProgramHeaderCount; ++i) {
        const ProgramHeader& segment = headers[i];
        if (segment.Type != LoadSegment) {
            continue;
        }
        // Segments go to the addresses they were linked for and cannot be moved elsewhere, so one
        // that does not fit ends the start.
        if (segment.Address < Boot->MemoryBase ||
            segment.Address + segment.MemorySize > memoryEnd - StackReserve) {
            Fail("Zu wenig Erweiterungsspeicher fuer das Programm.");
        }
        file.Read(segment.Offset, At<uint8_t>(segment.Address), segment.FileSize);
        // The rest of the segment has no bytes in the file; the program expects its uninitialized
        // data to be zero.
        memset(At<uint8_t>(segment.Address + segment.FileSize), 0,
               segment.MemorySize - segment.FileSize);
        // The headers lie in the first loaded segment, which starts at the file's beginning.
        if (segment.Offset == 0) {
            image.ProgramHeaders = segment.Address + header.ProgramHeaders;
        }
        if (segment.Address + segment.MemorySize > end) {
            end = segment.Address + segment.MemorySize;
        }
    }
    // The break starts on the next 4096-byte page: an end of 0x123456 becomes 0x124000, while one
    // already on a boundary stays.
    Memory.BreakStart = Memory.Break = (end + 4095) & ~4095u;
    Memory.BreakLimit = memoryEnd - StackReserve;
    return image;
}

// Builds the start-up stack downwards from top and returns the stack pointer.
class StackBuilder {
  public:
    explicit StackBuilder(uint32_t top) : Top(top) {}

    uint32_t Push(const void* bytes, uint32_t size) {
        Top -= size;
        memcpy(At<uint8_t>(Top), bytes, size);
        return Top;
    }
    uint32_t PushString(const char* text) { return Push(text, strlen(text) + 1); }
    // For text without an ending zero, such as a word cut from the command tail; the zero is added
    // here.
    uint32_t PushString(const char* text, uint32_t length) {
        Top -= length + 1;
        memcpy(At<char>(Top), text, length);
        At<char>(Top)[length] = 0;
        return Top;
    }
    void Align() { Top &= ~15u; }
    uint32_t Top;
};

// Splits the DOS command tail at blanks; double quotes group blanks into one argument.
int SplitCommandTail(StackBuilder& stack, uint32_t* arguments, int room) {
    const uint8_t* psp = At<uint8_t>(uint32_t(Boot->PspSegment) * 16);
    const char* tail = reinterpret_cast<const char*>(psp + 0x81);
    // The PSP holds the tail's length at 0x80 and its text from 0x81, at most 127 bytes, so word
    // cannot overflow.
    const int length = psp[0x80] < 127 ? psp[0x80] : 127;
    char word[128];
    int count = 0;
    int i = 0;
    while (i < length && count < room) {
        while (i < length && (tail[i] == ' ' || tail[i] == '\t')) {
            ++i;
        }
        if (i >= length || tail[i] == '\r') {
            break;
        }
        int wordLength = 0;
        bool quoted = false;
        // Quotes are dropped and only switch the grouping, even inside a word: a"b c"d becomes ab
        // cd, and "" gives an empty argument. An unclosed quote runs to the end of the tail.
        while (i < length && tail[i] != '\r' && (quoted || (tail[i] != ' ' && tail[i] != '\t'))) {
            if (tail[i] == '"') {
                quoted = !quoted;
            } else {
                word[wordLength++] = tail[i];
            }
            ++i;
        }
        arguments[count++] = stack.PushString(word, uint32_t(wordLength));
    }
    return count;
}

}  // namespace

void LoadAndStartProgram() {
    const char* path = ProgramPath();
    const LoadedImage image = LoadImage(path);

    StackBuilder stack(Boot->MemoryBase + Boot->MemorySize);
    uint32_t arguments[MaxArguments + 1];
    arguments[0] = stack.PushString(path);
    // The path counts as one of the 64 arguments, so at most 63 words are taken from the tail and
    // further ones are dropped.
    const int argumentCount = 1 + SplitCommandTail(stack, arguments + 1, MaxArguments - 1);

    constexpr int MaxVariables = 256;
    uint32_t variables[MaxVariables];
    int variableCount = 0;
    const char* environment = At<const char>(uint32_t(Boot->EnvironmentSegment) * 16);
    while (*environment != 0 && variableCount < MaxVariables) {
        variables[variableCount++] = stack.PushString(environment);
        environment += strlen(environment) + 1;
    }

    RealRegs clock{};
    // With AH zero this BIOS call returns the clock's tick count in CX:DX, which is mixed into the
    // 16 random bytes.
    RealInterrupt(0x1a, clock);
    uint32_t random[4] = {clock.Ecx << 16 | (clock.Edx & 0xffff), Boot->StubSegment, 0x9e3779b9u,
                          0x7f4a7c15u};
    for (uint32_t& word : random) {
        word ^= (clock.Edx * 2654435761u);
    }
    const uint32_t randomBytes = stack.Push(random, sizeof(random));
    stack.Align();

    // Pairs of type and value, closed by the pair 0, 0. The 32 is the size of one ProgramHeader,
    // which LoadImage has checked against the file.
    const uint32_t auxiliary[] = {3,  image.ProgramHeaders,
                                  4,  32,
                                  5,  image.ProgramHeaderCount,
                                  6,  4096,
                                  9,  image.Entry,
                                  11, 0,
                                  12, 0,
                                  13, 0,
                                  14, 0,
                                  16, 0,
                                  17, 100,
                                  23, 0,
                                  25, randomBytes,
                                  0,  0};
    // The argument count, both pointer lists with their ending zeros, and the auxiliary vector: 2
    // arguments and 3 variables make 1 + 2 + 1 + 3 + 1 + 28 = 36 words.
    const uint32_t words =
        1 + uint32_t(argumentCount) + 1 + uint32_t(variableCount) + 1 + sizeof(auxiliary) / 4;
    stack.Top -= words * 4;
    // The stack pointer must be a multiple of 16 at the entry. Rounding after the subtraction puts
    // the gap above the table, so the argument count lies exactly at the stack pointer.
    stack.Top &= ~15u;
    uint32_t* out = At<uint32_t>(stack.Top);
    *out++ = uint32_t(argumentCount);
    for (int i = 0; i < argumentCount; ++i) {
        *out++ = arguments[i];
    }
    *out++ = 0;
    for (int i = 0; i < variableCount; ++i) {
        *out++ = variables[i];
    }
    *out++ = 0;
    memcpy(out, auxiliary, sizeof(auxiliary));
    StartProgram(stack.Top, image.Entry);
}

}  // namespace dosx
