// The Linux system calls a static 32-bit program makes, answered with DOS and BIOS services:
// SystemCall runs the one in the frame (number in EAX, arguments in EBX, ECX, EDX, ESI, EDI,
// EBP) and returns the result or the negative error number.
#pragma once

#include "trap_frame.h"

namespace dosx {

int32_t SystemCall(TrapFrame& frame);

// The private call that runs a real-mode interrupt for the program's own DOS and BIOS code:
// EBX the interrupt, ECX the address of a RealRegs, changed in place.
constexpr uint32_t RealInterruptCall = 0x7e00;
// The private call that gives the program the linear address of a scratch buffer below 1 MB
// (16-byte aligned, the upper half of the transfer buffer), for the DOS calls that take memory.
constexpr uint32_t ScratchCall = 0x7e01;

// Linux error numbers.
enum : int32_t {
    ENOENT = 2,
    EIO = 5,
    EBADF = 9,
    EAGAIN = 11,
    ENOMEM = 12,
    EACCES = 13,
    EFAULT = 14,
    EEXIST = 17,
    EXDEV = 18,
    ENOTDIR = 20,
    EISDIR = 21,
    EINVAL = 22,
    EMFILE = 24,
    ENOTTY = 25,
    ENOSPC = 28,
    ESPIPE = 29,
    ERANGE = 34,
    ENOSYS = 38,
    ENOTEMPTY = 39
};

}  // namespace dosx
