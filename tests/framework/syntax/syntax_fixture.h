// Helpers of the syntax tests: the shipped definitions, and a line's classes written as one
// letter per byte so that a fixture and its expectation stand one above the other.
#pragma once

#include <string>
#include <vector>

#include "framework/editor/syntax/syntax_catalog.h"

// . normal  c comment  s string  h character  n number  k keyword  t type  p preprocessor
// l label  v variable  H heading  a added  r removed  e emphasis
inline char ClassLetter(TSyntaxClass c) {
    return ".cshnktplvHare"[static_cast<int>(c)];
}

inline TSyntaxCatalog& ShippedCatalog() {
    static TSyntaxCatalog catalog = [] {
        TSyntaxCatalog c;
        c.LoadFolders({KE_SYNTAX_SOURCE_DIR});
        return c;
    }();
    return catalog;
}

// The letters of each line, the lines run one after the other from the initial state.
inline std::vector<std::string> ClassLetters(TSyntaxHighlighter& highlighter,
                                             const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    TSyntaxHighlighter::TState state = TSyntaxHighlighter::Initial;
    for (const std::string& line : lines) {
        std::vector<TSyntaxClass> classes(line.size());
        state = highlighter.Highlight(line, state, classes.data());
        std::string letters;
        for (const TSyntaxClass c : classes)
            letters += ClassLetter(c);
        out.push_back(letters);
    }
    return out;
}
