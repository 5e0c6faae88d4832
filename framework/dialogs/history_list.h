// The program's history lists: texts entered into input lines, kept by list number for the
// whole run and shared by every dialog that names the same number. Index 0 is the most recent
// text; adding a text that is already there moves it to the front. Empty texts are not kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/core/short_string.h"

// The most texts one list keeps; the oldest goes first.
inline constexpr std::size_t HistoryLimit = 50;

void HistoryAdd(std::uint8_t id, std::string_view text);
std::size_t HistoryCount(std::uint8_t id);
// The text at index (0 = most recent), or the empty string past the end.
ShortString HistoryStr(std::uint8_t id, std::size_t index);
// Empties every list (tests, and a program that starts over).
void ClearHistory();
