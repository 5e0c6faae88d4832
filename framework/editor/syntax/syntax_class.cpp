// The names definition files give the syntax classes.
#include "framework/editor/syntax/syntax_class.h"

#include <array>

namespace {

// The position of a name is the value of its TSyntaxClass, so both lists must keep the same order.
// A missing name would still compile and leave an empty text at the end.
constexpr std::array<std::string_view, SyntaxClassCount> ClassNames = {
    "normal",       "comment", "string",   "character", "number", "keyword", "type",
    "preprocessor", "label",   "variable", "heading",   "added",  "removed", "emphasis",
};

}  // namespace

// The comparison is exact: "comment" is found, "Comment" is not.
std::optional<TSyntaxClass> SyntaxClassNamed(std::string_view name) {
    for (std::size_t i = 0; i < ClassNames.size(); ++i) {
        if (ClassNames[i] == name)
            return static_cast<TSyntaxClass>(i);
    }
    return std::nullopt;
}

std::string_view SyntaxClassName(TSyntaxClass syntaxClass) {
    return ClassNames[static_cast<std::size_t>(syntaxClass)];
}
