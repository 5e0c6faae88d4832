// TEditor's block: the selected text, deleting it, taking another editor's, and cut, copy and
// paste through the Clipboard editor.
#include "framework/editor/editor.h"

#include <new>

#include "framework/editor/core/text_conversion.h"

bool TEditor::InsertFrom(TEditor* editor) {
    if (editor == nullptr)
        return false;
    std::string text;
    try {
        if (!ConvertForText(editor->SelectedText(), editor->Encoding(), text))
            return false;
    } catch (const std::bad_alloc&) {
        // The block does not fit twice: both texts stay as they are.
        AskEditor<edOutOfMemory>();
        return false;
    }
    return InsertText(text, IsClipboard());
}

std::string TEditor::SelectedText() const {
    return Buffer.Text(SelStart, SelEnd - SelStart);
}

void TEditor::DeleteSelect() {
    InsertText({}, false);
}

bool TEditor::ClipCopy() {
    if (Clipboard == nullptr || Clipboard == this || !HasSelection())
        return false;
    const bool copied = Clipboard->InsertFrom(this);
    Selecting = false;
    Update(false);
    if (copied && ClipboardCopied) {
        try {
            ClipboardCopied(ClipboardText(SelectedText(), Encoding()));
        } catch (const std::bad_alloc&) {
            AskEditor<edOutOfMemory>();
        }
    }
    return copied;
}

void TEditor::ClipCut() {
    if (ClipCopy())
        DeleteSelect();
}

void TEditor::ClipPaste() {
    if (Clipboard != nullptr && Clipboard != this && Clipboard->HasSelection())
        InsertFrom(Clipboard);
}
