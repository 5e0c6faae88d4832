// The state machine: at each character the rules of the current state that can start with its
// byte are tried in order; the first that matches gives its class to what it matched and may
// enter or leave a state. Where none matches, a word or a character takes the state's class.
// Every step moves on or takes a state away, so a line is done in bounded time.
#include "framework/editor/syntax/syntax_highlighter.h"

#include <algorithm>
#include <bit>

namespace {

// Turns a line and the number of its start state into a class for each byte and the number of its
// end state. Highlight works on a copy of the record behind that number: Match measures a
// candidate rule without changing the record, Apply carries out the rule that matched, and Intern
// finds or makes the number for the record left at the line's end. The rules' Candidates must have
// been filled by IndexRules, or no rule is ever tried. Numbers are indexes into this object's own
// Records, so they mean nothing to another highlighter, and Highlight may add to them.
bool Blank(char c) {
    return c == ' ' || c == '\t';
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// Folds ASCII letters only; bytes from 0x80 stay as they are, so ignoring case does not reach
// umlauts.
unsigned char Lower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// text (lower case already when ignoreCase) stands in line at pos.
bool StandsAt(std::string_view line, std::size_t pos, std::string_view text, bool ignoreCase) {
    // pos is compared first because the unsigned subtraction would wrap for a pos behind the
    // line's end.
    if (pos > line.size() || line.size() - pos < text.size())
        return false;
    if (!ignoreCase)
        return line.compare(pos, text.size(), text) == 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the line's side is lowered, so a capital in text could never match here.
        if (Lower(static_cast<unsigned char>(line[pos + i])) != static_cast<unsigned char>(text[i]))
            return false;
    }
    return true;
}

std::size_t Find(std::string_view line, std::size_t from, std::string_view text, bool ignoreCase) {
    for (std::size_t p = from; p + text.size() <= line.size(); ++p) {
        if (StandsAt(line, p, text, ignoreCase))
            return p;
    }
    return std::string_view::npos;
}

// Bytes of the character at pos: a UTF-8 sequence is taken whole; in code page 437 a byte
// from 0xC0 followed by bytes from 0x80 to 0xBF goes with them, which colours alike anyway.
std::size_t CharLength(std::string_view line, std::size_t pos) {
    // Starting at 1 means that a stray continuation byte still counts as a character and the
    // caller moves on.
    std::size_t n = 1;
    if (static_cast<unsigned char>(line[pos]) >= 0xC0) {
        while (n < 4 && pos + n < line.size() &&
               (static_cast<unsigned char>(line[pos + n]) & 0xC0) == 0x80)
            ++n;
    }
    return n;
}

}  // namespace

TSyntaxHighlighter::TSyntaxHighlighter(std::shared_ptr<const TSyntaxLanguage> language)
    : Lang(std::move(language)) {
    // Record 0 is the initial state. Its key is spelled just as Intern builds it (depth 1, state
    // 0, the separator, nothing captured), so a line that returns to the start gets Initial again
    // and not a second number.
    Records.emplace_back();
    Ids.emplace(std::string(1, '\1') + std::string(1, '\0') + '\xFF', Initial);
}

