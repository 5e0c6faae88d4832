// The start and the end of the unit kommando: the initialisation the program entry runs once
// before building the application, and the way out of the program with an exit code.
#pragma once

#include <cstdint>

// Records ProgramPath and starts a fresh output line when the cursor is not in column 1.
void InitKommando();

// Runs the host's exit clean-ups (so the terminal is restored), flushes and closes standard
// output and ends the program with the code.
[[noreturn]] void HaltProgram(std::uint8_t code);
