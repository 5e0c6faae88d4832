// The pattern parser (a tree, built by recursive descent bounded in depth) and the compiler that
// turns the tree into the matching program, with its size bounded as it is emitted.
#include "framework/editor/pattern/pattern.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "framework/core/unicode_properties.h"

namespace {

// Only ASCII 0 to 9 count, so \d, [:digit:] and the counts in braces leave out the digits of other
// scripts.
bool IsAsciiDigit(char32_t ch) {
    return ch >= '0' && ch <= '9';
}

// Line feed and carriage return are not in the list, so \s accepts neither; the no-break space,
// the ideographic space and U+2000 to U+200A are.
bool IsSpace(char32_t ch) {
    return ch == ' ' || ch == '\t' || ch == '\f' || ch == '\v' || ch == 0xA0 || ch == 0x3000 ||
           (ch >= 0x2000 && ch <= 0x200A);
}

// The four ranges are the ASCII marks between the digits and letters, so [:punct:] takes the
// underscore too but no mark beyond ASCII.
bool IsPunctuation(char32_t ch) {
    return (ch >= '!' && ch <= '/') || (ch >= ':' && ch <= '@') || (ch >= '[' && ch <= '`') ||
           (ch >= '{' && ch <= '~');
}

// A word character less the ASCII digits and the underscore; which characters beyond ASCII are
// letters is left to unicode::IsWordChar.
bool IsLetter(char32_t ch) {
    return unicode::IsWordChar(ch) && !IsAsciiDigit(ch) && ch != '_';
}

// A node of the parsed pattern. Which fields count depends on Kind: Min, Max and Greedy belong to
// Repeat, Capturing to Group. Group and Repeat have exactly one child, Alternate at least two, and
// Concat may have none, which matches the empty text.
struct TNode {
    // The kinds of tree node. Outside this struct a bare TKind means the kind of a program
    // instruction, so these have to be written TNode::TKind.
    enum class TKind : std::uint8_t {
        Empty,
        Char,
        Any,
        Class,
        Assert,
        Group,
        Concat,
        Alternate,
        Repeat
    };
    TKind Kind = TKind::Empty;
    std::uint32_t Value = 0;  // the character, class, assertion kind or group number
    bool Capturing = false;
    std::uint32_t Min = 0;
    std::uint32_t Max = 0;  // Unbounded for no upper limit
    bool Greedy = true;
    std::vector<std::unique_ptr<TNode>> Children;

    // Far above MaxRepeat and above the cap on parsed counts, so no written count can be mistaken
    // for it.
    static constexpr std::uint32_t Unbounded = 0xFFFFFFFF;
};

using TKind = TPatternInstruction::TKind;

}  // namespace

// The ranges and flags form a union, and Negated turns the whole result round at the end: [^\d_]
// first finds digits and underscores, then accepts everything else.
bool TPatternClass::Contains(char32_t ch, bool ignoreCase) const {
    auto inRanges = [this](char32_t c) {
        return std::any_of(Ranges.begin(), Ranges.end(),
                           [c](const TRange& r) { return c >= r.First && c <= r.Last; });
    };
    // A class of a pattern that ignores case holds the folds of its ranges too (see ClassNode).
    bool found = inRanges(ch) || (ignoreCase && inRanges(unicode::FoldCase(ch)));
    const bool word = unicode::IsWordChar(ch);
    // A letter is upper when folding changes it and lower when folding leaves it alone, so a
    // letter without case counts as lower. When case is ignored, both flags accept any letter.
    found = found || (Digits && IsAsciiDigit(ch)) || (NotDigits && !IsAsciiDigit(ch)) ||
            (Words && word) || (NotWords && !word) || (Spaces && IsSpace(ch)) ||
            (NotSpaces && !IsSpace(ch)) || (Letters && IsLetter(ch)) ||
            (Punctuation && IsPunctuation(ch)) ||
            (Upper && (ignoreCase ? IsLetter(ch) : IsLetter(ch) && unicode::FoldCase(ch) != ch)) ||
            (Lower && (ignoreCase ? IsLetter(ch) : IsLetter(ch) && unicode::FoldCase(ch) == ch));
    return found != Negated;
}

