// The character encoding of a text: code page 437 bytes, or UTF-8.
#pragma once

#include <cstdint>

enum class TTextEncoding : std::uint8_t { Cp437, Utf8 };
