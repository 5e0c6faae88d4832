// Reading a language's definition file: a line per setting, state or rule (see
// syntax/README.md for the format). A fault gives the line and what is wrong with it, and no
// language; nothing in a definition can make the engine hang.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/editor/syntax/syntax_language.h"

struct TSyntaxDefinitionError {
    std::size_t Line = 0;  // from 1
    std::string Reason;    // German, without umlauts so every build shows it as it stands
};

// The language fileName (for messages) defines, or nothing with the error.
std::optional<TSyntaxLanguage> ParseSyntaxDefinition(std::string_view text,
                                                     std::string_view fileName,
                                                     TSyntaxDefinitionError& error);
// Only what choosing the language needs (its name, file and first-line patterns), read from
// those lines alone: a fraction of the work. Faults elsewhere show when it is parsed whole.
std::optional<TSyntaxLanguage> ParseSyntaxHeader(std::string_view text, std::string_view fileName,
                                                 TSyntaxDefinitionError& error);
