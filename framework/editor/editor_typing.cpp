// TEditor's typing: typed characters in the text's encoding, overwriting, Enter with
// auto-indent, pasted text, and the keys typed ahead that go into the text in one insert.
#include "framework/editor/editor.h"

#include <algorithm>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "framework/core/code_page_437.h"
#include "framework/editor/editor_typed_keys.h"
#include "framework/editor/files/file_io.h"

bool TEditor::EncodeTyped(const TKeyDownEvent& key, std::string& typed, char32_t& missing) const {
    const std::uint8_t code = key.CharCode();
    if (code == '\t') {
        typed.assign(1, '\t');
    } else if (Encoding() == TTextEncoding::Cp437 && IsTypedChar(code)) {
        typed.assign(1, static_cast<char>(code));
    } else {
        const char32_t ch = key.Unicode != 0 ? key.Unicode : cp437::Glyphs[code];
        typed.clear();
        if (!Metrics.Encode(ch, typed)) {
            missing = ch;
            return false;
        }
    }
    return true;
}

bool TEditor::InsertTyped(const TKeyDownEvent& key) {
    std::string typed;
    char32_t missing = 0;
    if (!EncodeTyped(key, typed, missing)) {
        RefuseChar(missing);
        return false;
    }
    if (!Overwrite || HasSelection())
        return InsertText(typed, false, TUndoRun::Typing);
    // A run of overwriting is one undo step, as a run of inserting is.
    if (CanUndo && !TypingGroup) {
        History.BeginGroup();
        TypingGroup = true;
    }
    KeepGoal = false;
    const Pos at = CurPtr;
    const Pos to = at < Buffer.LineEnd(at) ? Metrics.NextChar(Buffer, at) : at;
    if (!ReplaceRange(at, to, typed))
        return false;
    SetSelect(at + BytesIn(typed), at + BytesIn(typed), false);
    return true;
}

// Keys taken ahead of the text: their bytes, and pieces of them each recorded as its keys
// would be one by one.
struct TEditor::TTypedRun {
    using TKind = TTypedPiece::TKind;
    std::string Bytes;
    std::vector<TTypedPiece> Pieces;
    std::size_t LineStart = std::string::npos;  // of the cursor's line in Bytes, if there

    // Characters with no line end in them.
    void AddText(std::string_view bytes) {
        if (!Pieces.empty() && Pieces.back().Kind == TKind::Typed)
            Pieces.back().End += bytes.size();
        else
            Pieces.push_back({Bytes.size() + bytes.size(), TKind::Typed});
        Bytes += bytes;
    }
    // A typed key's bytes; a line feed among them would start the cursor's line anew.
    void AddKey(std::string_view bytes) {
        if (const std::size_t lf = bytes.rfind('\n'); lf != std::string_view::npos)
            LineStart = Bytes.size() + lf + 1;
        AddText(bytes);
    }
    void AddEnter(const TEditor& editor) {
        LineStart = editor.AppendNewLine(Bytes, LineStart);
        Pieces.push_back({Bytes.size(), TKind::Enter});
    }
    // After the bytes went into the text.
    void Clear() {
        Bytes.clear();
        Pieces.clear();
        LineStart = std::string::npos;
    }
};

bool TEditor::InsertRun(TTypedRun& run) {
    if (run.Bytes.empty())
        return true;
    const Pos at = CurPtr;
    // One insert for all of it; when that finds no memory, piece by piece as far as there is.
    std::size_t fitted = run.Pieces.size();
    try {
        Buffer.Insert(at, run.Bytes);
    } catch (const std::bad_alloc&) {
        std::size_t from = 0;
        for (fitted = 0; fitted < run.Pieces.size(); ++fitted) {
            const std::size_t end = run.Pieces[fitted].End;
            try {
                Buffer.Insert(at + TByteCount(from),
                              std::string_view(run.Bytes).substr(from, end - from));
            } catch (const std::bad_alloc&) {
                break;
            }
            from = end;
        }
    }
    const std::size_t end = fitted > 0 ? run.Pieces[fitted - 1].End : 0;
    if (fitted > 0) {
        Modified = true;
        if (CanUndo)
            History.RecordRun(at, std::string_view(run.Bytes).substr(0, end),
                              std::span(run.Pieces).first(fitted), {CurPtr, SelStart, SelEnd});
    }
    CurPtr = SelStart = SelEnd = SelectAnchor = at + TByteCount(end);
    const bool whole = fitted == run.Pieces.size();
    run.Clear();
    if (!whole)
        AskEditor<edOutOfMemory>();
    return whole;
}