// Works in two passes over shared state: the Parse methods read Source through At and build the
// tree, then the Emit methods turn the tree into Result.Instructions. Classes go into Result while
// parsing, and the nodes keep only their index. An object serves for one Run, which moves Result
// out.
class TPatternCompiler {
  public:
    TPatternCompiler(std::u32string_view pattern, TPatternOptions options)
        : Source(pattern), Options(options) {}

    // Parses, emits, fills in the default successors, then collects the first characters, which
    // needs those successors to walk the program.
    std::variant<TPattern, TPatternError> Run() {
        std::unique_ptr<TNode> tree = ParseAlternation(0);
        // The top-level parse stops without an error only at the end or at a ) that no group is
        // waiting for, so anything left over is that parenthesis.
        if (!Error && At < Source.size())
            Fail(TPatternProblem::UnexpectedParen, At);
        // A failed parse leaves placeholder nodes in the tree, so it must not reach the emitter.
        if (Error)
            return *Error;
        Result.Options = Options;
        Result.Groups = GroupCount;
        // Slots 0 and 1 hold the start and end of the whole match; group n uses 2n and 2n+1.
        Emit({TKind::Save, 0});
        // The boundary checks stand outside the whole tree, so with a|b they apply to both
        // branches: the branches join again before the second check.
        if (Options.WholeWords)
            Emit({TKind::WordBoundary});
        EmitNode(*tree, 0);
        if (Options.WholeWords)
            Emit({TKind::WordBoundary});
        Emit({TKind::Save, 1});
        Emit({TKind::Match});
        // Emitting can fail too, when the program or the nesting grows past its limit.
        if (Error)
            return *Error;
        // Every instruction goes on at the next one unless it says otherwise.
        for (std::size_t i = 0; i < Result.Instructions.size(); ++i) {
            TPatternInstruction& inst = Result.Instructions[i];
            // Zero can stand for "not set" because the loop changes no Jump or Split, whose
            // targets are set while emitting, and no other instruction is given a successor there.
            // Match gets one as well, an index just past the program.
            if (inst.Kind != TKind::Jump && inst.Kind != TKind::Split && inst.Next == 0)
                inst.Next = static_cast<std::uint32_t>(i + 1);
        }
        FindFirstCharacters();
        return std::move(Result);
    }

  private:
    // A view, not a copy: the pattern's characters must outlive the compiler object.
    std::u32string_view Source;
    TPatternOptions Options;
    // The index of the next unread character. The parse methods share it, and each leaves it just
    // after what it has consumed.
    std::size_t At = 0;
    std::size_t GroupCount = 0;
    // Once set, it ends the parsing and emitting loops; what the methods return after that is only
    // a placeholder.
    std::optional<TPatternError> Error;
    TPattern Result;

    // Keeps the first problem only. Callers unwinding from a nested failure may report their own,
    // such as a missing parenthesis, and those must not hide the cause.
    void Fail(TPatternProblem problem, std::size_t position) {
        if (!Error)
            Error = TPatternError{problem, TCharCount(position)};
    }
    bool AtEnd() const { return At >= Source.size(); }
    // Gives 0 at the end, which equals no syntax character, so callers can compare without a
    // bounds check. A pattern may hold a real U+0000, so loops that must find the end ask AtEnd.
    char32_t Peek() const { return AtEnd() ? 0 : Source[At]; }

    static std::unique_ptr<TNode> Make(TNode::TKind kind, std::uint32_t value = 0) {
        auto node = std::make_unique<TNode>();
        node->Kind = kind;
        node->Value = value;
        return node;
    }

