// TEditor: key conversion, commands, editing through one replace primitive that records undo,
// drawing of the visible rows only, mouse selection, find and replace, and the clipboard.
#include "framework/editor/editor.h"

#include <algorithm>
#include <climits>
#include <new>
#include <optional>
#include <vector>

#include "framework/core/code_page_437.h"
#include "framework/core/text_mode.h"
#include "framework/core/word_star_keys.h"
#include "framework/core/work_progress.h"
#include "framework/editor/core/byte_scan.h"
#include "framework/editor/core/text_conversion.h"
#include "framework/editor/core/text_search.h"
#include "framework/editor/files/editor_texts.h"
#include "framework/editor/files/file_io.h"
#include "framework/editor/indicator.h"
#include "framework/windows/scroll_bar.h"

TTextEncoding TEditor::NewTextEncoding = TTextEncoding::Cp437;
ShortString TEditor::FindStr;
ShortString TEditor::ReplaceStr;
std::uint32_t TEditor::EditorFlags = efPromptOnReplace;

namespace {

// The horizontal scroll range before the cursor has been further right.
constexpr int MinLineLimit = 256;
// Find and replace all go through the text in pieces of this size, looking at the keys
// between them.
constexpr std::size_t SearchPiece = 4 * 1024 * 1024;
constexpr std::size_t ReplacePiece = 1024 * 1024;

struct KeyBinding {
    TKeyCode Key;
    TCommand Command;
};

// The editor's own control letters by character code (drivers differ in the scan code they
// report); the other WordStar letters stand for their cursor keys (CtrlToArrow).
constexpr KeyBinding ControlKeys[] = {
    {'A' - '@', cmWordLeft}, {'F' - '@', cmWordRight},  {'L' - '@', cmSearchAgain},
    {'M' - '@', cmNewLine},  {'O' - '@', cmIndentMode}, {'T' - '@', cmDelWord},
    {'U' - '@', cmUndo},     {'Y' - '@', cmDelLine},
};

// Keys by full code: those without a character, and the cursor keys the WordStar letters
// stand for (Backspace among them).
constexpr KeyBinding SpecialKeys[] = {
    {kbLeft, cmCharLeft},
    {kbRight, cmCharRight},
    {kbCtrlLeft, cmWordLeft},
    {kbCtrlRight, cmWordRight},
    {kbHome, cmLineStart},
    {kbEnd, cmLineEnd},
    {kbUp, cmLineUp},
    {kbDown, cmLineDown},
    {kbPgUp, cmPageUp},
    {kbPgDn, cmPageDown},
    {kbCtrlPgUp, cmTextStart},
    {kbCtrlPgDn, cmTextEnd},
    {kbCtrlHome, cmWindowStart},
    {kbCtrlEnd, cmWindowEnd},
    {kbIns, cmInsMode},
    {kbDel, cmDelChar},
    {kbShiftIns, cmPaste},
    {kbShiftDel, cmCut},
    {kbCtrlIns, cmCopy},
    {kbCtrlDel, cmClear},
    {kbBack, cmBackSpace},
    {kbShiftF9, cmRedo},
    {kbAltG, cmGotoLine},
};

// Second keys after ^Q and ^K, by letter.
constexpr KeyBinding QuickKeys[] = {
    {'A', cmReplace},  {'C', cmTextEnd},   {'D', cmLineEnd},   {'F', cmFind},
    {'H', cmDelStart}, {'R', cmTextStart}, {'S', cmLineStart}, {'Y', cmDelEnd},
};
constexpr KeyBinding BlockKeys[] = {
    {'B', cmStartSelect}, {'C', cmPaste}, {'H', cmHideSelect}, {'K', cmEndSelect}, {'Y', cmCut},
};

template <std::size_t N>
TCommand Lookup(const KeyBinding (&table)[N], TKeyCode key) {
    for (const KeyBinding& b : table) {
        if (b.Key == key)
            return b.Command;
    }
    return 0;
}

// Bytes a key types into the text: tab and everything from the space up, but DEL.
bool IsTypedChar(std::uint8_t ch) {
    return ch == '\t' || (ch >= 0x20 && ch != 0x7F);
}

// A key that types a character: one with a code page 437 byte, or one that has only Unicode.
bool TypesText(const TKeyDownEvent& key) {
    return IsTypedChar(key.CharCode()) ||
           (key.KeyCode == kbNoKey && key.Unicode >= 0x20 && key.Unicode != 0x7F);
}

// The encoding of what the input lines give (find and replace texts).
TTextEncoding InputEncoding() {
    return UnicodeScreen() ? TTextEncoding::Utf8 : TTextEncoding::Cp437;
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

int ClampToInt(std::size_t value) {
    return value > static_cast<std::size_t>(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(value);
}

const TCommandSet& EditCommands() {
    static const TCommandSet commands{cmCut,   cmCopy, cmPaste,   cmUndo,        cmRedo,
                                      cmClear, cmFind, cmReplace, cmSearchAgain, cmGotoLine};
    return commands;
}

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
}

TEditor::~TEditor() {
    if (Clipboard == this)
        Clipboard = nullptr;
}

TPalette TEditor::GetPalette() const {
    return "\x06\x07";
}

bool TEditor::Valid(TCommand) {
    return IsValid;
}

// Drawing ------------------------------------------------------------------------------------

void TEditor::Draw() {
    const std::uint16_t colors = GetColor(0x0201);
    const auto normal = static_cast<std::uint8_t>(colors & 0xFF);
    const auto selected = static_cast<std::uint8_t>(colors >> 8);
    const std::size_t left = static_cast<std::size_t>(Delta.X);
    const int width = std::min(Size.X, TDrawBuffer::MaxWidth);
    const std::size_t right = left + static_cast<std::size_t>(width);
    std::size_t line = static_cast<std::size_t>(Delta.Y);
    Pos lineStart = line < Buffer.LineCount() ? Buffer.LineStartOf(line) : Buffer.Size();
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y, ++line) {
        if (line >= Buffer.LineCount()) {
            // Below the text every row is blank: they are written at once.
            b.MoveChar(0, ' ', normal, width);
            WriteLine(0, y, width, Size.Y - y, b);
            break;
        }
        Pos p = lineStart;
        std::size_t col = 0;
        // Printable ASCII not followed by a combining mark is its own glyph, one cell wide, in
        // every encoding: such a run is written as it stands in the text, in up to three parts
        // (before, inside and after the selection).
        auto drawRun = [&](std::string_view run) {
            const Pos end = p + run.size();
            const Pos selFrom = std::clamp(SelStart, p, end);
            const Pos selTo = std::clamp(SelEnd, selFrom, end);
            const int x = static_cast<int>(col - left);
            if (selFrom == selTo) {
                b.MoveAscii(x, run, normal);
            } else {
                b.MoveAscii(x, run.substr(0, selFrom - p), normal);
                b.MoveAscii(x + static_cast<int>(selFrom - p),
                            run.substr(selFrom - p, selTo - selFrom), selected);
                b.MoveAscii(x + static_cast<int>(selTo - p), run.substr(selTo - p), normal);
            }
            col += run.size();
            p = end;
        };
        // The text writes its cells whole, one after the other; blanks fill the row around.
        int textFrom = 0;
        Pos lineEnd = TTextBuffer::NotFound;
        if (left == 0) {
            // From column 0 the line is drawn from its start (what the search for the column
            // would pass over there takes no cells). Its first run stops where the line ends,
            // as no line end is printable: when a LF or CR LF follows it, the line ends there.
            drawRun(AsciiRun(p, Buffer.Size(), right));
            if (p == Buffer.Size() || Buffer.At(p) == '\n' ||
                (Buffer.At(p) == '\r' && p + 1 < Buffer.Size() && Buffer.At(p + 1) == '\n'))
                lineEnd = p;
        } else {
            p = Metrics.PositionOfColumn(Buffer, lineStart, left);
            col = Metrics.ColumnOf(Buffer, p);
            if (col > left) {
                textFrom = static_cast<int>(std::min(col - left, right - left));
                b.MoveChar(0, ' ', normal, textFrom);
            }
        }
        if (lineEnd == TTextBuffer::NotFound)
            lineEnd = Buffer.LineEnd(p);
        while (p < lineEnd && col < right) {
            const std::string_view run =
                col >= left ? AsciiRun(p, lineEnd, right - col) : std::string_view();
            if (!run.empty()) {
                drawRun(run);
                continue;
            }
            const std::size_t cells = Metrics.CharWidth(Buffer, p, col);
            const Pos next = Metrics.NextChar(Buffer, p);
            const TTextGlyph glyph = Metrics.Glyph(Buffer, p, next);
            const std::uint8_t attr = p >= SelStart && p < SelEnd ? selected : normal;
            // A wide character that the edge of the view cuts shows as a placeholder.
            const bool whole = cells != 2 || (col >= left && col + 2 <= right);
            for (std::size_t c = std::max(col, left); c < col + cells && c < right; ++c) {
                TScreenCell& cell = b[static_cast<int>(c - left)];
                cell.Attr = attr;
                if (!whole)
                    b.PutGlyph(static_cast<int>(c - left), TDrawBuffer::CutGlyph, 1);
                else if (c == col)
                    b.PutGlyph(static_cast<int>(c - left), glyph.Char, cells == 2 ? 2 : 1,
                               glyph.Marks);
                else if (cells != 2)
                    b.PutGlyph(static_cast<int>(c - left), U' ', 1);  // a tab's blanks
            }
            col += cells;
            p = next;
        }
        const int textTo = col > left ? static_cast<int>(std::min(col, right) - left) : 0;
        const int blanksFrom = std::max(textFrom, textTo);
        b.MoveChar(blanksFrom, ' ', normal, width - blanksFrom);
        // The next line starts after the LF that ends this one (a CR before it included).
        lineStart = lineEnd >= Buffer.Size() ? Buffer.Size()
                                             : lineEnd + (Buffer.At(lineEnd) == '\r' ? 2 : 1);
        WriteLine(0, y, width, 1, b);
    }
}

std::string_view TEditor::AsciiRun(Pos p, Pos lineEnd, std::size_t cells) const {
    const auto [piece, rest] = Buffer.Pieces(p, lineEnd);
    std::size_t n = byte_scan::PrintableAsciiLength(piece.data(), std::min(piece.size(), cells));
    // The last one takes the marks that follow it, if any do.
    const char next = n < piece.size() ? piece[n] : !rest.empty() ? rest[0] : '\0';
    if (n > 0 && static_cast<unsigned char>(next) >= 0x80)
        --n;
    return piece.substr(0, n);
}

// Events -------------------------------------------------------------------------------------

void TEditor::ConvertEvent(TEvent& event) {
    if (event.What != evKeyDown)
        return;
    const TKeyCode key = event.KeyDown.KeyCode;
    const std::uint8_t ch = event.KeyDown.CharCode();
    TCommand command = 0;
    if (KeyState != Prefix::None) {
        TKeyCode letter = ch >= 1 && ch <= 26 ? static_cast<TKeyCode>('@' + ch) : ch;
        if (letter >= 'a' && letter <= 'z')
            letter = static_cast<TKeyCode>(letter - 'a' + 'A');
        command = KeyState == Prefix::Q ? Lookup(QuickKeys, letter) : Lookup(BlockKeys, letter);
        KeyState = Prefix::None;
        if (command == 0) {
            // An unknown second key ends the sequence and does nothing else.
            ClearEvent(event);
            return;
        }
    } else if (ch >= 1 && ch <= 26 && !(event.KeyDown.ControlKeyState & kbAltShift)) {
        if (ch == 'Q' - '@' || ch == 'K' - '@') {
            KeyState = ch == 'Q' - '@' ? Prefix::Q : Prefix::K;
            ClearEvent(event);
            return;
        }
        command = Lookup(ControlKeys, ch);
        if (command == 0)
            command = Lookup(SpecialKeys, CtrlToArrow(CtrlLetter(static_cast<char>('@' + ch))));
    } else if (ch == 0) {
        command = Lookup(SpecialKeys, key);
    }
    if (command != 0)
        event = TEvent::Command(command);
}

void TEditor::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if ((event.What & (evMouseDown | evCommand)) ||
        (event.What == evKeyDown && !(Overwrite && TypesText(event.KeyDown))))
        EndTypingGroup();
    std::uint8_t selectMode = Selecting ? smExtend : smNone;
    if (event.What == evKeyDown && (event.KeyDown.ControlKeyState & kbShift))
        selectMode = smExtend;
    ConvertEvent(event);
    switch (event.What) {
        case evMouseDown:
            TrackMouse(event);
            ClearEvent(event);
            break;
        case evMouseWheel:
            if (VScrollBar != nullptr)
                VScrollBar->HandleEvent(event);
            break;
        case evKeyDown:
            if (TypesText(event.KeyDown)) {
                std::string typed;
                char32_t missing = 0;
                if (!Overwrite && !HasSelection() && CurPtr == SelStart &&
                    EncodeTyped(event.KeyDown, typed, missing)) {
                    // Inserted where nothing is replaced, it goes in with the keys behind it,
                    // and the cursor and the commands follow once for all of them.
                    Selecting = false;
                    KeepGoal = false;
                    TypeWaitingKeys(typed);
                } else if (InsertTyped(event.KeyDown) && !Overwrite) {
                    TypeWaitingKeys();
                }
                ClearEvent(event);
            }
            break;
        case evPaste:
            InsertPasted(event.Paste.Text, event.Paste.Utf8);
            ClearEvent(event);
            break;
        case evCommand:
            if (DoCommand(event.Message.Command, selectMode))
                ClearEvent(event);
            break;
        case evBroadcast:
            if (event.Message.Command == cmScrollBarChanged && event.Message.InfoPtr != nullptr &&
                (event.Message.InfoPtr == HScrollBar || event.Message.InfoPtr == VScrollBar)) {
                ScrollBarsChanged();
            } else if (event.Message.Command == cmUpdateShown) {
                UpdateShown();
            }
            break;
        default:
            break;
    }
}

