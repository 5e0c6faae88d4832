// TPattern: a regular expression compiled into a program for a machine that runs all of its
// alternatives side by side (see pattern_search.h), so that matching takes time in proportion to
// the text times the program, whatever the pattern: no backtracking, no recursion while
// matching. Patterns are Unicode and match by character; a match never crosses a line end.
//
// Syntax: literals; . (any character); [abc] [^a-z] with \d \w \s and [:alpha:]-style classes
// inside; \d \D \w \W \s \S; anchors ^ $ \b \B \< \>; groups ( ) and (?: ); alternation |;
// repeats * + ? {n} {n,} {n,m}, each also lazy with a ? after it; escapes \t \xHH \x{H...} and a
// backslash before any other punctuation. Replacements take \0 (the whole match), \1 to \9 (the
// groups) and \\ (a backslash).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/editor/core/char_count.h"

enum class TPatternProblem : std::uint8_t {
    MissingParen,       // a ( without its )
    UnexpectedParen,    // a ) without its (
    MissingBracket,     // a [ without its ]
    NothingToRepeat,    // * + ? { at the start of a branch or after another repeat
    BadRepeat,          // {n,m} malformed, m < n or above the limit
    BadRange,           // [z-a]
    BadEscape,          // a backslash before a letter that means nothing, or at the end
    BadClassName,       // [[:nonsense:]]
    TooComplex,         // the program would exceed its size limit or nesting depth
    BadGroupReference,  // a replacement names a group the pattern lacks
};

struct TPatternError {
    TPatternProblem Problem;
    TCharCount Position;  // in characters of the pattern (or replacement), from 0
    friend bool operator==(const TPatternError&, const TPatternError&) = default;
};

struct TPatternOptions {
    bool IgnoreCase = false;
    bool WholeWords = false;  // the match must begin and end at a word boundary
};

// One step of the program. Char, Any and Class consume a character; the others move on at once.
struct TPatternInstruction {
    enum class TKind : std::uint8_t {
        Char,       // the character Value (folded when the pattern ignores case)
        Any,        // any character
        Class,      // a character of Classes[Value]
        Split,      // go on at Next and, with lower priority, at Alternative
        Jump,       // go on at Next
        Save,       // record the position in capture slot Value
        LineStart,  // ^
        LineEnd,    // $
        WordBoundary,
        NotWordBoundary,
        WordStart,  // \<
        WordEnd,    // \>
        Match,
    };
    TKind Kind;
    std::uint32_t Value = 0;
    std::uint32_t Next = 0;
    std::uint32_t Alternative = 0;
};

// A set of characters: ranges and named classes, possibly negated.
struct TPatternClass {
    struct TRange {
        char32_t First;
        char32_t Last;
    };
    std::vector<TRange> Ranges;
    bool Digits = false;
    bool NotDigits = false;
    bool Words = false;
    bool NotWords = false;
    bool Spaces = false;
    bool NotSpaces = false;
    bool Letters = false;
    bool Upper = false;
    bool Lower = false;
    bool Punctuation = false;
    bool Negated = false;

    bool Contains(char32_t ch, bool ignoreCase) const;
};

class TPattern {
  public:
    static constexpr std::size_t MaxInstructions = 100000;
    static constexpr std::size_t MaxDepth = 200;
    static constexpr std::uint32_t MaxRepeat = 1000;

    static std::variant<TPattern, TPatternError> Compile(std::u32string_view pattern,
                                                         TPatternOptions options = {});

    const std::vector<TPatternInstruction>& Program() const { return Instructions; }
    const std::vector<TPatternClass>& Classes() const { return CharClasses; }
    // Groups in the pattern, not counting the whole match.
    std::size_t GroupCount() const { return Groups; }
    bool IgnoresCase() const { return Options.IgnoreCase; }
    // Whether a match may begin with ch (an upper bound: false only when none can); lets a
    // search skip the places where no match can begin.
    bool MayStartWith(char32_t ch) const;

  private:
    friend class TPatternCompiler;
    TPattern() = default;

    std::vector<TPatternInstruction> Instructions;
    std::vector<TPatternClass> CharClasses;
    std::size_t Groups = 0;
    TPatternOptions Options;
    bool AnyFirst = true;                     // any character may begin a match
    std::vector<char32_t> FirstChars;         // else one of these (folded when ignoring case)
    std::vector<std::uint32_t> FirstClasses;  // or one of these classes
};

// A replacement: literal text and the groups to put between it.
struct TReplacementPiece {
    std::u32string Literal;
    int Group = -1;  // -1 for literal text, 0 for the whole match
};

std::variant<std::vector<TReplacementPiece>, TPatternError> ParseReplacement(
    std::u32string_view replacement, std::size_t groupCount);
