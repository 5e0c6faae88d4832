// The instructions of the Pentium Pro and later that the C library Debian builds for i686 uses
// and DOSBox's processor lacks (CMOVcc, the long no-op, endbr32): run in the invalid-opcode
// handler, in place.
#pragma once

#include "trap_frame.h"

namespace dosx {

// True when the instruction at the frame's EIP was emulated and EIP moved past it.
bool EmulateInstruction(TrapFrame& frame);

// The base of the thread area %gs points to, for operands with a %gs prefix.
extern uint32_t ThreadAreaBase(uint32_t selector);

}  // namespace dosx
