// The kernel's start and its trap handler: the IDT for the processor's exceptions, int 0x80 and
// the hardware interrupts, the FPU, then the program. A hardware interrupt that comes while the
// program runs goes to its real-mode handler (the BIOS clock, the keyboard, the mouse), as if
// the program ran in real mode. An exception the kernel cannot resolve ends the program with a
// message that names it and where it happened, unless the program catches its signal.
#include "boot_info.h"
#include "instruction_emulation.h"
#include "kernel_lib.h"
#include "program_loader.h"
#include "real_mode.h"
#include "signals.h"
#include "system_calls.h"
#include "trap_frame.h"

extern "C" const uint32_t TrapStubs[21];
extern "C" const uint32_t IrqStubs[16];

namespace dosx {
namespace {

constexpr int SystemCallVector = 0x80;
constexpr uint32_t InvalidOpcode = 6;
// The vectors the BIOS gives the master and the slave PIC; kernel_entry.asm adds IrqMark to the
// vector of an interrupt.
constexpr int MasterVectors = 0x08, SlaveVectors = 0x70;
constexpr uint32_t IrqMark = 0x100;
// What the master PIC raises for a request that went away: its vector with no in-service bit.
constexpr uint32_t SpuriousMaster = MasterVectors + 7;

struct Gate {
    uint16_t OffsetLow, Selector;
    uint8_t Zero, Type;
    uint16_t OffsetHigh;
};
Gate Idt[256];

void SetGate(int vector, uint32_t handler) {
    Idt[vector] = Gate{uint16_t(handler), FlatCodeSelector, 0, 0x8e, uint16_t(handler >> 16)};
}

void LoadIdt() {
    struct [[gnu::packed]] {
        uint16_t Limit;
        uint32_t Base;
    } idtr{sizeof(Idt) - 1, uint32_t(reinterpret_cast<uintptr_t>(Idt))};
    asm volatile("lidt %0" : : "m"(idtr));
}

// The program's handler of the fault's signal first (it keeps the texts); without one the
// message.
[[noreturn]] void Crash(const TrapFrame& frame) {
    DeliverSignal(SignalOfException(frame.Vector));
    char number[12];
    Report("KE: Ausnahme ");
    FormatNumber(number, frame.Vector, 10);
    Report(number);
    Report(" an Adresse 0x");
    FormatNumber(number, frame.Eip, 16);
    Report(number);
    Report(", Fehlercode 0x");
    FormatNumber(number, frame.Error, 16);
    Report(number);
    Report("\r\n");
    ExitToDos(255);
}

}  // namespace

extern "C" void OnTrap(TrapFrame* frame) {
    if (frame->Vector == SystemCallVector) {
        frame->Eax = uint32_t(SystemCall(*frame));
        return;
    }
    if (frame->Vector >= IrqMark) {
        RealRegs regs{};
        RealInterrupt(uint8_t(frame->Vector - IrqMark), regs);
        return;
    }
    if (frame->Vector == InvalidOpcode && EmulateInstruction(*frame)) {
        return;
    }
    // The processor never raises 15 itself.
    if (frame->Vector == SpuriousMaster) {
        return;
    }
    Crash(*frame);
}

extern "C" [[noreturn]] void KernelMain(BootInfo* boot) {
    Boot = boot;
    for (int vector = 0; vector < 20; ++vector) {
        SetGate(vector, TrapStubs[vector]);
    }
    SetGate(SystemCallVector, TrapStubs[20]);
    for (int irq = 0; irq < 8; ++irq) {
        SetGate(MasterVectors + irq, IrqStubs[irq]);
        SetGate(SlaveVectors + irq, IrqStubs[8 + irq]);
    }
    LoadIdt();
    asm volatile("fninit");
    LoadAndStartProgram();
    ExitToDos(255);
}

}  // namespace dosx