bool TEditor::DoCommand(TCommand command, std::uint8_t selectMode) {
    // Every command is a step of its own; only typed characters run together.
    History.Boundary();
    const std::size_t column = KeepGoal ? GoalColumn : static_cast<std::size_t>(CurPos.X);
    switch (command) {
        case cmCut:
            ClipCut();
            break;
        case cmCopy:
            ClipCopy();
            break;
        case cmPaste:
            ClipPaste();
            break;
        case cmUndo:
            Undo();
            break;
        case cmRedo:
            Redo();
            break;
        case cmGotoLine:
            GotoLine();
            break;
        case cmClear:
            DeleteSelect();
            break;
        case cmCharLeft:
            SetCurPtr(Metrics.PrevChar(Buffer, CurPtr), selectMode);
            break;
        case cmCharRight:
            SetCurPtr(Metrics.NextChar(Buffer, CurPtr), selectMode);
            break;
        case cmWordLeft:
            SetCurPtr(WordLeft(CurPtr), selectMode);
            break;
        case cmWordRight:
            SetCurPtr(WordRight(CurPtr), selectMode);
            break;
        case cmLineStart:
            SetCurPtr(Buffer.LineStart(CurPtr), selectMode);
            break;
        case cmLineEnd:
            SetCurPtr(Buffer.LineEnd(CurPtr), selectMode);
            break;
        case cmLineUp:
        case cmLineDown:
            SetCurPtr(LineMove(CurPtr, command == cmLineUp ? -1 : 1, column), selectMode);
            break;
        case cmPageUp:
        case cmPageDown: {
            const long page = std::max(1, Size.Y - 1);
            const long lines = command == cmPageUp ? -page : page;
            ScrollTo(Delta.X, static_cast<int>(std::max(0L, Delta.Y + lines)));
            SetCurPtr(LineMove(CurPtr, lines, column), selectMode);
            break;
        }
        case cmTextStart:
            SetCurPtr(0, selectMode);
            break;
        case cmTextEnd:
            SetCurPtr(Buffer.Size(), selectMode);
            break;
        case cmWindowStart:
        case cmWindowEnd: {
            const long line = command == cmWindowStart ? Delta.Y : Delta.Y + Size.Y - 1;
            SetCurPtr(LineMove(CurPtr, line - CurPos.Y, column), selectMode);
            break;
        }
        case cmNewLine:
            NewLine();
            break;
        case cmBackSpace:
            DeleteRange(Metrics.PrevChar(Buffer, CurPtr), CurPtr, true);
            break;
        case cmDelChar:
            DeleteRange(CurPtr, Metrics.NextChar(Buffer, CurPtr), true);
            break;
        case cmDelWord:
            DeleteRange(CurPtr, WordRight(CurPtr), false);
            break;
        case cmDelStart:
            DeleteRange(Buffer.LineStart(CurPtr), CurPtr, false);
            break;
        case cmDelEnd:
            DeleteRange(CurPtr, Buffer.LineEnd(CurPtr), false);
            break;
        case cmDelLine:
            DeleteRange(Buffer.LineStart(CurPtr), Buffer.NextLineStart(CurPtr), false);
            break;
        case cmInsMode:
            Overwrite = !Overwrite;
            SetState(sfCursorIns, Overwrite);
            break;
        case cmIndentMode:
            AutoIndent = !AutoIndent;
            break;
        case cmStartSelect:
            Selecting = true;
            SetCurPtr(CurPtr, smNone);
            break;
        case cmEndSelect:
            if (Selecting)
                SetCurPtr(CurPtr, smExtend);
            Selecting = false;
            break;
        case cmHideSelect:
            Selecting = false;
            SetCurPtr(CurPtr, smNone);
            break;
        case cmSelectAll:
            SetSelect(0, Buffer.Size(), false);
            break;
        case cmFind:
            Find();
            break;
        case cmReplace:
            Replace();
            break;
        case cmSearchAgain:
            DoSearchReplace();
            break;
        default:
            return false;
    }
    History.Boundary();
    KeepGoal = command == cmLineUp || command == cmLineDown || command == cmPageUp ||
               command == cmPageDown || command == cmWindowStart || command == cmWindowEnd;
    if (KeepGoal)
        GoalColumn = column;
    return true;
}

