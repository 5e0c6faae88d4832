// TSyntaxLanguage: one language's definition as read from its file: which files it is for and
// the states of its state machine, each a list of rules tried in order at every character.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "framework/editor/syntax/syntax_class.h"

// Words looked up as they stand in the line, without a copy.
struct TWordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view word) const {
        return std::hash<std::string_view>{}(word);
    }
};
using TWordSet = std::unordered_set<std::string, TWordHash, std::equal_to<>>;

struct TSyntaxRule {
    enum class TLead : std::uint8_t {
        Literal,       // Text
        Set,           // one character of Text
        Words,         // a whole word out of Words
        Identifier,    // any whole word
        Number,        // a number starting at a word's start
        CapturedEnd,   // the text the region's start captured (a raw string's end)
        CapturedLine,  // a line that is the captured word, tabs before it allowed (here-documents)
        Dedent,        // at a line's start, a line indented no more than the captured indent
    };
    enum class TTail : std::uint8_t { None, Then, UpTo, Any, Line };
    enum class TAction : std::uint8_t { Stay, Push, Pop, Switch };
    enum class TCapture : std::uint8_t { None, Raw, HereDocument, Indent };

    TSyntaxClass Class = TSyntaxClass::Normal;
    TLead Lead = TLead::Literal;
    std::string Text;
    TWordSet Words;
    bool AtLineStart = false;     // only in column 0
    bool FirstOnLine = false;     // only blanks before it
    bool AfterBlank = false;      // at a line's start or after a blank
    bool WholeWord = false;       // no word character before or after
    bool TailIdentifier = false;  // followed by a word (at least one word character)
    TTail Tail = TTail::None;
    std::string TailText;
    TCapture Capture = TCapture::None;
    TAction Action = TAction::Stay;
    std::uint8_t Target = 0;
};

struct TSyntaxStateDef {
    std::string Name;
    TSyntaxClass Class = TSyntaxClass::Normal;
    bool EndsWithLine = false;  // the state ends with its line ...
    std::string Continuation;   // ... unless the line ends with this
    std::vector<TSyntaxRule> Rules;
    // Per first byte, the rules that can match there (bit i: Rules[i]).
    std::array<std::uint64_t, 256> Candidates{};
};

struct TSyntaxLanguage {
    static constexpr std::size_t MaxRulesPerState = 64;
    static constexpr std::size_t MaxStates = 250;

    std::string Name;
    std::vector<std::string> FilePatterns;
    std::vector<std::string> FirstLinePatterns;
    bool IgnoreCase = false;
    std::bitset<256> WordChars;
    std::vector<TSyntaxStateDef> States;  // the first one is where a text starts
    std::string SourceFile;

    bool IsWordChar(unsigned char c) const { return WordChars[c]; }
    // Fills every state's Candidates from its rules.
    void IndexRules();
};
