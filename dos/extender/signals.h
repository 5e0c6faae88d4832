// The signals a program catches: the handlers it names with rt_sigaction, and a fault or a
// signal it sends itself handed to its handler, on a stack of the kernel's (the program's own
// may be what failed). A caught signal is fatal here: the handler runs once (the action goes
// back to the default), and a handler that returns ends the program with 128 + the signal.
#pragma once

#include <stdint.h>

namespace dosx {

// rt_sigaction: `action` and `old` are the kernel's struct sigaction (handler, flags, restorer,
// mask), either may be null.
int32_t SignalAction(uint32_t signal, const uint32_t* action, uint32_t* old);

// The signal Linux sends for the processor's exception.
uint32_t SignalOfException(uint32_t vector);

// Runs the program's handler of the signal and does not come back; returns when the signal has
// none (its default then ends the program).
void DeliverSignal(uint32_t signal);

}  // namespace dosx
