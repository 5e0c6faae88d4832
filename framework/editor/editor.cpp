// TEditor: construction, the view's state, and editing the text through one replace primitive
// that records undo, with undo and redo. The other concerns live beside it in editor_*.cpp.
#include "framework/editor/editor.h"

#include <algorithm>
#include <new>
#include <optional>

#include "framework/core/group.h"
#include "framework/editor/core/text_conversion.h"
#include "framework/editor/core/utf8_reading.h"
#include "framework/editor/editor_context.h"
#include "framework/editor/files/file_io.h"
#include "framework/editor/indicator.h"
#include "framework/editor/syntax/syntax_lines.h"
#include "framework/windows/scroll_bar.h"

namespace {

// The horizontal scroll range before the cursor has been further right.
constexpr int MinLineLimit = 256;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TEditor::TEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                 TIndicator* indicator)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), Indicator(indicator) {
    GrowMode = gfGrowHiX | gfGrowHiY;
    Options |= ofSelectable;
    EventMask = evMouseDown | evKeyDown | evPaste | evCommand | evBroadcast | evMouseWheel;
    Limit = {MinLineLimit, 1};
    ShowCursor();
    Update(false);
    EditorContext().Editors.push_back(this);
}

TEditor::~TEditor() {
    if (Clipboard == this)
        Clipboard = nullptr;
    std::vector<TEditor*>& editors = EditorContext().Editors;
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
}

TPalette TEditor::GetPalette() const {
    return "\x06\x07";
}

bool TEditor::Valid(TCommand) {
    return IsValid;
}

void TEditor::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state == sfActive && enable) {
        // The texts worked in last are the nearest for word completion.
        std::vector<TEditor*>& editors = EditorContext().Editors;
        if (const auto it = std::find(editors.begin(), editors.end(), this); it != editors.end())
            std::rotate(editors.begin(), it, it + 1);
    }
    if (state == sfActive) {
        for (TView* v : {static_cast<TView*>(HScrollBar), static_cast<TView*>(VScrollBar),
                         static_cast<TView*>(Indicator)}) {
            if (v != nullptr) {
                if (enable)
                    v->Show();
                else
                    v->Hide();
            }
        }
        // The commands follow the window, not the focus: a menu or a box opened above the
        // active window leaves them to it.
        if (enable)
            UpdateCommands();
        else
            DisableEditCommands();
    }
}

void TEditor::ChangeBounds(const TRect& bounds) {
    const int oldWidth = Size.X;
    TView::ChangeBounds(bounds);
    // A wider view scrolls back left as far as the cursor allows, so a window shrunk and grown
    // back shows its lines from the start again; a smaller one still shows the cursor.
    if (Size.X > oldWidth)
        Delta.X = std::min(Delta.X, std::max(0, CurPos.X - TextWidth() + 1));
    Update(true);
}

void TEditor::SetText(std::string_view text) {
    Buffer = TTextBuffer(text);
    TextReplaced(HasCrLfLineEnds(Buffer));
}

void TEditor::SetEncoding(TTextEncoding encoding, bool invalidBytes) {
    Metrics = TTextMetrics(encoding);
    InvalidBytes = encoding == TTextEncoding::Utf8 && invalidBytes;
}

void TEditor::ChooseEncoding() {
    TEncodingChoice choice{Encoding(), InvalidBytes, Encoding(), false};
    if (AskEditor<edEncoding>(choice) != cmOK || choice.Chosen == Encoding())
        return;
    if (choice.Convert)
        ConvertTextTo(choice.Chosen);
    else
        ReadTextAs(choice.Chosen);
}

void TEditor::ReadTextAs(TTextEncoding encoding) {
    EndTypingGroup();
    History.Boundary();
    SetEncoding(encoding, encoding == TTextEncoding::Utf8 && !IsAllUtf8(Buffer));
    // The cursor at the start of the character it is in now.
    const Pos lineStart = Buffer.LineStart(CurPtr);
    Pos at = std::max(lineStart, TextStart());
    for (Pos next = Metrics.NextChar(Buffer, at); next <= CurPtr && next > at;
         next = Metrics.NextChar(Buffer, at))
        at = next;
    SetSelect(at, at, false);
    EncodingChanged();
    DrawView();
}

bool TEditor::ConvertTextTo(TTextEncoding encoding) {
    EndTypingGroup();
    const TTextEncoding from = Encoding();
    // A UTF-8 text's byte order mark stays behind: the other encodings have none.
    const Pos start = TextStart();
    std::string converted;
    char32_t missing = 0;
    try {
        if (!ConvertText(Buffer.Text(start, Buffer.End() - start), from, encoding, converted,
                         missing)) {
            TEncodingRefusal refusal{missing, encoding};
            AskEditor<edNoEncodingChar>(refusal);
            return false;
        }
    } catch (const std::bad_alloc&) {
        AskEditor<edOutOfMemory>();
        return false;
    }
    const std::size_t line = Buffer.LineOf(CurPtr);
    if (!Buffer.Empty()) {
        History.Boundary();
        if (!ReplaceRange(Pos(), Buffer.End(), converted))
            return false;
        if (CanUndo)
            History.TagLastStep(static_cast<std::uint16_t>(1 + static_cast<int>(from) * 8 +
                                                           static_cast<int>(encoding)));
        History.Boundary();
    }
    SetEncoding(encoding);
    // The line ends are the same: the cursor to the start of its line.
    const Pos at = std::max(Buffer.LineStartOf(line), TextStart());
    SetSelect(at, at, false);
    EncodingChanged();
    DrawView();
    return true;
}