// Works in stages, each moving end further: position, lead, following word, tail, capture. The
// length is end - pos. Needs pos < line.size(), since several leads read line[pos] unchecked.
long TSyntaxHighlighter::Match(const TSyntaxRule& rule, std::string_view line, std::size_t pos,
                               std::size_t firstNonBlank, const TRecord& record,
                               std::string& captured) const {
    using TLead = TSyntaxRule::TLead;
    const TSyntaxLanguage& lang = *Lang;
    const std::size_t n = line.size();
    if ((rule.AtLineStart && pos != 0) || (rule.FirstOnLine && pos != firstNonBlank) ||
        (rule.AfterBlank && pos != 0 && !Blank(line[pos - 1])))
        return -1;
    // False behind the line's end, so the look-aheads below need no bounds check of their own.
    auto word = [&](std::size_t at) {
        return at < n && lang.IsWordChar(static_cast<unsigned char>(line[at]));
    };
    const bool afterWord = pos > 0 && word(pos - 1);
    std::size_t end = pos;
    switch (rule.Lead) {
        case TLead::Literal:
            if (!StandsAt(line, pos, rule.Text, lang.IgnoreCase))
                return -1;
            end = pos + rule.Text.size();
            // The character behind matters only if the text itself ends in a word character: with
            // letters as word characters, "rem" fails in "remark", while a text ending in "(" may
            // have a letter after it.
            if (rule.WholeWord && (afterWord || (word(end) && word(end - 1))))
                return -1;
            break;
        case TLead::Set: {
            const auto c = static_cast<unsigned char>(line[pos]);
            if (rule.Text.find(static_cast<char>(lang.IgnoreCase ? Lower(c) : c)) ==
                std::string::npos)
                return -1;
            end = pos + 1;
            break;
        }
        case TLead::Words:
        case TLead::Identifier:
            if (afterWord)
                return -1;
            // The whole run of word characters is taken before the lookup, so "int" in a list does
            // not match the start of "integer".
            while (word(end))
                ++end;
            if (end == pos)
                return -1;
            if (rule.Lead == TLead::Words) {
                std::string_view key = line.substr(pos, end - pos);
                // Declared outside the inner block because key still points into it at the lookup.
                char lowered[64];
                if (lang.IgnoreCase) {
                    if (key.size() > sizeof lowered)
                        return -1;  // longer than any word a list holds
                    for (std::size_t i = 0; i < key.size(); ++i)
                        lowered[i] = static_cast<char>(Lower(static_cast<unsigned char>(key[i])));
                    key = std::string_view(lowered, key.size());
                }
                if (!rule.Words.contains(key))
                    return -1;
            }
            break;
        case TLead::Number: {
            if (afterWord ||
                !(Digit(line[pos]) || (line[pos] == '.' && pos + 1 < n && Digit(line[pos + 1]))))
                return -1;
            end = pos + 1;
            while (end < n) {
                const char c = line[end];
                const char before =
                    static_cast<char>(Lower(static_cast<unsigned char>(line[end - 1])));
                // Word characters cover hex digits and suffixes. A sign belongs only after e or p
                // and before a digit: "1.5e-3f" is taken whole, "2-1" stops after the 2.
                if (word(end) || c == '.' || (c == '\'' && word(end + 1)) ||
                    ((c == '+' || c == '-') && (before == 'e' || before == 'p') && end + 1 < n &&
                     Digit(line[end + 1])))
                    ++end;
                else
                    break;
            }
            break;
        }
        case TLead::CapturedEnd:
            // An empty text would stand everywhere, so it is refused. Case counts here even in a
            // language that ignores it.
            if (record.Captured.empty() || !StandsAt(line, pos, record.Captured, false))
                return -1;
            end = pos + record.Captured.size();
            break;
        case TLead::CapturedLine: {
            if (pos != 0 || record.Captured.empty())
                return -1;
            std::size_t i = 0;
            while (i < n && line[i] == '\t')
                ++i;
            // The rest of the line must be equal, so a blank after the word keeps the region open.
            if (line.substr(i) != record.Captured)
                return -1;
            return static_cast<long>(n);
        }
        case TLead::Dedent:
            // A line of blanks only does not end the region. With 2 blanks captured, an indent of
            // 2 ends it and 3 does not; a tab counts as one.
            if (pos != 0 || firstNonBlank == n || firstNonBlank > record.Captured.size())
                return -1;
            // Takes no characters, so after the pop the same position is tried again with the
            // rules of the state beneath.
            return 0;
    }
    if (rule.TailIdentifier) {
        const std::size_t from = end;
        while (word(end))
            ++end;
        if (end == from)
            return -1;
    }
    using TTail = TSyntaxRule::TTail;
    switch (rule.Tail) {
        case TTail::None:
            break;
        case TTail::Then:
            if (!StandsAt(line, end, rule.TailText, lang.IgnoreCase))
                return -1;
            end += rule.TailText.size();
            break;
        case TTail::UpTo: {
            const std::size_t found = Find(line, end, rule.TailText, lang.IgnoreCase);
            if (found == std::string_view::npos)
                return -1;
            end = found + rule.TailText.size();
            break;
        }
        case TTail::Any:
            // With nothing left to take, for instance an escape sign at the line's end, the rule
            // fails.
            if (end >= n)
                return -1;
            end += CharLength(line, end);
            break;
        case TTail::Line:
            end = n;
            break;
    }
    using TCapture = TSyntaxRule::TCapture;
    switch (rule.Capture) {
        case TCapture::None:
            break;
        case TCapture::Raw: {
            // R"delimiter( ... )delimiter": at most 16 characters, no blanks, parentheses or
            // backslashes.
            std::size_t d = end;
            while (d < n && d - end <= 16 && line[d] != '(' && line[d] != ')' && line[d] != '\\' &&
                   !Blank(line[d]))
                ++d;
            if (d >= n || line[d] != '(' || d - end > 16)
                return -1;
            // With end before ab( this captures )ab" and moves end behind the parenthesis.
            captured = ")" + std::string(line.substr(end, d - end)) + "\"";
            end = d + 1;
            break;
        }
        case TCapture::HereDocument: {
            std::size_t e = end;
            // For -'EOF' the dash and the quotes are passed over and only EOF is captured; an
            // opening quote needs the same one to close it.
            if (e < n && line[e] == '-')
                ++e;
            while (e < n && Blank(line[e]))
                ++e;
            const char quote = e < n && (line[e] == '\'' || line[e] == '"') ? line[e] : '\0';
            if (quote != '\0')
                ++e;
            const std::size_t from = e;
            while (e < n && (word(e) || line[e] == '.' || line[e] == '-'))
                ++e;
            if (e == from)
                return -1;
            captured = std::string(line.substr(from, e - from));
            if (quote != '\0') {
                if (e >= n || line[e] != quote)
                    return -1;
                ++e;
            }
            end = e;
            break;
        }
        case TCapture::Indent:
            // Only the length is used by Dedent. Kept as text, it becomes part of the state's key
            // like the other captures.
            captured.assign(firstNonBlank, ' ');
            break;
    }
    return static_cast<long>(end - pos);
}