void TEditor::TrackMouse(TEvent& event) {
    std::uint8_t selectMode = event.Mouse.Double ? smDouble : smNone;
    if (event.Mouse.ControlKeyState & kbShift)
        selectMode |= smExtend;
    History.Boundary();
    KeepGoal = false;
    do {
        TPoint local = MakeLocal(event.Mouse.Where);
        if (event.What == evMouseAuto) {
            // Held outside the text: scroll towards the mouse.
            int x = Delta.X, y = Delta.Y;
            if (local.X < 0)
                --x;
            else if (local.X >= Size.X)
                ++x;
            if (local.Y < 0)
                --y;
            else if (local.Y >= Size.Y)
                ++y;
            ScrollTo(x, y);
        }
        local.X = std::clamp(local.X, 0, std::max(0, Size.X - 1));
        local.Y = std::clamp(local.Y, 0, std::max(0, Size.Y - 1));
        SetCurPtr(PosOfPoint(local), selectMode);
        selectMode |= smExtend;
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
}

void TEditor::ScrollBarsChanged() {
    // The bars report what UpdateShown just gave them, or a scroll by the user.
    if (SettingBars)
        return;
    TPoint d{HScrollBar != nullptr ? HScrollBar->Value : Delta.X,
             VScrollBar != nullptr ? VScrollBar->Value : Delta.Y};
    if (d != Delta) {
        Delta = d;
        SetCursor(CurPos.X - Delta.X, CurPos.Y - Delta.Y);
        DrawView();
    }
}

void TEditor::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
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
        Delta.X = std::min(Delta.X, std::max(0, CurPos.X - Size.X + 1));
    Update(true);
}

