// The extender's private system calls: 0x7e00 runs a real-mode interrupt, 0x7e01 tells where
// the scratch buffer lies.
#include "framework/host/dos_services.h"

namespace {

std::uint32_t ExtenderCall(std::uint32_t number, std::uint32_t first, std::uint32_t second) {
    std::uint32_t result;
    asm volatile("int $0x80" : "=a"(result) : "a"(number), "b"(first), "c"(second) : "memory");
    return result;
}

}  // namespace

void DosInterrupt(std::uint8_t number, TDosRegs& regs) {
    ExtenderCall(0x7e00, number,
                 static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&regs)));
}

unsigned char* DosScratch() {
    static const std::uint32_t address = ExtenderCall(0x7e01, 0, 0);
    return reinterpret_cast<unsigned char*>(static_cast<std::uintptr_t>(address));
}

std::uint16_t DosScratchSegment() {
    return static_cast<std::uint16_t>(
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(DosScratch())) >> 4);
}
