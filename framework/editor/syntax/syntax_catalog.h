// TSyntaxCatalog: the languages read from the definition files (*.syn) of a list of folders,
// later folders adding languages or replacing those of the same name, and the choice of a
// language for a file by its name and, failing that, its first line. A definition is read whole
// only when its language is first chosen (or its faults are asked for). Broken files are kept
// as faults for the program to report; their languages stay out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/editor/syntax/syntax_definition.h"
#include "framework/editor/syntax/syntax_highlighter.h"

struct TSyntaxFault {
    std::string File;  // the path as read
    TSyntaxDefinitionError Error;
};

class TSyntaxCatalog {
  public:
    // Definition files larger than this are refused: a definition is a page or two.
    static constexpr std::size_t MaxDefinitionSize = 256 * 1024;

    // Reads every *.syn file of each folder through the current host, in name order.
    void LoadFolders(const std::vector<std::string>& folders);
    // One definition given as text (tests, and what LoadFolders reads).
    void Add(std::string_view text, std::string_view fileName);

    // The highlighter for a file named name (a path; its last part counts) whose first line is
    // firstLine; nullptr when no language fits. Shared by every text of that language.
    std::shared_ptr<TSyntaxHighlighter> For(std::string_view name, std::string_view firstLine);
    std::shared_ptr<TSyntaxHighlighter> Named(std::string_view languageName);

    // Every definition read whole first.
    const std::vector<TSyntaxFault>& Faults();
    std::size_t LanguageCount();

  private:
    struct TEntry {
        TSyntaxLanguage Header;  // name and patterns
        std::string Text;        // the definition, until read whole
        std::shared_ptr<const TSyntaxLanguage> Language;
        bool Broken = false;
        std::shared_ptr<TSyntaxHighlighter> Highlighter;  // made when first asked for
    };
    // Reads the definition whole, once; false when it is broken.
    bool Compile(TEntry& entry);
    void CompileAll();
    // nullptr for a broken definition.
    std::shared_ptr<TSyntaxHighlighter> HighlighterOf(TEntry& entry);

    std::vector<TEntry> Languages;  // a replaced language keeps its place; the later ones win
    std::vector<TSyntaxFault> FaultList;
};
