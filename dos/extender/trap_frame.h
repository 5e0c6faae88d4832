// The registers of the interrupted program as kernel_entry.asm saves them: what a system call
// reads its arguments from and returns its result in, and what an emulated instruction changes.
#pragma once

#include <stdint.h>

namespace dosx {

struct TrapFrame {
    uint32_t Gs, Fs, Es, Ds;
    uint32_t Edi, Esi, Ebp, SavedEsp, Ebx, Edx, Ecx, Eax;
    uint32_t Vector, Error;
    uint32_t Eip, Cs, Eflags;

    // The program's stack pointer before the trap (no change of privilege: nothing more pushed).
    uint32_t ProgramEsp() const {
        return uint32_t(reinterpret_cast<uintptr_t>(this)) + sizeof(*this);
    }
    // The general register with the processor's number (eax 0, ecx 1, ... edi 7).
    uint32_t& Register(int number) { return (&Edi)[7 - number]; }
};

}  // namespace dosx