// Cursor and selection -----------------------------------------------------------------------

void TEditor::SetSelect(Pos from, Pos to, bool cursorAtStart) {
    const Pos size = Buffer.Size();
    const Pos start = TextStart();
    from = std::clamp(from, start, size);
    to = std::clamp(to, start, size);
    if (from > to)
        std::swap(from, to);
    SelStart = from;
    SelEnd = to;
    CurPtr = cursorAtStart ? from : to;
    SelectAnchor = cursorAtStart ? to : from;
    // Wherever the cursor is placed, it is shown (also at an unchanged offset after an edit or
    // a scroll).
    Update(true);
}

void TEditor::SetCurPtr(Pos pos, std::uint8_t selectMode) {
    pos = std::clamp(pos, TextStart(), Buffer.Size());
    Pos anchor = (selectMode & smExtend) ? SelectAnchor : pos;
    if (selectMode & smDouble) {
        if (pos < anchor) {
            pos = WordStartAt(pos);
            anchor = WordEndAt(anchor);
        } else {
            anchor = WordStartAt(anchor);
            pos = WordEndAt(pos);
        }
    }
    if (pos < anchor)
        SetSelect(pos, anchor, true);
    else
        SetSelect(anchor, pos, false);
}

void TEditor::ScrollTo(int x, int y) {
    x = std::clamp(x, 0, std::max(0, Limit.X - Size.X));
    y = std::clamp(y, 0, std::max(0, Limit.Y - Size.Y));
    if (x != Delta.X || y != Delta.Y) {
        Delta = {x, y};
        DrawView();
    }
    ShownOutOfDate = true;
    SetCursor(CurPos.X - Delta.X, CurPos.Y - Delta.Y);
}