    // Reads branches until the end or a ) that it leaves for the caller. A single branch is
    // returned as it is, without an Alternate around it. The outermost call has depth 0 and each
    // group adds one, so 200 nested groups pass this check and the 201st fails.
    std::unique_ptr<TNode> ParseAlternation(std::size_t depth) {
        if (depth > TPattern::MaxDepth) {
            Fail(TPatternProblem::TooComplex, At);
            return Make(TNode::TKind::Empty);
        }
        std::unique_ptr<TNode> first = ParseConcatenation(depth);
        if (Peek() != '|' || Error)
            return first;
        auto alternate = Make(TNode::TKind::Alternate);
        alternate->Children.push_back(std::move(first));
        while (!Error && Peek() == '|') {
            ++At;
            alternate->Children.push_back(ParseConcatenation(depth));
        }
        return alternate;
    }

    // A branch may be empty: a| gives a second Concat without children, which matches the empty
    // text.
    std::unique_ptr<TNode> ParseConcatenation(std::size_t depth) {
        auto concat = Make(TNode::TKind::Concat);
        while (!Error && !AtEnd() && Peek() != '|' && Peek() != ')') {
            std::unique_ptr<TNode> atom = ParseAtom(depth);
            if (Error)
                break;
            concat->Children.push_back(ParseRepeats(std::move(atom)));
        }
        return concat;
    }

    // Wraps the atom in a Repeat if a repeat sign follows. The loop comes round again only to
    // catch a second sign: in a** the second star finds repeated set and fails, while in a*? the
    // question mark has already been taken as the lazy mark.
    std::unique_ptr<TNode> ParseRepeats(std::unique_ptr<TNode> atom) {
        bool repeated = false;
        while (!Error && !AtEnd()) {
            const std::size_t start = At;
            std::uint32_t min = 0;
            std::uint32_t max = TNode::Unbounded;
            const char32_t ch = Peek();
            if (ch == '*') {
                ++At;
            } else if (ch == '+') {
                min = 1;
                ++At;
            } else if (ch == '?') {
                max = 1;
                // ParseBraces returning false leaves At on the brace, so the loop ends here and
                // the next ParseAtom reads the brace as a literal.
                ++At;
            } else if (ch == '{' && ParseBraces(min, max)) {
            } else {
                break;
            }
            if (Error)
                break;
            // An assertion consumes nothing, so ^* is refused. A group around one, as in (^)*, is
            // a Group node and passes.
            if (repeated || atom->Kind == TNode::TKind::Assert ||
                atom->Kind == TNode::TKind::Empty) {
                Fail(TPatternProblem::NothingToRepeat, start);
                break;
            }
            auto repeat = Make(TNode::TKind::Repeat);
            repeat->Min = min;
            repeat->Max = max;
            if (Peek() == '?') {
                repeat->Greedy = false;
                ++At;
            }
            repeat->Children.push_back(std::move(atom));
            atom = std::move(repeat);
            repeated = true;
        }
        return atom;
    }

    // {n}, {n,} or {n,m}; a { that starts none of them is a literal brace.
    bool ParseBraces(std::uint32_t& min, std::uint32_t& max) {
        const std::size_t start = At;
        std::size_t i = At + 1;
        auto number = [&](std::uint32_t& out) {
            const std::size_t from = i;
            std::uint64_t value = 0;
            while (i < Source.size() && IsAsciiDigit(Source[i])) {
                // The cap keeps long numbers from wrapping round. It lies above MaxRepeat and
                // below Unbounded, so 99999999999 becomes 1073741824 and is refused as too large.
                value = std::min<std::uint64_t>(value * 10 + (Source[i] - '0'), 1u << 30);
                ++i;
            }
            out = static_cast<std::uint32_t>(value);
            return i > from;
        };
        if (!number(min))
            return false;
        // {3} means exactly three; a comma replaces the upper bound, with Unbounded if no number
        // follows it.
        max = min;
        if (i < Source.size() && Source[i] == ',') {
            ++i;
            if (!number(max))
                max = TNode::Unbounded;
        }
        if (i >= Source.size() || Source[i] != '}') {
            Fail(TPatternProblem::BadRepeat, start);
            return true;
        }
        At = i + 1;
        if (min > TPattern::MaxRepeat || (max != TNode::Unbounded && max > TPattern::MaxRepeat) ||
            max < min)
            Fail(TPatternProblem::BadRepeat, start);
        return true;
    }

