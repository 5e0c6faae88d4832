// The kernel's own memcpy, memset and friends, and its number formatting for messages.
#include "kernel_lib.h"

extern "C" {

// Copies and fills memory with the processor's string instructions and turns numbers into text,
// with no library beneath. memcpy moves whole 32-bit words and then the 0 to 3 bytes left over, so
// 11 bytes are two words and three bytes; memmove hands it the cases where an ascending copy
// cannot overwrite source bytes still to be read.
void* memcpy(void* to, const void* from, size_t size) {
    auto* d = static_cast<unsigned char*>(to);
    const auto* s = static_cast<const unsigned char*>(from);
    size_t words = size / 4;
    asm volatile("rep movsl" : "+D"(d), "+S"(s), "+c"(words) : : "memory");
    size &= 3;
    asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(size) : : "memory");
    return to;
}

void* memmove(void* to, const void* from, size_t size) {
    auto* d = static_cast<unsigned char*>(to);
    const auto* s = static_cast<const unsigned char*>(from);
    if (d <= s || d >= s + size) {
        return memcpy(to, from, size);
    }
    // The target starts inside the source, so the copy runs from the last byte down.
    while (size-- > 0) {
        d[size] = s[size];
    }
    return to;
}

void* memset(void* to, int value, size_t size) {
    auto* d = static_cast<unsigned char*>(to);
    asm volatile("rep stosb" : "+D"(d), "+c"(size) : "a"(value) : "memory");
    return to;
}

size_t strlen(const char* text) {
    size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}
}

namespace dosx {

void FormatNumber(char* text, uint32_t value, int base) {
    char digits[12];
    int count = 0;
    // Digits come out lowest first and are reversed below; testing at the end gives "0" for zero.
    do {
        const int digit = int(value % unsigned(base));
        digits[count++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= unsigned(base);
    } while (value != 0);
    while (count > 0) {
        *text++ = digits[--count];
    }
    *text = 0;
}

}  // namespace dosx
