// The short-string helpers of the unit kommando: trimming, upper-casing with the code page 437
// umlauts, German number formatting and banner lines. All results are ShortStrings, so every
// result is cut at 255 characters by construction.
#pragma once

#include <cstdint>

#include "framework/core/short_string.h"

// Removes leading blanks and characters 255; a leading tab stays.
ShortString LTrim(const ShortString& s);
// Removes trailing tabs, blanks and characters 255.
ShortString RTrim(const ShortString& s);

// "a" to "z" and the umlauts ä, ö, ü (132, 148, 129) to their capitals; everything else as is.
char UpChar(char ch);
ShortString UpStr(const ShortString& s);

// Below 1000 (negative numbers included) the decimal form right-aligned in three columns;
// otherwise the digits in groups of three joined by ".".
ShortString FormatNumber(std::int32_t n);

std::int32_t MinInt(std::int32_t a, std::int32_t b);

// The length a banner line is padded to, from the console width.
std::int32_t BannerWidth();
// "----=[ " Text " ]=----" padded with "-" to BannerWidth.
ShortString Banner(const ShortString& text);