    // The caller has checked that a character is left, since one is consumed at once. The start
    // index is kept so that errors point at the opening sign rather than at the place where
    // parsing gave up.
    std::unique_ptr<TNode> ParseAtom(std::size_t depth) {
        const std::size_t start = At;
        const char32_t ch = Source[At++];
        switch (ch) {
            case '(': {
                bool capturing = true;
                // Only (?: is special. In any other (? the question mark is read as the first atom
                // of the group and fails as NothingToRepeat.
                if (Peek() == '?' && At + 1 < Source.size() && Source[At + 1] == ':') {
                    capturing = false;
                    At += 2;
                }
                auto group = Make(TNode::TKind::Group);
                group->Capturing = capturing;
                // The number is taken before the inside is parsed, so groups count by their
                // opening parentheses: in ((a)b) the outer group is 1 and the inner one 2.
                if (capturing)
                    group->Value = static_cast<std::uint32_t>(++GroupCount);
                group->Children.push_back(ParseAlternation(depth + 1));
                if (Peek() != ')') {
                    Fail(TPatternProblem::MissingParen, start);
                    return group;
                }
                ++At;
                return group;
            }
            case ')':
                Fail(TPatternProblem::UnexpectedParen, start);
                return Make(TNode::TKind::Empty);
            case '*':
            case '+':
            case '?':
                Fail(TPatternProblem::NothingToRepeat, start);
                return Make(TNode::TKind::Empty);
            case '.':
                return Make(TNode::TKind::Any);
            case '^':
                // An Assert node carries the instruction kind itself in Value, and EmitNode casts
                // it back.
                return Make(TNode::TKind::Assert, static_cast<std::uint32_t>(TKind::LineStart));
            case '$':
                return Make(TNode::TKind::Assert, static_cast<std::uint32_t>(TKind::LineEnd));
            case '[':
                return ParseBracket(start);
            case '\\':
                return ParseEscape(start);
            default:
                return Literal(ch);
        }
    }

    // Folding here, once, means the character being matched must be folded as well before it is
    // compared, as MayStartWith does.
    std::unique_ptr<TNode> Literal(char32_t ch) {
        return Make(TNode::TKind::Char, Options.IgnoreCase ? unicode::FoldCase(ch) : ch);
    }

    // Moves the class into Result and returns a node holding its index, so the copies made for
    // [a-z]{5} are five instructions sharing one class.
    std::unique_ptr<TNode> ClassNode(TPatternClass cls) {
        if (Options.IgnoreCase) {
            // Ignoring case, [A-Z] must accept b, but neither b nor its fold lies in that range,
            // so the folds a to z are added. They are gathered apart because inserting into
            // cls.Ranges during the loop would invalidate its iterators.
            std::vector<TPatternClass::TRange> folds;
            for (const TPatternClass::TRange& range : cls.Ranges) {
                // At most the first 0x800 characters of a range are folded, which bounds the work
                // for a range such as \x{0}-\x{10FFFF}.
                for (char32_t c = range.First; c <= range.Last && c - range.First < 0x800; ++c) {
                    const char32_t folded = unicode::FoldCase(c);
                    if (folded != c)
                        folds.push_back({folded, folded});
                }
            }
            cls.Ranges.insert(cls.Ranges.end(), folds.begin(), folds.end());
        }
        Result.CharClasses.push_back(std::move(cls));
        return Make(TNode::TKind::Class, static_cast<std::uint32_t>(Result.CharClasses.size() - 1));
    }