void TEditor::TrackCursor() {
    int x = Delta.X, y = Delta.Y;
    // Going left out of view shows as much of the line before the cursor as fits.
    if (CurPos.X < x)
        x = std::max(0, CurPos.X - Size.X + 1);
    else if (CurPos.X >= x + Size.X)
        x = CurPos.X - Size.X + 1;
    if (CurPos.Y < y)
        y = CurPos.Y;
    else if (CurPos.Y >= y + Size.Y)
        y = CurPos.Y - Size.Y + 1;
    ScrollTo(x, y);
}

void TEditor::UpdateShown() {
    if (!ShownOutOfDate)
        return;
    ShownOutOfDate = false;
    SettingBars = true;
    if (HScrollBar != nullptr)
        HScrollBar->SetParams(Delta.X, 0, std::max(0, Limit.X - Size.X), std::max(1, Size.X / 2),
                              1);
    if (VScrollBar != nullptr)
        VScrollBar->SetParams(Delta.Y, 0, std::max(0, Limit.Y - Size.Y), std::max(1, Size.Y - 1),
                              1);
    SettingBars = false;
    if (Indicator != nullptr)
        Indicator->SetValue(static_cast<std::size_t>(CurPos.Y), static_cast<std::size_t>(CurPos.X),
                            Modified);
}

void TEditor::Update(bool moved) {
    CurPos.Y = ClampToInt(Buffer.LineOf(CurPtr));
    CurPos.X = ClampToInt(Metrics.ColumnOf(Buffer, CurPtr));
    Limit.Y = ClampToInt(Buffer.LineCount());
    Limit.X = std::max(Limit.X, CurPos.X + 1);
    if (moved)
        TrackCursor();
    else
        ScrollTo(Delta.X, Delta.Y);  // keeps Delta within a shrunken text
    // The commands follow every key at once: the next key may be the hot key of one of them.
    if (GetState(sfActive))
        UpdateCommands();
    DrawView();
}

TPoint TEditor::CursorOnScreen() const {
    return MakeGlobal(Cursor);
}

TEditor::Pos TEditor::LineMove(Pos pos, long lines, std::size_t column) const {
    const long current = static_cast<long>(Buffer.LineOf(pos));
    const long last = static_cast<long>(Buffer.LineCount()) - 1;
    const long target = std::clamp(current + lines, 0L, last);
    return Metrics.PositionOfColumn(Buffer, Buffer.LineStartOf(static_cast<std::size_t>(target)),
                                    column);
}

