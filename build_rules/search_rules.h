// How each build looks for a file: the attributes a plain file may have, whether an entry of a
// search list ends like a directory already, and the places searched after the program's own
// directory and PATH (the current directory on Linux, the usual system directories on DOS and
// Windows).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

std::uint8_t FileSearchAttributes();
bool EndsListEntry(char ch);
// `variable` gives the value of an environment variable.
std::string FallbackSearchList(const std::function<std::string(std::string_view)>& variable);