    // The character of \t, \xHH, \x{...} or an escaped punctuation mark at At (just after the
    // backslash), or nothing after recording the problem.
    std::optional<char32_t> EscapedChar(std::size_t start) {
        if (AtEnd()) {
            Fail(TPatternProblem::BadEscape, start);
            return std::nullopt;
        }
        const char32_t ch = Source[At++];
        if (ch == 't')
            return U'\t';
        if (ch == 'x') {
            const bool braced = Peek() == '{';
            if (braced)
                ++At;
            char32_t value = 0;
            std::size_t digits = 0;
            // Up to two digits without braces, so \x4 is complete with one and \x414 is the
            // character 0x41 followed by a literal 4. Six digits with braces cannot overflow the
            // value; a seventh is found where the closing brace should be and fails.
            while (!AtEnd() && digits < (braced ? 6u : 2u)) {
                const char32_t d = Peek();
                const int v = IsAsciiDigit(d)          ? static_cast<int>(d - '0')
                              : (d >= 'a' && d <= 'f') ? static_cast<int>(d - 'a' + 10)
                              : (d >= 'A' && d <= 'F') ? static_cast<int>(d - 'A' + 10)
                                                       : -1;
                if (v < 0)
                    break;
                value = value * 16 + static_cast<char32_t>(v);
                ++digits;
                ++At;
            }
            if (braced) {
                if (Peek() != '}') {
                    Fail(TPatternProblem::BadEscape, start);
                    return std::nullopt;
                }
                ++At;
            }
            if (digits == 0 || value > 0x10FFFF) {
                Fail(TPatternProblem::BadEscape, start);
                return std::nullopt;
            }
            return value;
        }
        // ASCII letters and digits without a meaning are errors instead of standing for
        // themselves. Characters beyond ASCII and punctuation stand for themselves.
        if (ch < 0x80 && (IsAsciiDigit(ch) || unicode::IsWordChar(ch))) {
            Fail(TPatternProblem::BadEscape, start);
            return std::nullopt;
        }
        return ch;
    }

    // \d \D \w \W \s \S as a class; false for other letters.
    static bool NamedClass(char32_t letter, TPatternClass& cls) {
        switch (letter) {
            case 'd':
                cls.Digits = true;
                return true;
            case 'D':
                cls.NotDigits = true;
                return true;
            case 'w':
                cls.Words = true;
                return true;
            case 'W':
                cls.NotWords = true;
                return true;
            case 's':
                cls.Spaces = true;
                return true;
            case 'S':
                cls.NotSpaces = true;
                return true;
            default:
                return false;
        }
    }

    // Tries the classes, then the assertions, then single characters. The order matters for < and
    // >, which EscapedChar would accept as plain punctuation.
    std::unique_ptr<TNode> ParseEscape(std::size_t start) {
        const char32_t letter = Peek();
        TPatternClass cls;
        if (NamedClass(letter, cls)) {
            ++At;
            return ClassNode(std::move(cls));
        }
        const auto assertion = [&](TKind kind) {
            ++At;
            return Make(TNode::TKind::Assert, static_cast<std::uint32_t>(kind));
        };
        switch (letter) {
            case 'b':
                return assertion(TKind::WordBoundary);
            case 'B':
                return assertion(TKind::NotWordBoundary);
            case '<':
                return assertion(TKind::WordStart);
            case '>':
                return assertion(TKind::WordEnd);
            default:
                break;
        }
        const std::optional<char32_t> ch = EscapedChar(start);
        return ch ? Literal(*ch) : Make(TNode::TKind::Empty);
    }

    // At stands just after the opening bracket, and start is that bracket's index. Assertions have
    // no meaning inside, so [\b] fails as BadEscape and [\<] holds a plain <.
    std::unique_ptr<TNode> ParseBracket(std::size_t start) {
        TPatternClass cls;
        if (Peek() == '^') {
            cls.Negated = true;
            ++At;
        }
        bool first = true;
        while (true) {
            if (AtEnd()) {
                Fail(TPatternProblem::MissingBracket, start);
                return Make(TNode::TKind::Empty);
            }
            const std::size_t itemStart = At;
            char32_t ch = Source[At];
            // A ] in first place is a member, also after ^: []a] holds ] and a, and [] alone fails
            // as MissingBracket.
            if (ch == ']' && !first) {
                ++At;
                break;
            }
            first = false;
            if (ch == '[' && At + 1 < Source.size() && Source[At + 1] == ':') {
                if (!ParsePosixClass(cls))
                    return Make(TNode::TKind::Empty);
                continue;
            }
            ++At;
            if (ch == '\\') {
                // A named class is never the start of a range: in [\d-z] the hyphen is read next,
                // as a member of its own.
                if (NamedClass(Peek(), cls)) {
                    ++At;
                    continue;
                }
                const std::optional<char32_t> escaped = EscapedChar(itemStart);
                if (!escaped)
                    return Make(TNode::TKind::Empty);
                ch = *escaped;
            }
            char32_t last = ch;
            // A hyphen just before the closing bracket is a literal, so [a-] holds a and the
            // hyphen.
            if (Peek() == '-' && At + 1 < Source.size() && Source[At + 1] != ']') {
                ++At;
                const std::size_t endStart = At;
                last = Source[At++];
                if (last == '\\') {
                    const std::optional<char32_t> escaped = EscapedChar(endStart);
                    if (!escaped)
                        return Make(TNode::TKind::Empty);
                    last = *escaped;
                }
                // Compared after both ends are unescaped, so [\x41-Z] is checked as A to Z.
                if (last < ch) {
                    Fail(TPatternProblem::BadRange, itemStart);
                    return Make(TNode::TKind::Empty);
                }
            }
            // A single character is stored as a range with equal ends.
            cls.Ranges.push_back({ch, last});
        }
        return ClassNode(std::move(cls));
    }

