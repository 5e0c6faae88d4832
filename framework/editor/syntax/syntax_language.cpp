// The index of the rules that can match at each first byte, so that a character tries only
// those.
#include "framework/editor/syntax/syntax_language.h"

namespace {

// Builds a table for each state with one 64-bit mask per byte value, in which bit i stands for
// Rules[i]; the highlighter looks up the mask and tries only those rules. IndexRules must run
// after the rules, IgnoreCase and WordChars are set, and again when they change. A mask may admit
// a rule that then fails, but a missing bit means the rule is never tried there.
unsigned char Upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

void TSyntaxLanguage::IndexRules() {
    using TLead = TSyntaxRule::TLead;
    for (TSyntaxStateDef& state : States) {
        state.Candidates.fill(0);
        for (std::size_t r = 0; r < state.Rules.size(); ++r) {
            const TSyntaxRule& rule = state.Rules[r];
            // Needs r below 64, the limit in MaxRulesPerState; a larger shift is undefined.
            const std::uint64_t bit = std::uint64_t{1} << r;
            auto add = [&](unsigned char c) {
                state.Candidates[c] |= bit;
                // A lower-case r in a rule marks R as well, since matching lowers the line's byte.
                if (IgnoreCase)
                    state.Candidates[Upper(c)] |= bit;
            };
            switch (rule.Lead) {
                case TLead::Literal:
                    add(static_cast<unsigned char>(rule.Text[0]));
                    break;
                case TLead::Set:
                    for (const unsigned char c : rule.Text)
                        add(c);
                    break;
                case TLead::Words:
                case TLead::Identifier:
                    for (unsigned c = 0; c < 256; ++c) {
                        if (WordChars[c])
                            state.Candidates[c] |= bit;
                    }
                    break;
                case TLead::Number:
                    for (unsigned char c = '0'; c <= '9'; ++c)
                        state.Candidates[c] |= bit;
                    state.Candidates['.'] |= bit;
                    break;
                default:  // captured texts and line starts: any byte
                    for (std::uint64_t& candidates : state.Candidates)
                        candidates |= bit;
                    break;
            }
        }
    }
}
