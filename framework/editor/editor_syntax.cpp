// TEditor's syntax colours: the language of the text, the switch for this editor, the
// classes' colours the program chose for its palette, and the guessed states put right while
// nothing waits.
#include "framework/editor/editor.h"
#include "framework/editor/syntax/syntax_lines.h"

void TEditor::SetSyntax(std::shared_ptr<TSyntaxHighlighter> highlighter) {
    if (highlighter == nullptr)
        Syntax.reset();
    else if (Syntax == nullptr || &Syntax->Highlighter() != highlighter.get())
        Syntax = std::make_unique<TSyntaxLines>(std::move(highlighter));
    DrawView();
}

bool TEditor::SyntaxShown() const {
    return Syntax != nullptr && !SyntaxOff && SyntaxColoursWanted;
}

void TEditor::ToggleSyntax() {
    SyntaxOff = !SyntaxOff;
    DrawView();
}

std::string TEditor::SyntaxName() const {
    return Syntax != nullptr ? Syntax->Highlighter().Language().Name : std::string();
}

void TEditor::SettleSyntax(bool& more) {
    if (!SyntaxShown())
        return;
    FollowTextChanges();  // the wrapped rows are told too
    // A slice a few milliseconds long: keys typed meanwhile wait no longer than that.
    if (Syntax->Settle(Buffer, TByteCount(TSyntaxLines::ResyncBytes.Count() / 4)))
        DrawView();
    more = more || !Syntax->Settled();
}