void TEditor::TypeWaitingKeys(std::string_view first) {
    // Characters, Tabs and Enters that already wait behind a typed character go in at once, as
    // key by key they would: the same bytes and the same undo steps, but the text takes them in
    // one insert, and the cursor, the view and the commands follow once. Anything else stays
    // for the event loop, so hot keys, Alt, Ctrl and function keys reach their views, and so
    // does a character this text refuses.
    TTypedRun run;
    bool took = !first.empty();
    if (took)
        run.AddKey(first);
    std::string typed;
    TEvent next;
    for (;;) {
        // Printable ASCII and Tab are the same byte in every encoding of a text: taken as they
        // come, up to each Enter.
        if (const std::string_view text = PeekText(); !text.empty()) {
            run.Bytes.reserve(run.Bytes.size() + text.size());
            for (std::size_t from = 0; from < text.size();) {
                const std::size_t enter = std::min(text.find('\r', from), text.size());
                if (enter > from)
                    run.AddText(text.substr(from, enter - from));
                if (enter < text.size())
                    run.AddEnter(*this);
                from = enter + 1;
            }
            TakeText(text.size());
            took = true;
            continue;
        }
        // Reading on may end the program or change the screen: what was taken goes in first.
        if (!InsertRun(run) || !PeekEvent(next) || next.What != evKeyDown ||
            (next.KeyDown.ControlKeyState & (kbAltShift | kbCtrlShift)))
            break;
        const TKeyDownEvent& key = next.KeyDown;
        if (key.CharCode() == '\r') {
            run.AddEnter(*this);
        } else {
            char32_t missing = 0;
            if (!TypesText(key) || !EncodeTyped(key, typed, missing))
                break;
            run.AddKey(typed);
        }
        TakeEvent();
        took = true;
    }
    InsertRun(run);
    if (took)
        SetSelect(CurPtr, CurPtr, false);
}

void TEditor::EndTypingGroup() {
    if (TypingGroup) {
        History.EndGroup();
        TypingGroup = false;
    }
}

void TEditor::InsertPasted(std::string_view pasted, bool utf8) {
    // Pasted text is one undo step of its own, with no indentation added.
    std::string own;
    const TTextEncoding from = utf8 ? TTextEncoding::Utf8 : TTextEncoding::Cp437;
    if (from != Encoding() && !ConvertForText(pasted, from, own))
        return;
    const std::string_view text = from != Encoding() ? std::string_view(own) : pasted;
    History.Boundary();
    const std::string_view lineEnd = LineEndFor(CrLfText);
    if (lineEnd == "\n") {
        InsertText(text, false);
    } else {
        std::string converted;
        converted.reserve(text.size() + text.size() / 32);
        for (char ch : text) {
            if (ch == '\n')
                converted += lineEnd;
            else
                converted.push_back(ch);
        }
        InsertText(converted, false);
    }
    History.Boundary();
}

std::size_t TEditor::AppendNewLine(std::string& pending, std::size_t lineStart) const {
    if (lineStart == std::string::npos)
        return AppendNewLineInText(pending);
    // The blanks that begin the cursor's line, which lies all in `pending`.
    std::size_t to = lineStart;
    if (AutoIndent) {
        while (to < pending.size() && (pending[to] == ' ' || pending[to] == '\t'))
            ++to;
    }
    pending.append(LineEndFor(CrLfText));
    const std::size_t newLine = pending.size();
    if (to > lineStart)
        pending.append(pending, lineStart, to - lineStart);
    return newLine;
}

std::size_t TEditor::AppendNewLineInText(std::string& pending) const {
    // The blanks that begin the cursor's line in the text up to the cursor, and when they
    // reach it, those that begin `pending`.
    Pos from;
    Pos to;
    std::size_t typed = 0;
    if (AutoIndent) {
        from = to = std::max(Buffer.LineStart(CurPtr), TextStart());
        while (to < CurPtr && (Buffer.At(to) == ' ' || Buffer.At(to) == '\t'))
            ++to;
        if (to == CurPtr) {
            while (typed < pending.size() && (pending[typed] == ' ' || pending[typed] == '\t'))
                ++typed;
        }
    }
    pending.append(LineEndFor(CrLfText));
    const std::size_t newLine = pending.size();
    if (to > from) {
        const auto [first, second] = Buffer.Pieces(from, to);
        pending.append(first).append(second);
    }
    if (typed > 0)
        pending.append(pending, 0, typed);
    return newLine;
}

void TEditor::NewLine() {
    std::string text;
    AppendNewLine(text, std::string::npos);
    // Enter with its indentation ends the run of typing it joins.
    InsertText(text, false, TUndoRun::Typing);
    History.Boundary();
}

void TEditor::EndRunAfterPause() {
    const auto now = Clock();
    if (now - LastEdit >= std::chrono::seconds(1)) {
        EndTypingGroup();
        History.Boundary();
    }
    LastEdit = now;
}