TEditor::Pos TEditor::WordLeft(Pos pos) const {
    auto wordBefore = [&](Pos p) {
        return Metrics.IsWordChar(Buffer, Metrics.PrevChar(Buffer, p));
    };
    while (pos > 0 && !wordBefore(pos))
        pos = Metrics.PrevChar(Buffer, pos);
    while (pos > 0 && wordBefore(pos))
        pos = Metrics.PrevChar(Buffer, pos);
    return pos;
}

TEditor::Pos TEditor::WordRight(Pos pos) const {
    const Pos size = Buffer.Size();
    auto wordAt = [&](Pos p) { return Metrics.IsWordChar(Buffer, p); };
    while (pos < size && wordAt(pos))
        pos = Metrics.NextChar(Buffer, pos);
    while (pos < size && !wordAt(pos))
        pos = Metrics.NextChar(Buffer, pos);
    return pos;
}

TEditor::Pos TEditor::WordStartAt(Pos pos) const {
    while (pos > 0 && Metrics.IsWordChar(Buffer, Metrics.PrevChar(Buffer, pos)))
        pos = Metrics.PrevChar(Buffer, pos);
    return pos;
}

TEditor::Pos TEditor::WordEndAt(Pos pos) const {
    const Pos size = Buffer.Size();
    while (pos < size && Metrics.IsWordChar(Buffer, pos))
        pos = Metrics.NextChar(Buffer, pos);
    return pos;
}

TEditor::Pos TEditor::PosOfPoint(TPoint local) const {
    const std::size_t line =
        std::min(static_cast<std::size_t>(Delta.Y + local.Y), Buffer.LineCount() - 1);
    return Metrics.PositionOfColumn(Buffer, Buffer.LineStartOf(line),
                                    static_cast<std::size_t>(Delta.X + local.X));
}

// Editing ------------------------------------------------------------------------------------

void TEditor::SetText(std::string_view text) {
    Buffer = TTextBuffer(text);
    TextReplaced(HasCrLfLineEnds(Buffer));
}

void TEditor::SetEncoding(TTextEncoding encoding) {
    Metrics = TTextMetrics(encoding);
}

TEditor::Pos TEditor::TextStart() const {
    if (Encoding() != TTextEncoding::Utf8 || Buffer.Size() < ByteOrderMark.size())
        return 0;
    for (std::size_t i = 0; i < ByteOrderMark.size(); ++i) {
        if (Buffer.At(i) != ByteOrderMark[i])
            return 0;
    }
    return ByteOrderMark.size();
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

bool TEditor::ReplaceRange(Pos from, Pos to, std::string_view text) {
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
                if (to > from)
                    History.RecordDelete(from, std::move(removed), before);
                History.RecordInsert(from, text, before);
            } catch (const std::bad_alloc&) {
                History.Clear();  // a half-recorded step could not be taken back correctly
            }
            if (to > from && !text.empty())
                History.EndGroup();
        }
    } catch (const std::bad_alloc&) {
        EditorDialog(edOutOfMemory, nullptr);
        return false;
    }
    Modified = true;
    return true;
}

bool TEditor::InsertText(std::string_view text, bool selectText) {
    EndTypingGroup();
    Selecting = false;
    KeepGoal = false;
    const Pos at = SelStart;
    if (!HasSelection() && text.empty())
        return true;
    if (!ReplaceRange(SelStart, SelEnd, text))
        return false;
    if (selectText)
        SetSelect(at, at + text.size(), false);
    else
        SetSelect(at + text.size(), at + text.size(), false);
    return true;
}

bool TEditor::InsertFrom(TEditor* editor) {
    if (editor == nullptr)
        return false;
    std::string text;
    if (!ConvertForText(editor->SelectedText(), editor->Encoding(), text))
        return false;
    return InsertText(text, IsClipboard());
}

bool TEditor::ConvertForText(std::string_view text, TTextEncoding from, std::string& out) {
    char32_t missing = 0;
    if (ConvertText(text, from, Encoding(), out, missing))
        return true;
    RefuseChar(missing);
    return false;
}

void TEditor::RefuseChar(char32_t ch) {
    EditorDialog(edNoCodePageChar, &ch);
}

std::string TEditor::SelectedText() const {
    return Buffer.Text(SelStart, SelEnd - SelStart);
}

void TEditor::DeleteSelect() {
    InsertText({}, false);
}

void TEditor::DeleteRange(Pos from, Pos to, bool delSelect) {
    if (HasSelection() && delSelect) {
        DeleteSelect();
        return;
    }
    from = std::max(from, TextStart());
    if (from < to && ReplaceRange(from, to, {}))
        SetSelect(from, from, false);
}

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
        return InsertText(typed, false);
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
    SetSelect(at + typed.size(), at + typed.size(), false);
    return true;
}

// Keys taken ahead of the text: their bytes, and pieces of them each recorded as its keys
// would be one by one.
struct TEditor::TTypedRun {
    using TKind = TTypedPiece::TKind;
    std::string Bytes;
    std::vector<TTypedPiece> Pieces;
    std::size_t LineStart = std::string::npos;  // of the cursor's line in Bytes, if there

