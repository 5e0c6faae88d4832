// What the real-mode stub (stub.asm) hands the kernel: where it lies, the memory it took, and the
// record of one real-mode call. The layouts match the stub's data byte for byte.
#pragma once

#include <stdint.h>

namespace dosx {

constexpr uint16_t FlatCodeSelector = 0x08;
constexpr uint16_t FlatDataSelector = 0x10;
constexpr int FirstThreadEntry = 7;  // GDT entries 7..9 hold the thread areas
constexpr int ThreadEntries = 3;

enum RealOp : uint8_t { OpInterrupt = 0, OpFarCall = 1, OpExit = 2 };

struct RealRegs {
    uint32_t Eax, Ebx, Ecx, Edx, Esi, Edi, Ebp;
    uint16_t Ds, Es;
    uint16_t Flags;
    uint8_t Op;
    uint8_t Interrupt;
    uint16_t FarOffset, FarSegment;
};
static_assert(sizeof(RealRegs) == 40);

struct BootInfo {
    uint32_t Magic;
    uint16_t StubSegment, PspSegment, EnvironmentSegment, TransferSegment;
    uint32_t Transfer;  // linear address of the buffer below 1 MB
    uint32_t TransferSize;
    uint32_t MemoryBase, MemorySize;  // the extended memory the stub took
    uint32_t Regs;                    // linear address of the stub's RealRegs
    uint32_t Gdt;
    uint32_t CallOffset;
    uint16_t CallSelector, Unused;
    uint32_t ImageOffset;  // where the appended program starts in the .EXE
};

}  // namespace dosx