void TSyntaxHighlighter::Apply(const TSyntaxRule& rule, std::string& captured,
                               TRecord& record) const {
    using TCapture = TSyntaxRule::TCapture;
    // A record holds one captured text, so a new capture replaces that of an enclosing region.
    if (rule.Capture != TCapture::None)
        record.Captured = std::move(captured);
    if (rule.Capture == TCapture::HereDocument || rule.Capture == TCapture::Indent) {
        // The region begins with the next line; the rest of this one stays as it is.
        record.Pending = rule.Target;
        return;
    }
    switch (rule.Action) {
        case TSyntaxRule::TAction::Stay:
            break;
        case TSyntaxRule::TAction::Push:
            // At full depth the new state replaces the top one, which keeps the index inside
            // Stack.
            if (record.Depth < MaxDepth)
                ++record.Depth;
            record.Stack[record.Depth - 1] = rule.Target;
            break;
        case TSyntaxRule::TAction::Pop:
            // The bottom state stays, so Depth - 1 is a valid index everywhere.
            if (record.Depth > 1)
                --record.Depth;
            // Leaving some inner state must keep the text its region still waits for. Clearing it
            // at the region's end lets the record equal the one from before the region.
            if (rule.Lead == TSyntaxRule::TLead::CapturedEnd ||
                rule.Lead == TSyntaxRule::TLead::CapturedLine ||
                rule.Lead == TSyntaxRule::TLead::Dedent)
                record.Captured.clear();
            break;
        case TSyntaxRule::TAction::Switch:
            record.Stack[record.Depth - 1] = rule.Target;
            break;
    }
}

