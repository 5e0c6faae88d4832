// TSyntaxClass: what a character of a text is to its language (comment, string, keyword, ...).
// The engine gives classes, never colours; the program maps them to its palette.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class TSyntaxClass : std::uint8_t {
    Normal,
    Comment,
    String,
    Character,
    Number,
    Keyword,
    Type,
    Preprocessor,
    Label,
    Variable,
    Heading,
    Added,
    Removed,
    Emphasis,
};
inline constexpr int SyntaxClassCount = static_cast<int>(TSyntaxClass::Emphasis) + 1;

// The class a definition file names with `name`; nothing for an unknown name.
std::optional<TSyntaxClass> SyntaxClassNamed(std::string_view name);
std::string_view SyntaxClassName(TSyntaxClass syntaxClass);
