// The definition file reader: splits each line into words and quoted texts, builds the states
// and their rules, and resolves the states rules go to once the whole file is read.
#include "framework/editor/syntax/syntax_definition.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

// Quoted keeps a text apart from a keyword of the same spelling: "words" in quotes is something to
// match, without them it begins a list.
struct TToken {
    std::string Text;
    bool Quoted = false;
};

// Thrown anywhere in the reader and caught in ReadLines, which puts in the current line number
// when Line is 0.
struct TFault {
    std::string Reason;
    std::size_t Line = 0;  // when not the line being read
};

// Changes ASCII letters only, whatever the locale, so the bytes of a UTF-8 character stay as they
// are.
unsigned char Lower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
    return text;
}

// Words separated by blanks; "..." is one text with \" \\ \t \n inside.
std::vector<TToken> Tokens(std::string_view line) {
    std::vector<TToken> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        // CR counts as a blank, so files with CR LF line ends read the same as those with LF.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        TToken token;
        if (line[i] == '"') {
            token.Quoted = true;
            ++i;
            while (true) {
                if (i >= line.size())
                    throw TFault{"Anfuehrungszeichen nicht geschlossen"};
                char c = line[i++];
                if (c == '"')
                    break;
                // After a backslash, t and n become tab and newline and other characters stand for
                // themselves. A backslash that ends the line is kept as text, and the next round
                // reports the missing quotation mark.
                if (c == '\\' && i < line.size()) {
                    c = line[i++];
                    c = c == 't' ? '\t' : c == 'n' ? '\n' : c;
                }
                token.Text += c;
            }
        } else {
            // At least one character is taken, since blanks were passed above; an unquoted token
            // is therefore never empty, and Line relies on that when it looks at Text[0]. A
            // quotation mark inside a word does not begin a text.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                token.Text += line[i++];
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// A word rule of the same class and anchors as the one before: its words can join it.
bool ContinuesWords(const TSyntaxRule& before, const TSyntaxRule& rule) {
    return before.Lead == TSyntaxRule::TLead::Words && before.Class == rule.Class &&
           before.AtLineStart == rule.AtLineStart && before.FirstOnLine == rule.FirstOnLine &&
           before.AfterBlank == rule.AfterBlank && before.WholeWord == rule.WholeWord;
}

TSyntaxClass ClassOf(const TToken& token) {
    const auto found = token.Quoted ? std::nullopt : SyntaxClassNamed(token.Text);
    if (!found)
        throw TFault{"unbekannte Klasse \"" + token.Text + "\""};
    return *found;
}

// Builds Language line by line: Line has to be called in file order, as rules belong to the state
// begun last, and Finish once at the end. Until Finish has run, the targets of rules exist only as
// names in References.
class TReader {
  public:
    TReader(TSyntaxLanguage& language) : Language(language) {}

    void Line(std::string_view line, std::size_t number);
    void Finish();

  private:
    // A rule whose target state is still a name. State and Rule are indices and not pointers,
    // because both vectors grow while the file is read; rules are only appended, so the indices
    // stay right.
    struct TReference {
        std::size_t State;
        std::size_t Rule;
        std::string Target;
        std::size_t Line;
    };

    // Takes the token at i and moves i on; what names the missing thing in the fault when the line
    // has ended.
    const TToken& Next(const std::vector<TToken>& tokens, std::size_t& i, const char* what) {
        if (i >= tokens.size())
            throw TFault{std::string("es fehlt ") + what};
        return tokens[i++];
    }
    const std::string& Quoted(const std::vector<TToken>& tokens, std::size_t& i) {
        const TToken& token = Next(tokens, i, "ein Text in Anfuehrungszeichen");
        if (!token.Quoted || token.Text.empty())
            throw TFault{"erwartet wird ein Text in Anfuehrungszeichen"};
        return token.Text;
    }
    // Texts are lowered while they are read, so IgnoreCase has to be settled before the first
    // rule.
    std::string Case(std::string text) const {
        return Language.IgnoreCase ? Lowered(std::move(text)) : text;
    }
    // The reference holds only until the next state is added, which may move the vector.
    TSyntaxStateDef& CurrentState() {
        if (Language.States.empty())
            throw TFault{"eine Regel vor dem ersten \"state\""};
        return Language.States.back();
    }
    void State(const std::vector<TToken>& tokens);
    void Rule(const std::vector<TToken>& tokens, std::size_t number);

    TSyntaxLanguage& Language;
    std::vector<TReference> References;
};

void TReader::Line(std::string_view line, std::size_t number) {
    const std::vector<TToken> tokens = Tokens(line);
    // A # makes a comment only as the first character of the line's first word; further on it is
    // an ordinary character.
    if (tokens.empty() || (!tokens[0].Quoted && tokens[0].Text[0] == '#'))
        return;
    const std::string& word = tokens[0].Text;
    std::size_t i = 1;
    if (tokens[0].Quoted) {
        throw TFault{"eine Zeile beginnt mit einem Namen, nicht mit einem Text"};
    } else if (word == "language") {
        std::string name;
        // The words are joined by single blanks, so a name needs no quotation marks however many
        // blanks separate its words.
        for (; i < tokens.size(); ++i)
            name += (name.empty() ? "" : " ") + tokens[i].Text;
        if (name.empty())
            throw TFault{"es fehlt der Name der Sprache"};
        Language.Name = name;
    } else if (word == "files" || word == "firstline") {
        auto& patterns = word == "files" ? Language.FilePatterns : Language.FirstLinePatterns;
        for (; i < tokens.size(); ++i)
            patterns.push_back(tokens[i].Text);
    } else if (word == "ignorecase") {
        // Rules read before this line would keep their capitals, as Case works at reading time.
        if (!Language.States.empty())
            throw TFault{"\"ignorecase\" gehoert vor den ersten \"state\""};
        Language.IgnoreCase = true;
    } else if (word == "wordchars") {
        // Adds to the set byte by byte; the characters that were in it stay.
        for (const unsigned char c : Quoted(tokens, i))
            Language.WordChars.set(c);
    } else if (word == "state") {
        State(tokens);
    } else if (word == "include") {
        const std::string& name = Next(tokens, i, "der Name eines Zustands").Text;
        TSyntaxStateDef& state = CurrentState();
        // The search stops before the last state, which is the one being filled. A state thus
        // cannot include itself, and the insert below never copies from the vector it is growing.
        const auto from = std::find_if(Language.States.begin(), Language.States.end() - 1,
                                       [&](const TSyntaxStateDef& s) { return s.Name == name; });
        if (from == Language.States.end() - 1)
            throw TFault{"kein Zustand \"" + name + "\" davor"};
        const auto fromIndex = static_cast<std::size_t>(from - Language.States.begin());
        std::vector<TReference> copied;
        // Copied rules need references of their own, as their targets are not resolved yet. If
        // state 0 has one for its rule 2 and state 3 already holds 5 rules, the copy points to
        // state 3, rule 7. The copies are gathered apart because References must not grow while it
        // is walked, and before the rules go in, since the offset is the old number of rules.
        for (const TReference& ref : References) {
            if (ref.State == fromIndex)
                copied.push_back({Language.States.size() - 1, state.Rules.size() + ref.Rule,
                                  ref.Target, number});
        }
        References.insert(References.end(), copied.begin(), copied.end());
        state.Rules.insert(state.Rules.end(), from->Rules.begin(), from->Rules.end());
    } else {
        Rule(tokens, number);
    }
    // Checked after the line has been worked off, because one include can add many rules at once.
    if (!Language.States.empty() &&
        Language.States.back().Rules.size() > TSyntaxLanguage::MaxRulesPerState)
        throw TFault{"mehr als 64 Regeln in einem Zustand"};
}

// Reads the name, then an optional class, then the options in any order. A second word that is no
// option is taken for a class, so a misspelt option there is reported as an unknown class.
void TReader::State(const std::vector<TToken>& tokens) {
    std::size_t i = 1;
    TSyntaxStateDef state;
    state.Name = Next(tokens, i, "der Name des Zustands").Text;
    // Names have to be unique because include and Finish look states up by name and take the first
    // hit.
    for (const TSyntaxStateDef& s : Language.States) {
        if (s.Name == state.Name)
            throw TFault{"den Zustand \"" + state.Name + "\" gibt es schon"};
    }
    if (i < tokens.size() && tokens[i].Text != "lineend" && tokens[i].Text != "continue")
        state.Class = ClassOf(tokens[i++]);
    while (i < tokens.size()) {
        const std::string& option = tokens[i++].Text;
        if (option == "lineend") {
            state.EndsWithLine = true;
        } else if (option == "continue") {
            state.Continuation = Quoted(tokens, i);
        } else {
            throw TFault{"unbekannte Angabe \"" + option + "\""};
        }
    }
    // A rule keeps its target as an 8-bit index, so MaxStates must not go beyond 256.
    if (Language.States.size() >= TSyntaxLanguage::MaxStates)
        throw TFault{"zu viele Zustaende"};
    Language.States.push_back(std::move(state));
}

// Reads a rule in two parts: the class, anchors and the one thing to recognize, then tails,
// captures and the change of state. For string "<" -> tag, the first loop stops after the text "<"
// and the second records Push with target tag.
void TReader::Rule(const std::vector<TToken>& tokens, std::size_t number) {
    TSyntaxStateDef& state = CurrentState();
    TSyntaxRule rule;
    std::size_t i = 0;
    rule.Class = ClassOf(tokens[i++]);
    using TLead = TSyntaxRule::TLead;
    while (true) {
        const TToken& token = Next(tokens, i, "was die Regel erkennt");
        if (token.Quoted) {
            if (token.Text.empty())
                throw TFault{"ein leerer Text"};
            rule.Lead = TLead::Literal;
            rule.Text = Case(token.Text);
            break;
        }
        const std::string& w = token.Text;
        if (w == "bol") {
            rule.AtLineStart = true;
        } else if (w == "first") {
            rule.FirstOnLine = true;
        } else if (w == "space") {
            rule.AfterBlank = true;
        } else if (w == "word") {
            rule.WholeWord = true;
        } else if (w == "set") {
            rule.Lead = TLead::Set;
            rule.Text = Case(Quoted(tokens, i));
            break;
        } else if (w == "words") {
            rule.Lead = TLead::Words;
            // Takes the rest of the line, so words such as pop or bol are list entries here and
            // not options.
            for (; i < tokens.size(); ++i)
                rule.Words.insert(Case(tokens[i].Text));
            if (rule.Words.empty())
                throw TFault{"\"words\" ohne Woerter"};
            break;
        } else if (w == "ident" || w == "number" || w == "end" || w == "endline" || w == "dedent") {
            rule.Lead = w == "ident"     ? TLead::Identifier
                        : w == "number"  ? TLead::Number
                        : w == "end"     ? TLead::CapturedEnd
                        : w == "endline" ? TLead::CapturedLine
                                         : TLead::Dedent;
            break;
        } else {
            throw TFault{"unbekannte Angabe \"" + w + "\""};
        }
    }
    std::string target;
    while (i < tokens.size()) {
        const std::string& w = tokens[i++].Text;
        using TTail = TSyntaxRule::TTail;
        using TCapture = TSyntaxRule::TCapture;
        // The anchors may also stand behind what the rule recognizes, with the same effect.
        if (w == "bol" || w == "first" || w == "space" || w == "word") {
            (w == "bol"     ? rule.AtLineStart
             : w == "first" ? rule.FirstOnLine
             : w == "space" ? rule.AfterBlank
                            : rule.WholeWord) = true;
        } else if (w == "+ident") {
            rule.TailIdentifier = true;
        } else if (w == "+then" || w == "+upto") {
            rule.Tail = w == "+then" ? TTail::Then : TTail::UpTo;
            rule.TailText = Case(Quoted(tokens, i));
        } else if (w == "+any" || w == "+line") {
            rule.Tail = w == "+any" ? TTail::Any : TTail::Line;
        } else if (w == "raw" || w == "heredoc" || w == "indent") {
            rule.Capture = w == "raw"       ? TCapture::Raw
                           : w == "heredoc" ? TCapture::HereDocument
                                            : TCapture::Indent;
        } else if (w == "->" || w == "=>") {
            rule.Action = w == "->" ? TSyntaxRule::TAction::Push : TSyntaxRule::TAction::Switch;
            // Only the name is kept, since the state may come later in the file.
            target = Next(tokens, i, "der Zustand nach \"->\"").Text;
        } else if (w == "pop") {
            rule.Action = TSyntaxRule::TAction::Pop;
        } else {
            throw TFault{"unbekannte Angabe \"" + w + "\""};
        }
    }
    // A capture is allowed only together with entering a new state on top of the old one; "=>" and
    // "pop" are refused.
    if (rule.Capture != TSyntaxRule::TCapture::None && rule.Action != TSyntaxRule::TAction::Push)
        throw TFault{"ein Einfang braucht \"->\" und einen Zustand"};
    // The one rule that matches nothing must take a state away, so that the engine moves on.
    if (rule.Lead == TLead::Dedent && rule.Action != TSyntaxRule::TAction::Pop)
        throw TFault{"\"dedent\" braucht \"pop\""};
    if (rule.Lead == TLead::Set) {
        // The set is held as bytes, so a character of several UTF-8 bytes would fall apart into
        // separate members.
        for (const unsigned char c : rule.Text) {
            if (c >= 0x80)
                throw TFault{"\"set\" nimmt nur ASCII-Zeichen"};
        }
    }
    // The rule is not in the list yet; the present size is the index it gets below. A words rule
    // never has a target, so the merging below cannot put an index out of step.
    if (!target.empty())
        References.push_back({Language.States.size() - 1, state.Rules.size(), target, number});
    // A list of words continued on the next line is one rule: one look-up per word.
    // ("words" takes the rest of its line, so neither rule goes to another state.)
    if (rule.Lead == TLead::Words && !state.Rules.empty() &&
        ContinuesWords(state.Rules.back(), rule)) {
        // Two lines "keyword words if else" and "keyword words while" become one rule with three
        // words, which also counts once towards the limit. Words already present are not doubled.
        state.Rules.back().Words.merge(rule.Words);
        return;
    }
    state.Rules.push_back(std::move(rule));
}

// Runs after the last line, when all states are known, so a rule may name a state that is defined
// further down.
void TReader::Finish() {
    if (Language.Name.empty())
        throw TFault{"es fehlt \"language\"", 1};
    if (Language.States.empty())
        throw TFault{"es fehlt \"state\"", 1};
    for (const TReference& ref : References) {
        const auto found =
            std::find_if(Language.States.begin(), Language.States.end(),
                         [&](const TSyntaxStateDef& s) { return s.Name == ref.Target; });
        if (found == Language.States.end())
            throw TFault{"kein Zustand \"" + ref.Target + "\"", ref.Line};
        // The position among the states becomes the target, so their order must not change from
        // here on.
        Language.States[ref.State].Rules[ref.Rule].Target =
            static_cast<std::uint8_t>(found - Language.States.begin());
    }
}

// Hands each line of text with its number (from 1) to `line`, then calls `finish`; false,
// with the error filled in, when either of them finds a fault.
template <typename Line, typename Finish>
bool ReadLines(std::string_view text, TSyntaxDefinitionError& error, Line line, Finish finish) {
    std::size_t number = 0;
    std::size_t at = 0;
    try {
        // The comparison includes the end, so an empty text still gives one empty line, and "a\n"
        // gives "a" and an empty second line. With no further LF, end is the text's size and at
        // passes it, which ends the loop.
        while (at <= text.size()) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            ++number;
            line(text.substr(at, end - at), number);
            at = end + 1;
        }
        finish();
    } catch (const TFault& fault) {
        error.Reason = fault.Reason;
        // A fault without a line of its own belongs to the line read last.
        error.Line = fault.Line != 0 ? fault.Line : number;
        return false;
    }
    return true;
}

}  // namespace