    // [:name:] inside a bracket; At stands on its first [.
    bool ParsePosixClass(TPatternClass& cls) {
        const std::size_t start = At;
        // In [[:alpha:]] At is 1 and the closing pair is found at 8, so the name is the five
        // characters from 3, and At moves to 10, the bracket that ends the whole class.
        const std::size_t close = Source.find(U":]", At + 2);
        if (close == std::u32string_view::npos) {
            Fail(TPatternProblem::MissingBracket, start);
            return false;
        }
        const std::u32string_view name = Source.substr(At + 2, close - At - 2);
        At = close + 2;
        if (name == U"alpha") {
            cls.Letters = true;
        } else if (name == U"digit") {
            cls.Digits = true;
        } else if (name == U"alnum") {
            cls.Letters = true;
            cls.Digits = true;
        } else if (name == U"space") {
            cls.Spaces = true;
        } else if (name == U"upper") {
            cls.Upper = true;
        } else if (name == U"lower") {
            cls.Lower = true;
        } else if (name == U"punct") {
            cls.Punctuation = true;
        } else if (name == U"xdigit") {
            // Both cases are listed, so the class accepts A to F and a to f whether or not the
            // pattern ignores case.
            cls.Ranges.push_back({'0', '9'});
            cls.Ranges.push_back({'a', 'f'});
            cls.Ranges.push_back({'A', 'F'});
        } else {
            Fail(TPatternProblem::BadClassName, start);
            return false;
        }
        return true;
    }

    // The index the next emitted instruction will get, used as the target for jumps to code that
    // follows.
    std::uint32_t Here() const { return static_cast<std::uint32_t>(Result.Instructions.size()); }

    // Returns the index of the new instruction so that its targets can be set later. At the limit
    // nothing is added, Error is set and the index returned equals the program's size, which
    // SetSplit and SetJump ignore.
    std::uint32_t Emit(TPatternInstruction inst) {
        if (Result.Instructions.size() >= TPattern::MaxInstructions) {
            Fail(TPatternProblem::TooComplex, Source.size());
            return Here();
        }
        Result.Instructions.push_back(inst);
        return Here() - 1;
    }

