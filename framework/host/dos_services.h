// DOS and BIOS services for the DOS build's own code, through the extender (dos/extender): a
// real-mode interrupt with its registers, and a scratch buffer below 1 MB for the calls that
// take memory (DS:DX and friends). Only the DOS build's host and driver use it.
#pragma once

#include <cstdint>

// The registers of one real-mode interrupt, in and out, as the extender passes them.
struct TDosRegs {
    std::uint32_t Eax = 0, Ebx = 0, Ecx = 0, Edx = 0, Esi = 0, Edi = 0, Ebp = 0;
    std::uint16_t Ds = 0, Es = 0;
    std::uint16_t Flags = 0;
    std::uint8_t Op = 0, Interrupt = 0;
    std::uint16_t FarOffset = 0, FarSegment = 0;

    bool Carry() const { return (Flags & 1) != 0; }
};
static_assert(sizeof(TDosRegs) == 40);

// Runs interrupt number with regs, which then hold what it returned.
void DosInterrupt(std::uint8_t number, TDosRegs& regs);

// The scratch buffer below 1 MB (DosScratchSize bytes): its address in the flat memory and as a
// real-mode segment (offset 0). Valid until the next system call.
inline constexpr std::uint32_t DosScratchSize = 0x4000;
unsigned char* DosScratch();
std::uint16_t DosScratchSegment();