TSyntaxHighlighter::TState TSyntaxHighlighter::Highlight(std::string_view line, TState start,
                                                         TSyntaxClass* classes) {
    if (start >= Records.size())
        start = Initial;
    // A copy, since the stored record is compared at the end and Intern may move Records in
    // memory.
    TRecord record = Records[start];
    const TSyntaxLanguage& lang = *Lang;
    const std::size_t n = line.size();
    std::size_t firstNonBlank = 0;
    while (firstNonBlank < n && Blank(line[firstNonBlank]))
        ++firstNonBlank;
    std::string captured;
    std::size_t pos = 0;
    while (pos < n) {
        const TSyntaxStateDef& state = lang.States[record.Stack[record.Depth - 1]];
        std::uint64_t candidates = state.Candidates[static_cast<unsigned char>(line[pos])];
        bool matched = false;
        while (candidates != 0) {
            // The lowest set bit is the earliest rule, and the next line clears it: a mask of
            // 10100 tries rule 2, then rule 4.
            const int r = std::countr_zero(candidates);
            candidates &= candidates - 1;
            const TSyntaxRule& rule = state.Rules[static_cast<std::size_t>(r)];
            const long length = Match(rule, line, pos, firstNonBlank, record, captured);
            // A match of no length counts only if it can take a state away; a Stay would come back
            // to the same position without end.
            if (length < 0 ||
                (length == 0 && !(rule.Action == TSyntaxRule::TAction::Pop && record.Depth > 1)))
                continue;
            if (classes != nullptr)
                std::fill_n(classes + pos, length, rule.Class);
            Apply(rule, captured, record);
            pos += static_cast<std::size_t>(length);
            matched = true;
            break;
        }
        if (matched)
            continue;
        std::size_t end = pos;
        // An unmatched word is passed in one go, so no rule gets a chance to start in its middle.
        if (lang.IsWordChar(static_cast<unsigned char>(line[pos]))) {
            while (end < n && lang.IsWordChar(static_cast<unsigned char>(line[end])))
                ++end;
        } else {
            end = pos + CharLength(line, pos);
        }
        if (classes != nullptr)
            std::fill(classes + pos, classes + end, state.Class);
        pos = end;
    }
    // Stops at the first state that goes on, so states beneath it stay even if they end with their
    // line.
    while (record.Depth > 1) {
        const TSyntaxStateDef& state = lang.States[record.Stack[record.Depth - 1]];
        if (!state.EndsWithLine ||
            (!state.Continuation.empty() && line.ends_with(state.Continuation)))
            break;
        --record.Depth;
    }
    // Comes after the loop above so that the region lies on the states that outlast the line.
    // Pending is emptied before Intern, whose key leaves it out.
    if (record.Pending != NoPending) {
        if (record.Depth < MaxDepth)
            ++record.Depth;
        record.Stack[record.Depth - 1] = record.Pending;
        record.Pending = NoPending;
    }
    // An unchanged state needs no key built and no lookup.
    if (record == Records[start])
        return start;
    return Intern(record);
}

TSyntaxHighlighter::TState TSyntaxHighlighter::Intern(const TRecord& record) {
    // Depth comes first and tells how many stack bytes follow, so captured bytes cannot be taken
    // for states. Depth 2 with states 0 and 3 and EOF captured gives 2, 0, 3, 0xFF, EOF. Leftovers
    // above Depth are left out, as in the comparison.
    std::string key(1, static_cast<char>(record.Depth));
    key.append(reinterpret_cast<const char*>(record.Stack.data()), record.Depth);
    key += '\xFF';
    key += record.Captured;
    const auto found = Ids.find(key);
    if (found != Ids.end())
        return found->second;
    if (Records.size() >= MaxStates)
        return Initial;
    // Read before the push, so it is the new record's index.
    const auto id = static_cast<TState>(Records.size());
    Records.push_back(record);
    Ids.emplace(std::move(key), id);
    return id;
}
