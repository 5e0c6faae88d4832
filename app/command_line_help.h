// ke --help and ke --version: answered on standard output before anything else of KE starts,
// so the terminal is left untouched. The texts stand in the tables of command_line_help.cpp,
// those that differ by build in build_rules/texts/command_line_texts.cpp.
#pragma once

#include <string>

class THost;

// When an argument is exactly "--help" or "--version" (the first of them counts), writes the
// usage or the version and returns true.
bool AnswerInformationRequest(THost& host);

// The usage: each line without its line end, in code page 437.
std::string UsageText();
// The version, the source revision and the build; code page 437.
std::string VersionText();