    // Plain ASCII with no line end in it.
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
        if (bytes.size() == 1) {
            AddText(bytes);
        } else {
            Bytes += bytes;
            Pieces.push_back({Bytes.size(), TKind::Char});
        }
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
                Buffer.Insert(at + from, std::string_view(run.Bytes).substr(from, end - from));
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
    CurPtr = SelStart = SelEnd = SelectAnchor = at + end;
    const bool whole = fitted == run.Pieces.size();
    run.Clear();
    if (!whole)
        EditorDialog(edOutOfMemory, nullptr);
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
    Pos from = 0;
    Pos to = 0;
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
    InsertText(text, false);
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
    try {
        state = undo ? History.Undo(Buffer) : History.Redo(Buffer);
    } catch (const std::bad_alloc&) {
        EditorDialog(edOutOfMemory, nullptr);
        return;
    }
    if (!state)
        return;
    Modified = !History.AtSavePoint();
    Selecting = false;
    KeepGoal = false;
    const bool cursorAtStart = state->Cursor == state->SelStart && state->SelStart != state->SelEnd;
    SetSelect(state->SelStart, state->SelEnd, cursorAtStart);
    if (CurPtr != state->Cursor)
        SetCurPtr(state->Cursor, smNone);
}

// Clipboard ----------------------------------------------------------------------------------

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
            EditorDialog(edOutOfMemory, nullptr);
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

void TEditor::UpdateCommands() {
    auto set = [](TCommand command, bool enable) {
        if (enable)
            EnableCommand(command);
        else
            DisableCommand(command);
    };
    set(cmUndo, CanUndo && History.CanUndo());
    set(cmRedo, CanUndo && History.CanRedo());
    set(cmGotoLine, true);
    if (!IsClipboard()) {
        set(cmCut, HasSelection());
        set(cmCopy, HasSelection());
        set(cmPaste, Clipboard != nullptr && Clipboard->HasSelection());
    }
    set(cmClear, HasSelection());
    set(cmFind, true);
    set(cmReplace, true);
    set(cmSearchAgain, true);
}

void TEditor::DisableEditCommands() {
    DisableCommands(EditCommands());
}

// Find and replace ---------------------------------------------------------------------------

TEditor::Pos TEditor::FindFrom(Pos from, std::string_view pattern, std::uint32_t options,
                               TLongWork& work) {
    const Pos size = Buffer.Size();
    for (Pos at = from; at < size;) {
        const Pos end = size - at > SearchPiece ? at + SearchPiece : size;
        const Pos hit = FindForward(Buffer, pattern, at, options, Encoding(), end);
        if (hit != TTextBuffer::NotFound || end == size)
            return hit;
        at = end;
        if (work.Stopped(at - from, size - from))
            break;
    }
    return TTextBuffer::NotFound;
}

bool TEditor::Search(std::string_view findStr, std::uint32_t options, TLongWork& work) {
    // The search text is found in either encoding; a character this text cannot hold is
    // nowhere in it.
    std::string pattern;
    char32_t missing = 0;
    if (!ConvertText(findStr, InputEncoding(), Encoding(), pattern, missing))
        return false;
    const Pos at = FindFrom(CurPtr, pattern, options, work);
    if (at == TTextBuffer::NotFound)
        return false;
    KeepGoal = false;
    const TPoint before = Delta;
    SetSelect(at, at + pattern.size(), false);
    // A match that was out of sight comes to the middle of the view, not to its edge.
    const bool wasVisible = CurPos.X >= before.X && CurPos.X < before.X + Size.X &&
                            CurPos.Y >= before.Y && CurPos.Y < before.Y + Size.Y;
    if (!wasVisible)
        ScrollTo(std::max(0, CurPos.X - Size.X + 1), CurPos.Y - Size.Y / 2);
    return true;
}

void TEditor::Find() {
    TFindDialogRec rec{FindStr, EditorFlags};
    if (EditorDialog(edFind, &rec) == cmCancel)
        return;
    FindStr = rec.Find;
    // The find dialog shows only these two; the replace settings stay for the next replace.
    constexpr std::uint32_t shown = efCaseSensitive | efWholeWordsOnly;
    EditorFlags = (EditorFlags & ~(shown | efDoReplace)) | (rec.Options & shown);
    DoSearchReplace();
}

void TEditor::Replace() {
    TReplaceDialogRec rec{FindStr, ReplaceStr, EditorFlags};
    if (EditorDialog(edReplace, &rec) == cmCancel)
        return;
    FindStr = rec.Find;
    ReplaceStr = rec.Replace;
    EditorFlags = rec.Options | efDoReplace;
    DoSearchReplace();
}

