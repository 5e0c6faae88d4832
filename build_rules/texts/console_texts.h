// How the program's own texts, code page 437 in every build, reach the console and standard
// output outside the screen.
#pragma once

#include <string>
#include <string_view>

// As the system's PrintStr writes to the console: UTF-8 on a Linux terminal, code page 437 on
// DOS and Windows.
std::string ConsoleText(std::string_view cp437Text);
// As this build writes to standard output: UTF-8 on Linux, the umlauts spelled out on Windows,
// unchanged on DOS.
std::string StandardOutputText(std::string_view cp437Text);
