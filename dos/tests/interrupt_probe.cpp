// IRQPROBE.EXE: tries, under DOS only, what the extender does with interrupts. It spins in
// protected mode until the timer chip (PIT channel 0, read through its ports) has run for about
// a second and checks that the BIOS clock (0040:006C) went on meanwhile: the timer's interrupts
// reach their real-mode handler while the program computes. Then it checks that the handlers
// of Ctrl-C (int 23h) and of critical errors (int 24h) are the extender's, which ignore and fail,
// and that Ctrl-C and Ctrl-Break through DOS's own checks do not end the program. It prints one
// line per check and ends with 0 when all hold.
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "framework/host/dos_services.h"

namespace {

// The BIOS clock's ticks since midnight, read where the BIOS keeps them (the flat memory starts
// at 0, so its real-mode data lie at their linear addresses).
std::uint32_t BiosTicks() {
    std::uint32_t ticks;
    asm volatile("movl 0x46c, %0" : "=r"(ticks));
    return ticks;
}

std::uint8_t In(std::uint16_t port) {
    std::uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void Out(std::uint16_t port, std::uint8_t value) {
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

std::uint16_t PitCount() {
    Out(0x43, 0x00);  // latch channel 0
    const std::uint8_t low = In(0x40);
    return static_cast<std::uint16_t>(low | In(0x40) << 8);
}

int Failures = 0;

void Check(bool holds, const char* what) {
    std::printf("%s %s\n", holds ? "ok" : "FAILED", what);
    if (!holds)
        ++Failures;
}

// The counter runs down and starts again once or twice per tick (modes 2 and 3): 40 starts are
// 20 to 40 ticks of the BIOS clock, of which at least a few must have been counted.
void TimerRunsOn() {
    constexpr int Starts = 40;
    constexpr long MaxReads = 200000000;
    const std::uint32_t before = BiosTicks();
    std::uint16_t last = PitCount();
    int starts = 0;
    long reads = 0;
    while (starts < Starts && reads++ < MaxReads) {
        const std::uint16_t now = PitCount();
        if (now > last)
            ++starts;
        last = now;
    }
    const std::uint32_t ticks = BiosTicks() - before;
    std::printf("timer %d starts, %lu ticks\n", starts, static_cast<unsigned long>(ticks));
    Check(starts == Starts, "the timer chip runs");
    Check(ticks >= Starts / 4, "the BIOS clock went on while the program computed");
}

// The handler's first bytes, through its real-mode vector.
const std::uint8_t* Handler(std::uint8_t vector) {
    TDosRegs regs;
    regs.Eax = 0x3500u | vector;
    DosInterrupt(0x21, regs);
    const std::uint32_t linear = (regs.Es & 0xffffu) * 16u + (regs.Ebx & 0xffffu);
    return reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(linear));
}

void BreakHandlers() {
    const std::uint8_t* ctrlC = Handler(0x23);
    Check(ctrlC[0] == 0xcf, "int 23h is the extender's: IRET, Ctrl-C ignored");
    const std::uint8_t* critical = Handler(0x24);
    Check(critical[0] == 0xb0 && critical[1] == 3 && critical[2] == 0xcf,
          "int 24h is the extender's: AL=3, the call fails");
    TDosRegs error;
    error.Eax = 0x1a00;  // a read on drive A:
    error.Edi = 2;       // drive not ready
    DosInterrupt(0x24, error);
    Check((error.Eax & 0xff) == 3, "a critical error answers fail");
    TDosRegs ignored;
    DosInterrupt(0x23, ignored);
    Check(true, "int 23h returns");
}

// Ctrl-C in the keyboard buffer, read by DOS (which checks for it), and a Ctrl-Break through
// the BIOS's int 1Bh with a DOS call after it: the program goes on and reads the key behind.
void BreakThroughDos() {
    for (std::uint16_t key : {std::uint16_t(0x2e03), std::uint16_t(0x2d78)}) {
        TDosRegs stuff;
        stuff.Eax = 0x0500;
        stuff.Ecx = key;
        DosInterrupt(0x16, stuff);
    }
    TDosRegs read;
    read.Eax = 0x0800;
    DosInterrupt(0x21, read);
    // A DOS that does not check hands the Ctrl-C over as a character.
    std::printf("ctrl-c %s\n", (read.Eax & 0xff) == 3 ? "read as a character" : "taken by DOS");
    if ((read.Eax & 0xff) == 3) {
        read = {};
        read.Eax = 0x0800;
        DosInterrupt(0x21, read);
    }
    Check((read.Eax & 0xff) == 'x', "Ctrl-C read through DOS does not end the program");
    TDosRegs breakKey;
    DosInterrupt(0x1b, breakKey);
    TDosRegs version;
    version.Eax = 0x3000;
    DosInterrupt(0x21, version);
    Check((version.Eax & 0xff) >= 2, "Ctrl-Break and the DOS call after it do not end the program");
}

}  // namespace

int main() {
    TimerRunsOn();
    BreakHandlers();
    BreakThroughDos();
    std::fflush(stdout);
    return Failures == 0 ? 0 : 1;
}
