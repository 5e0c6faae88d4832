// TSyntaxHighlighter: runs one language's state machine over a line. Given the line's bytes
// and the state at its start it gives each byte its class and returns the state at the line's
// end. A state is a small number standing for the stack of states and what a region's start
// captured (a raw string's or here-document's end), so that line starts can be kept cheaply.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/editor/syntax/syntax_class.h"
#include "framework/editor/syntax/syntax_language.h"

class TSyntaxHighlighter {
  public:
    using TState = std::uint32_t;
    static constexpr TState Initial = 0;

    explicit TSyntaxHighlighter(std::shared_ptr<const TSyntaxLanguage> language);

    const TSyntaxLanguage& Language() const { return *Lang; }
    // The line without its line end; classes (when given) gets line.size() entries, every byte
    // of a character the same class.
    TState Highlight(std::string_view line, TState start, TSyntaxClass* classes);

  private:
    static constexpr std::size_t MaxDepth = 16;
    static constexpr std::uint8_t NoPending = 0xFF;
    // Past this many distinct states (a text nesting without end) new ones start afresh.
    static constexpr std::size_t MaxStates = 1 << 16;

    struct TRecord {
        std::array<std::uint8_t, MaxDepth> Stack{};
        std::uint8_t Depth = 1;
        std::uint8_t Pending = NoPending;  // pushed when the line ends (here-documents)
        std::string Captured;
        bool operator==(const TRecord& other) const {
            return Depth == other.Depth && Pending == other.Pending &&
                   std::equal(Stack.begin(), Stack.begin() + Depth, other.Stack.begin()) &&
                   Captured == other.Captured;
        }
    };

    // The length the rule matches at pos, or -1; sets captured when the rule captures.
    long Match(const TSyntaxRule& rule, std::string_view line, std::size_t pos,
               std::size_t firstNonBlank, const TRecord& record, std::string& captured) const;
    void Apply(const TSyntaxRule& rule, std::string& captured, TRecord& record) const;
    TState Intern(const TRecord& record);

    std::shared_ptr<const TSyntaxLanguage> Lang;
    std::vector<TRecord> Records;
    std::unordered_map<std::string, TState> Ids;
};
