// Calls into real mode through the stub: DOS and BIOS interrupts and far calls, the buffer
// below 1 MB they exchange data through, and the way back to DOS at the end.
#pragma once

#include "boot_info.h"

namespace dosx {

extern BootInfo* Boot;

// Runs the interrupt with the registers in regs and returns them as it left them.
void RealInterrupt(uint8_t interrupt, RealRegs& regs);
// int 21h; false when DOS reports an error (carry set), its code then in Eax.
bool Dos(RealRegs& regs);
// A RealRegs with AX set and DS and ES on the transfer buffer.
RealRegs DosRegs(uint16_t ax);

uint8_t* Transfer();
// Offset and segment of a place in the transfer buffer.
inline uint16_t TransferSegment() {
    return Boot->TransferSegment;
}
uint16_t TransferOffset(const void* place);

// Writes the text to DOS's standard error.
void Report(const char* text);
[[noreturn]] void ExitToDos(int status);

}  // namespace dosx