    void EmitNode(const TNode& node, std::size_t depth) {
        if (Error)
            return;
        // The tree is deeper than the parser's group depth: a plain nested group adds two levels
        // (Group and Concat), and a repeat or an alternation around or in it adds one more each.
        // With the limit at 408, 200 plain groups fit, but groups that are each repeated fail from
        // the 136th.
        if (depth > 2 * TPattern::MaxDepth + 8) {
            Fail(TPatternProblem::TooComplex, Source.size());
            return;
        }
        switch (node.Kind) {
            case TNode::TKind::Empty:
                return;
            case TNode::TKind::Char:
                Emit({TKind::Char, node.Value});
                return;
            case TNode::TKind::Any:
                Emit({TKind::Any});
                return;
            case TNode::TKind::Class:
                Emit({TKind::Class, node.Value});
                return;
            case TNode::TKind::Assert:
                Emit({static_cast<TKind>(node.Value)});
                return;
            case TNode::TKind::Group:
                // Every copy of a repeated group writes the same two slots, so a later pass
                // replaces what an earlier one recorded.
                if (node.Capturing)
                    Emit({TKind::Save, 2 * node.Value});
                EmitNode(*node.Children[0], depth + 1);
                if (node.Capturing)
                    Emit({TKind::Save, 2 * node.Value + 1});
                return;
            case TNode::TKind::Concat:
                for (const auto& child : node.Children)
                    EmitNode(*child, depth + 1);
                return;
            case TNode::TKind::Alternate: {
                // split L1, next; L1: a; jump end; next: split L2, ... ; last: z; end:
                std::vector<std::uint32_t> jumps;
                // For ab|c|d after the first Save: 1 split to 2 or 5, 2 a, 3 b, 4 jump, 5 split to
                // 6 or 8, 6 c, 7 jump, 8 d. Both jumps lead to 9. Each split prefers its own
                // branch, which gives the branches on the left priority.
                for (std::size_t i = 0; i + 1 < node.Children.size() && !Error; ++i) {
                    const std::uint32_t split = Emit({TKind::Split});
                    SetSplit(split, Here(), 0);
                    EmitNode(*node.Children[i], depth + 1);
                    jumps.push_back(Emit({TKind::Jump}));
                    SetSplit(split, Result.Instructions[split].Next, Here());
                }
                EmitNode(*node.Children.back(), depth + 1);
                // The end is known only after the last branch is out, so the jumps are set last.
                for (const std::uint32_t jump : jumps)
                    SetJump(jump, Here());
                return;
            }
            case TNode::TKind::Repeat:
                EmitRepeat(node, depth);
                return;
        }
    }

    void SetSplit(std::uint32_t at, std::uint32_t preferred, std::uint32_t other) {
        if (at < Result.Instructions.size()) {
            Result.Instructions[at].Next = preferred;
            Result.Instructions[at].Alternative = other;
        }
    }
    void SetJump(std::uint32_t at, std::uint32_t to) {
        if (at < Result.Instructions.size())
            Result.Instructions[at].Next = to;
    }
    // A split whose preferred branch is `into` when greedy, `past` when lazy.
    void SetChoice(std::uint32_t at, bool greedy, std::uint32_t into, std::uint32_t past) {
        if (greedy)
            SetSplit(at, into, past);
        else
            SetSplit(at, past, into);
    }

    // Repeats are unrolled: the body is emitted once for each required pass, so a{1000} takes 1000
    // instructions and nested counts multiply until Emit refuses. With {0} nothing is emitted,
    // though a group inside keeps its number.
    void EmitRepeat(const TNode& node, std::size_t depth) {
        const TNode& body = *node.Children[0];
        for (std::uint32_t i = 0; i < node.Min && !Error; ++i)
            EmitNode(body, depth + 1);
        if (node.Max == TNode::Unbounded) {
            // loop: split body, end; body; jump loop; end:
            const std::uint32_t loop = Emit({TKind::Split});
            EmitNode(body, depth + 1);
            const std::uint32_t jump = Emit({TKind::Jump});
            SetJump(jump, loop);
            // For a* after the first Save: 1 split to 2 or 4, 2 a, 3 jump to 1. A lazy repeat has
            // the same code with the two targets of the split exchanged.
            SetChoice(loop, node.Greedy, loop + 1, Here());
            return;
        }
        // Each optional copy: split body, end; body; ... all ending at the same place.
        std::vector<std::uint32_t> splits;
        // a{2,4} after the first Save gives 1 a, 2 a, 3 split to 4 or 7, 4 a, 5 split to 6 or 7, 6
        // a. Leaving at any split skips all the remaining copies.
        for (std::uint32_t i = node.Min; i < node.Max && !Error; ++i) {
            splits.push_back(Emit({TKind::Split}));
            EmitNode(body, depth + 1);
        }
        for (const std::uint32_t split : splits)
            SetChoice(split, node.Greedy, split + 1, Here());
    }

