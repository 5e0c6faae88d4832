// Real-mode calls through the stub's rc_enter, which saves every register and selector itself.
#include "real_mode.h"

#include "kernel_lib.h"

namespace dosx {

// Carries calls from the 32-bit kernel to real-mode interrupts and DOS. CallStub copies the
// registers into the block at Boot->Regs, makes a far call to the stub and copies the results
// back, so Boot must be set before anything here is used. Data for DOS passes through the one
// transfer buffer, which Report overwrites too.
BootInfo* Boot;

namespace {

void CallStub(RealRegs& regs) {
    RealRegs* shared = At<RealRegs>(Boot->Regs);
    *shared = regs;
    asm volatile("lcall *%0" : : "m"(Boot->CallOffset) : "memory", "cc");
    regs = *shared;
}

}  // namespace

void RealInterrupt(uint8_t interrupt, RealRegs& regs) {
    regs.Op = OpInterrupt;
    regs.Interrupt = interrupt;
    CallStub(regs);
}

bool Dos(RealRegs& regs) {
    RealInterrupt(0x21, regs);
    // DOS signals failure in the carry flag, bit 0.
    return (regs.Flags & 1) == 0;
}

RealRegs DosRegs(uint16_t ax) {
    RealRegs regs{};
    regs.Eax = ax;
    regs.Ds = regs.Es = Boot->TransferSegment;
    return regs;
}

uint8_t* Transfer() {
    return At<uint8_t>(Boot->Transfer);
}

uint16_t TransferOffset(const void* place) {
    // Offset from the segment DosRegs puts in DS and ES: with segment 0x2000, linear 0x20010 gives
    // 0x10.
    return uint16_t(uint32_t(reinterpret_cast<uintptr_t>(place)) -
                    uint32_t(Boot->TransferSegment) * 16);
}

void Report(const char* text) {
    uint32_t length = strlen(text);
    if (length > Boot->TransferSize) {
        length = Boot->TransferSize;
    }
    memcpy(Transfer(), text, length);
    RealRegs regs = DosRegs(0x4000);
    regs.Ebx = 2;
    regs.Ecx = length;
    regs.Edx = TransferOffset(Transfer());
    Dos(regs);
}

void ExitToDos(int status) {
    RealRegs regs{};
    regs.Eax = uint8_t(status);
    regs.Op = OpExit;
    CallStub(regs);
    for (;;) {
    }
}

}  // namespace dosx
