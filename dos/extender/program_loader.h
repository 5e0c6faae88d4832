// Loads the 32-bit program appended to the .EXE into extended memory and starts it with the
// stack a Linux kernel would give it: arguments from the command tail, the DOS environment,
// and the auxiliary vector the static C library reads (program headers, page size, random bytes).
#pragma once

#include <stdint.h>

namespace dosx {

// The program's memory: its image, then the break growing up to the stack's reserve.
struct ProgramMemory {
    uint32_t BreakStart = 0;
    uint32_t Break = 0;
    uint32_t BreakLimit = 0;
};
extern ProgramMemory Memory;

// Loads the program; on failure reports why and ends.
void LoadAndStartProgram();

}  // namespace dosx
