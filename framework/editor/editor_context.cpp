// The one TEditorContext, and the editor views' names for its fields.
#include "framework/editor/editor_context.h"

#include "framework/editor/editor.h"

namespace {

// Holds the one shared context and binds the views' older names to its fields. The names are
// references, so a write through either path is seen through the other and nothing has to be kept
// in step.
TEditorContext TheEditorContext;

}  // namespace

TEditorContext& EditorContext() {
    return TheEditorContext;
}

// A reference cannot be bound anew: assigning to Clipboard changes the field itself, and while
// that is null ClipCopy and ClipPaste do nothing.
TEditorDialog& EditorDialog = TheEditorContext.Dialog;
TEditor*& Clipboard = TheEditorContext.Clipboard;
TClipboardCopied& ClipboardCopied = TheEditorContext.ClipboardCopied;
TTextEncoding& TEditor::NewTextEncoding = TheEditorContext.NewTextEncoding;
ShortString& TEditor::FindStr = TheEditorContext.FindStr;
ShortString& TEditor::ReplaceStr = TheEditorContext.ReplaceStr;
std::uint32_t& TEditor::EditorFlags = TheEditorContext.EditorFlags;
ShortString& TEditor::PatternStr = TheEditorContext.PatternStr;
ShortString& TEditor::PatternReplaceStr = TheEditorContext.PatternReplaceStr;
std::uint32_t& TEditor::PatternFlags = TheEditorContext.PatternFlags;
bool& TEditor::PatternSearchedLast = TheEditorContext.PatternSearchedLast;
bool& TEditor::PatternReplacedLast = TheEditorContext.PatternReplacedLast;
std::array<std::uint8_t, SyntaxClassCount>& TEditor::SyntaxForeground =
    TheEditorContext.SyntaxForeground;
bool& TEditor::SyntaxColoursWanted = TheEditorContext.SyntaxColoursWanted;
TEditorClock& TEditor::Clock = TheEditorContext.Clock;
