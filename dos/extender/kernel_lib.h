// The few library functions the kernel uses (it runs below the C library, so it links none).
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {
void* memcpy(void* to, const void* from, size_t size);
void* memmove(void* to, const void* from, size_t size);
void* memset(void* to, int value, size_t size);
size_t strlen(const char* text);
}

namespace dosx {

template <typename T>
T* At(uint32_t linear) {
    return reinterpret_cast<T*>(uintptr_t(linear));
}

// Writes a decimal or hexadecimal number into text (room for 12 bytes), ended with a zero.
void FormatNumber(char* text, uint32_t value, int base);

}  // namespace dosx