// Hands only the three header keywords to the reader and passes over all else, so a faulty rule
// goes unnoticed until ParseSyntaxDefinition. The result has neither states nor word characters
// and serves for choosing a language, not for highlighting.
std::optional<TSyntaxLanguage> ParseSyntaxHeader(std::string_view text, std::string_view fileName,
                                                 TSyntaxDefinitionError& error) {
    TSyntaxLanguage language;
    language.SourceFile = std::string(fileName);
    TReader reader(language);
    const bool read = ReadLines(
        text, error,
        [&](std::string_view line, std::size_t number) {
            const std::size_t from = line.find_first_not_of(" \t");
            if (from == std::string_view::npos)
                return;
            line.remove_prefix(from);
            for (const std::string_view word : {"language", "files", "firstline"}) {
                // The keyword has to end here, or a line beginning with "filesystem" would be
                // taken for "files".
                if (line.starts_with(word) &&
                    (line.size() == word.size() || line[word.size()] == ' ' ||
                     line[word.size()] == '\t')) {
                    reader.Line(line, number);
                    break;
                }
            }
        },
        [&] {
            if (language.Name.empty())
                throw TFault{"es fehlt \"language\"", 1};
        });
    if (!read)
        return std::nullopt;
    return language;
}

std::optional<TSyntaxLanguage> ParseSyntaxDefinition(std::string_view text,
                                                     std::string_view fileName,
                                                     TSyntaxDefinitionError& error) {
    TSyntaxLanguage language;
    language.SourceFile = std::string(fileName);
    // The default word characters are set before reading, so "wordchars" lines add to them. Bytes
    // from 0x80 on are all included, which keeps the bytes of a UTF-8 letter together within a
    // word.
    for (unsigned c = 0; c < 256; ++c) {
        if (std::isalnum(static_cast<int>(c)) || c == '_' || c >= 0x80)
            language.WordChars.set(c);
    }
    TReader reader(language);
    if (!ReadLines(
            text, error,
            [&](std::string_view line, std::size_t number) { reader.Line(line, number); },
            [&] { reader.Finish(); }))
        return std::nullopt;
    // Has to come after Finish, once no rule is added and no target changed any more.
    language.IndexRules();
    return language;
}