void TEditor::DoSearchReplace() {
    const std::uint32_t flags = EditorFlags;
    const bool replaceAll = (flags & efDoReplace) && (flags & efReplaceAll);
    std::string replacement;
    if ((flags & efDoReplace) && !ConvertForText(ReplaceStr, InputEncoding(), replacement))
        return;
    if (replaceAll && !(flags & efPromptOnReplace)) {
        ReplaceAllAtOnce(flags, replacement);
        return;
    }
    bool foundAny = false;
    TCommand answer;
    TLongWork work(EditorTexts.Finding, EditorTexts.StopHint);
    // Replacing all is taken back in one step.
    if (replaceAll)
        History.BeginGroup();
    do {
        answer = cmCancel;
        if (!Search(FindStr, flags, work)) {
            // Replace all ends quietly after its last match; finding nothing at all is said, a
            // search stopped with Esc is not.
            if ((!replaceAll || !foundAny) && !work.WasStopped())
                EditorDialog(edSearchFailed, nullptr);
        } else {
            foundAny = true;
            if (flags & efDoReplace) {
                answer = cmYes;
                if (flags & efPromptOnReplace) {
                    TPoint where = CursorOnScreen();
                    answer = EditorDialog(edReplacePrompt, &where);
                }
                if (answer == cmYes)
                    InsertText(replacement, false);
            }
        }
    } while (answer != cmCancel && replaceAll);
    if (replaceAll)
        History.EndGroup();
}

void TEditor::ReplaceAllAtOnce(std::uint32_t flags, std::string_view replacement) {
    TLongWork work(EditorTexts.Replacing, EditorTexts.StopHint);
    std::string pattern;
    char32_t missing = 0;
    if (!ConvertText(FindStr, InputEncoding(), Encoding(), pattern, missing))
        pattern.clear();  // a character this text cannot hold: nothing to find
    const std::size_t m = pattern.size();
    const bool wholeWords = (flags & efWholeWordsOnly) != 0;
    const TEditState before{CurPtr, SelStart, SelEnd};
    Pos at = CurPtr;
    Pos lastEnd = TTextBuffer::NotFound;  // after the last replacement, in the text as it is now
    bool stopped = false;
    EndTypingGroup();
    History.BeginGroup();
    try {
        while (m > 0 && at < Buffer.Size() && !stopped) {
            const Pos pieceEnd =
                Buffer.Size() - at > ReplacePiece ? at + ReplacePiece : Buffer.Size();
            TSubstitution change;
            change.OldLength = m;
            change.New = replacement;
            Pos next = at;
            Pos resume = TTextBuffer::NotFound;
            for (;;) {
                const Pos hit = FindForward(Buffer, pattern, next, flags, Encoding(), pieceEnd);
                if (hit == TTextBuffer::NotFound)
                    break;
                // Right after a replacement, whether a whole word starts depends on the
                // replacement's last character: judged once it stands in the text.
                if (wholeWords && !change.Offsets.empty() && hit == next) {
                    resume = hit;
                    break;
                }
                if (change.Offsets.empty())
                    change.Pos = hit;
                change.Offsets.push_back(static_cast<std::uint32_t>(hit - change.Pos));
                change.Old += Buffer.Text(hit, m);
                next = hit + m;
            }
            if (resume == TTextBuffer::NotFound)
                resume = std::max(pieceEnd, next);
            if (!change.Offsets.empty()) {
                const std::size_t count = change.Offsets.size();
                const Pos lastOld = change.Pos + change.Offsets.back() + m;
                change.Apply(Buffer, true);
                lastEnd = lastOld - count * m + count * replacement.size();
                resume = resume - count * m + count * replacement.size();
                Modified = true;
                if (CanUndo) {
                    try {
                        History.RecordSubstitution(std::move(change), before);
                    } catch (const std::bad_alloc&) {
                        History.Clear();  // a step that could not be recorded cannot be undone
                    }
                }
            }
            at = resume;
            stopped = work.Stopped(at, Buffer.Size());
        }
    } catch (const std::bad_alloc&) {
        EditorDialog(edOutOfMemory, nullptr);
    }
    History.EndGroup();
    if (lastEnd == TTextBuffer::NotFound) {
        if (!stopped)
            EditorDialog(edSearchFailed, nullptr);
        return;
    }
    Selecting = false;
    KeepGoal = false;
    SetSelect(lastEnd, lastEnd, false);
}

void TEditor::GotoLine() {
    std::size_t line = static_cast<std::size_t>(CurPos.Y) + 1;
    if (EditorDialog(edGotoLine, &line) == cmCancel)
        return;
    const std::size_t last = Buffer.LineCount();
    line = std::clamp<std::size_t>(line, 1, last);
    Selecting = false;
    KeepGoal = false;
    const TPoint before = Delta;
    SetCurPtr(Buffer.LineStartOf(line - 1), smNone);
    // A line far away comes to the middle of the view, as a found text does.
    if (CurPos.Y < before.Y || CurPos.Y >= before.Y + Size.Y)
        ScrollTo(0, CurPos.Y - Size.Y / 2);
}