    // What may begin a match: the characters consumed first on every way from the start.
    void FindFirstCharacters() {
        const auto& program = Result.Instructions;
        std::vector<bool> seen(program.size(), false);
        std::vector<std::uint32_t> work{0};
        bool any = false;
        while (!work.empty() && !any) {
            const std::uint32_t pc = work.back();
            work.pop_back();
            // A repeat leads back to its own split, so without the seen marks the walk would not
            // end.
            if (pc >= program.size() || seen[pc])
                continue;
            seen[pc] = true;
            const TPatternInstruction& inst = program[pc];
            switch (inst.Kind) {
                case TKind::Char:
                    Result.FirstChars.push_back(inst.Value);
                    break;
                case TKind::Class:
                    Result.FirstClasses.push_back(inst.Value);
                    break;
                case TKind::Any:
                // Reaching Match without consuming means the pattern can match the empty text, as
                // a* does, so no character may be ruled out.
                case TKind::Match:
                    any = true;
                    break;
                case TKind::Split:
                    work.push_back(inst.Alternative);
                    work.push_back(inst.Next);
                    break;
                // Assertions are passed as though they held, so the set may be too large but lacks
                // no possible start.
                default:
                    work.push_back(inst.Next);
                    break;
            }
        }
        Result.AnyFirst = any;
        // MayStartWith uses a binary search, which needs the order; duplicates, as from ab|ac, do
        // no harm to it.
        std::sort(Result.FirstChars.begin(), Result.FirstChars.end());
    }
};

std::variant<TPattern, TPatternError> TPattern::Compile(std::u32string_view pattern,
                                                        TPatternOptions options) {
    return TPatternCompiler(pattern, options).Run();
}

bool TPattern::MayStartWith(char32_t ch) const {
    if (AnyFirst)
        return true;
    // The stored characters are already folded when case is ignored, so the key must be too. The
    // classes get ch unfolded because Contains does its own folding.
    const char32_t key = Options.IgnoreCase ? unicode::FoldCase(ch) : ch;
    if (std::binary_search(FirstChars.begin(), FirstChars.end(), key))
        return true;
    return std::any_of(FirstClasses.begin(), FirstClasses.end(), [&](std::uint32_t cls) {
        return CharClasses[cls].Contains(ch, Options.IgnoreCase);
    });
}

// Splits the text into literal pieces and group references. groupCount is the number of groups in
// the pattern the replacement will be used with; \0 is accepted even when it is 0.
std::variant<std::vector<TReplacementPiece>, TPatternError> ParseReplacement(
    std::u32string_view replacement, std::size_t groupCount) {
    // The last piece is always a literal one to append to: the list starts with an empty one, and
    // each group reference is followed by another.
    std::vector<TReplacementPiece> pieces(1);
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char32_t ch = replacement[i];
        if (ch != '\\') {
            pieces.back().Literal += ch;
            continue;
        }
        if (i + 1 == replacement.size())
            return TPatternError{TPatternProblem::BadEscape, TCharCount(i)};
        const char32_t next = replacement[++i];
        // One digit only, so \12 is group 1 followed by a literal 2.
        if (next >= '0' && next <= '9') {
            const auto group = static_cast<std::size_t>(next - '0');
            // The index has already moved to the digit, so i - 1 reports the backslash.
            if (group > groupCount)
                return TPatternError{TPatternProblem::BadGroupReference, TCharCount(i - 1)};
            pieces.push_back({{}, static_cast<int>(group)});
            pieces.emplace_back();
        } else if (next == 't') {
            pieces.back().Literal += U'\t';
        } else {
            // Unlike in a pattern, an unknown letter is no error here: \n gives a plain n.
            pieces.back().Literal += next;
        }
    }
    // Drops the empty literals left at the ends or between adjacent references: \1\2 yields two
    // pieces, and an empty replacement yields none.
    std::erase_if(pieces,
                  [](const TReplacementPiece& p) { return p.Group < 0 && p.Literal.empty(); });
    return pieces;
}
