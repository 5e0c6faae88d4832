// Reads the input as a syntax definition; one that is accepted then colours the input's own
// lines, twice, from the state each line ends in. A fault must be reported with a line inside
// the input, the classes must be whole, and the same line from the same state must give the
// same classes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/editor/syntax/syntax_definition.h"
#include "framework/editor/syntax/syntax_highlighter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TSyntaxDefinitionError error;
    std::optional<TSyntaxLanguage> language = ParseSyntaxDefinition(text, "fuzz.syn", error);
    if (!language) {
        std::size_t lines = 1;
        for (const char c : text)
            lines += c == '\n' ? 1 : 0;
        if (error.Line == 0 || error.Line > lines || error.Reason.empty())
            std::abort();
        return 0;
    }
    TSyntaxHighlighter highlighter(std::make_shared<const TSyntaxLanguage>(std::move(*language)));
    TSyntaxHighlighter::TState state = TSyntaxHighlighter::Initial;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        std::vector<TSyntaxClass> first(line.size(), static_cast<TSyntaxClass>(0xFF));
        std::vector<TSyntaxClass> second(line.size());
        const TSyntaxHighlighter::TState next = highlighter.Highlight(line, state, first.data());
        if (highlighter.Highlight(line, state, second.data()) != next || first != second)
            std::abort();
        for (const TSyntaxClass c : first) {
            if (static_cast<int>(c) >= SyntaxClassCount)
                std::abort();
        }
        state = next;
        at = end + 1;
    }
    return 0;
}
