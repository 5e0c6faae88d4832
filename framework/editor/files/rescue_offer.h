// Rescues found again: the files the emergency save or a crash wrote for a text (the names of
// rescue_names.h, beside it, else in the home directory) and those of untitled texts, so that
// opening a file can offer its newer rescue and the start can name the untitled ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The newest rescue of the file (a full name) that is newer than the file, or any when the file
// is gone; "" when there is none.
std::string NewerRescue(std::string_view fileName);

// The rescues of untitled texts (those of <prefix>N; the prefix from
// EditorTexts) in the current and the home directory, in the order found.
std::vector<std::string> UntitledRescues();
