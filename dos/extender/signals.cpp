// The program's signal handlers and their delivery (kernel_entry.asm's RunSignalHandler).
#include "signals.h"

#include "kernel_lib.h"

extern "C" [[noreturn]] void RunSignalHandler(uint32_t handler, uint32_t signal, uint32_t stackTop);

namespace dosx {
namespace {

constexpr uint32_t Signals = 65;
constexpr uint32_t Default = 0, Ignore = 1;
constexpr uint32_t SigIll = 4, SigTrap = 5, SigBus = 7, SigFpe = 8, SigSegv = 11;

uint32_t Handlers[Signals];
uint32_t Flags[Signals];

alignas(16) uint8_t SignalStack[64 * 1024];

}  // namespace

int32_t SignalAction(uint32_t signal, const uint32_t* action, uint32_t* old) {
    constexpr int32_t InvalidArgument = -22;
    if (signal == 0 || signal >= Signals) {
        return InvalidArgument;
    }
    if (old != nullptr) {
        memset(old, 0, 20);
        old[0] = Handlers[signal];
        old[1] = Flags[signal];
    }
    if (action != nullptr) {
        Handlers[signal] = action[0];
        Flags[signal] = action[1];
    }
    return 0;
}

uint32_t SignalOfException(uint32_t vector) {
    switch (vector) {
        case 0:
        case 16:
        case 19:
            return SigFpe;
        case 1:
        case 3:
            return SigTrap;
        case 6:
            return SigIll;
        case 17:
            return SigBus;
        default:
            return SigSegv;
    }
}

void DeliverSignal(uint32_t signal) {
    if (signal == 0 || signal >= Signals) {
        return;
    }
    const uint32_t handler = Handlers[signal];
    if (handler == Default || handler == Ignore) {
        return;
    }
    Handlers[signal] = Default;
    RunSignalHandler(handler, signal,
                     uint32_t(reinterpret_cast<uintptr_t>(SignalStack)) + sizeof(SignalStack));
}

}  // namespace dosx