void TEditor::EncodingChanged() {
    if (Owner != nullptr) {
        TEvent shown = TEvent::Broadcast(cmUpdateTitle, this);
        Owner->HandleEvent(shown);
    }
}

TEditor::Pos TEditor::TextStart() const {
    const Pos start;
    if (Encoding() != TTextEncoding::Utf8 || Buffer.Size() < BytesIn(ByteOrderMark))
        return start;
    for (std::size_t i = 0; i < ByteOrderMark.size(); ++i) {
        if (Buffer.At(Pos(i)) != ByteOrderMark[i])
            return start;
    }
    return start + BytesIn(ByteOrderMark);
}

void TEditor::TextReplaced(bool crLf) {
    EndTypingGroup();
    History.Clear();
    CrLfText = crLf;
    CurPtr = SelStart = SelEnd = SelectAnchor = TextStart();
    Delta = {};
    Limit = {MinLineLimit, 1};
    Modified = false;
    Selecting = false;
    KeepGoal = false;
    Update(false);
}

bool TEditor::ReplaceRange(Pos from, Pos to, std::string_view text, TUndoRun run) {
    const TEditState before{CurPtr, SelStart, SelEnd};
    try {
        const bool record = CanUndo;
        std::string removed = record && to > from ? Buffer.Text(from, to - from) : std::string();
        if (record && to > from && !text.empty())
            History.BeginGroup();
        try {
            // Out of memory, the text stays as it was, with undo or without.
            Buffer.Replace(from, to - from, text);
        } catch (const std::bad_alloc&) {
            if (record && to > from && !text.empty())
                History.EndGroup();
            throw;
        }
        if (record) {
            try {
                const bool erased = run == TUndoRun::BackSpace || run == TUndoRun::Delete;
                if (to > from && erased && text.empty())
                    History.RecordErased(from, std::move(removed), before, run);
                else if (to > from)
                    History.RecordDelete(from, std::move(removed), before);
                if (run == TUndoRun::Typing && to == from)
                    History.RecordTyped(from, text, before);
                else
                    History.RecordInsert(from, text, before);
            } catch (const std::bad_alloc&) {
                History.Clear();  // a half-recorded step could not be taken back correctly
            }
            if (to > from && !text.empty())
                History.EndGroup();
        }
    } catch (const std::bad_alloc&) {
        AskEditor<edOutOfMemory>();
        return false;
    }
    Modified = true;
    return true;
}

bool TEditor::InsertText(std::string_view text, bool selectText, TUndoRun run) {
    EndTypingGroup();
    Selecting = false;
    KeepGoal = false;
    const Pos at = SelStart;
    if (!HasSelection() && text.empty())
        return true;
    if (!ReplaceRange(SelStart, SelEnd, text, run))
        return false;
    if (selectText)
        SetSelect(at, at + BytesIn(text), false);
    else
        SetSelect(at + BytesIn(text), at + BytesIn(text), false);
    return true;
}

bool TEditor::ConvertForText(std::string_view text, TTextEncoding from, std::string& out) {
    char32_t missing = 0;
    if (ConvertText(text, from, Encoding(), out, missing))
        return true;
    RefuseChar(missing);
    return false;
}

void TEditor::RefuseChar(char32_t ch) {
    AskEditor<edNoCodePageChar>(ch);
}

void TEditor::DeleteRange(Pos from, Pos to, bool delSelect, TUndoRun run) {
    if (HasSelection() && delSelect) {
        DeleteSelect();
        return;
    }
    from = std::max(from, TextStart());
    if (from < to && ReplaceRange(from, to, {}, run))
        SetSelect(from, from, false);
}

void TEditor::Undo() {
    TakeBack(true);
}

void TEditor::Redo() {
    TakeBack(false);
}

void TEditor::TakeBack(bool undo) {
    EndTypingGroup();
    if (!CanUndo)
        return;
    std::optional<TEditState> state;
    const std::uint16_t tag = undo ? History.TagToUndo() : History.TagToRedo();
    try {
        state = undo ? History.Undo(Buffer) : History.Redo(Buffer);
    } catch (const std::bad_alloc&) {
        AskEditor<edOutOfMemory>();
        return;
    }
    if (!state)
        return;
    if (tag != 0) {
        // A conversion: the text is read in the encoding it had before, or after, it.
        SetEncoding(static_cast<TTextEncoding>(undo ? (tag - 1) / 8 : (tag - 1) % 8));
        EncodingChanged();
    }
    Modified = !History.AtSavePoint();
    Selecting = false;
    KeepGoal = false;
    const bool cursorAtStart = state->Cursor == state->SelStart && state->SelStart != state->SelEnd;
    SetSelect(state->SelStart, state->SelEnd, cursorAtStart);
    if (CurPtr != state->Cursor)
        SetCurPtr(state->Cursor, smNone);
}
