// Input lines: editing, selection and sideways scrolling. Positions are byte offsets into
// Data (at character starts in a UTF-8 line); FirstPos is the first byte shown in column 1.
#include "framework/dialogs/input_line.h"

#include <algorithm>

#include "framework/core/code_page_437.h"
#include "framework/core/utf8.h"
#include "framework/core/utf8_clusters.h"

#include "framework/dialogs/dialog_keys.h"

namespace {

constexpr char LeftArrow = '\x11';   // ◄
constexpr char RightArrow = '\x10';  // ►

bool IsWordChar(char ch) {
    return ch != ' ';
}

// The longest start of text that is at most `room` bytes and ends between characters.
std::string_view CutUtf8(std::string_view text, std::size_t room) {
    // This test also makes text[room] below a valid index.
    if (text.size() <= room)
        return text;
    // A continuation byte at the cut means a character straddles it, so the cut moves back to that
    // character's lead byte. For "aé" (3 bytes) and room 2, text[2] is a continuation byte, so
    // room drops to 1 and "a" is returned.
    while (room > 0 && utf8::IsContinuation(static_cast<unsigned char>(text[room])))
        --room;
    return text.substr(0, room);
}

}  // namespace

// Stops at the end of Data, so callers can step without testing the length first.
int TInputLine::Next(int pos) const {
    if (pos >= static_cast<int>(Data.size()))
        return static_cast<int>(Data.size());
    return Utf8 ? static_cast<int>(utf8::ClusterEnd(Data.view(), static_cast<std::size_t>(pos)))
                : pos + 1;
}

int TInputLine::Prev(int pos) const {
    if (pos <= 0)
        return 0;
    if (!Utf8)
        return pos - 1;
    // Clusters are found forwards only, so this walks from the start of the line and remembers the
    // last cluster start before pos. In "aé", pos 3 visits 0 and 1 and returns 1.
    int start = 0;
    for (int p = 0; p < pos; p = Next(p))
        start = p;
    return start;
}

// In a code page line one byte is one column, so the plain difference serves, and it is negative
// when to lies before from; a UTF-8 line gives 0 there.
int TInputLine::Columns(int from, int to) const {
    if (!Utf8)
        return to - from;
    return Utf8Width(Data.view().substr(static_cast<std::size_t>(from),
                                        static_cast<std::size_t>(std::max(0, to - from))));
}

// MaxLen is held to what a ShortString can store, and a negative limit becomes 0, because later
// code casts it to an unsigned size.
TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), MaxLen(std::clamp(maxLen, 0, static_cast<int>(ShortString::MaxLength))) {
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
    EventMask |= evPaste;
}

TPalette TInputLine::GetPalette() const {
    // Roles 1 and 2 (unfocused and focused) map to the same entry, so focus alone does not change
    // the text colour; role 3 is the selection and role 4 the arrows.
    return "\x13\x13\x14\x15";
}

bool TInputLine::CanScroll(int delta) const {
    if (delta < 0)
        return FirstPos > 0;
    // Two columns are kept for the arrows. With Size.X 10, 8 remaining columns fit (8 + 2 is not
    // above 10), while 9 can scroll. A delta of 0 never scrolls.
    if (delta > 0)
        return Columns(FirstPos, static_cast<int>(Data.size())) + 2 > Size.X;
    return false;
}

void TInputLine::Draw() {
    auto color = static_cast<std::uint8_t>(GetState(sfFocused) ? GetColor(2) : GetColor(1));
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    int width = std::max(0, Size.X - 2);
    if (Utf8 && FirstPos < static_cast<int>(Data.size())) {
        b.MoveUtf8(1, Data.view().substr(static_cast<std::size_t>(FirstPos)), color, width);
    } else if (FirstPos < static_cast<int>(Data.size())) {
        b.MoveStr(
            1,
            Data.view().substr(static_cast<std::size_t>(FirstPos), static_cast<std::size_t>(width)),
            color);
    }
    if (CanScroll(1))
        b.MoveChar(Size.X - 1, RightArrow, static_cast<std::uint8_t>(GetColor(4)), 1);
    // The left arrow and the selection show only while the line is selected; the right arrow above
    // does not depend on that.
    if (GetState(sfSelected)) {
        if (CanScroll(-1))
            b.MoveChar(0, LeftArrow, static_cast<std::uint8_t>(GetColor(4)), 1);
        // The block is clipped to the visible text. In a code page line with FirstPos 3 and a
        // selection from 1 to 6, l is 0 and r is 3, so screen columns 1 to 3 are coloured.
        int l = SelStart <= FirstPos ? 0 : Columns(FirstPos, SelStart);
        int r = SelEnd <= FirstPos ? 0 : std::min(width, Columns(FirstPos, SelEnd));
        // Character 0 changes only the colour of the cells, so the text drawn above stays.
        if (l < r)
            b.MoveChar(l + 1, 0, static_cast<std::uint8_t>(GetColor(3)), r - l);
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
    Cursor = {Columns(FirstPos, CurPos) + 1, 0};
}

void TInputLine::GetData(TDataRecord& record) {
    record.push_back(Data);
}

void TInputLine::SetData(const TDataRecord& record, std::size_t& index) {
    if (index < record.size()) {
        if (const auto* text = std::get_if<ShortString>(&record[index]))
            SetText(*text);
    }
    // The index moves on even when the entry is not a text, so the next control still reads its
    // own entry.
    ++index;
}

void TInputLine::SetText(std::string_view text, bool selectAll) {
    const auto room = static_cast<std::size_t>(MaxLen);
    Data = ShortString(Utf8 ? CutUtf8(text, room) : text.substr(0, room));
    SelectAll(selectAll);
}

void TInputLine::SelectAll(bool enable) {
    SelStart = 0;
    // Selecting all puts the cursor at the end, so a long text is shown by its tail: with 20 bytes
    // and Size.X 10, KeepCursorVisible moves FirstPos from 0 to 12.
    CurPos = SelEnd = enable ? static_cast<int>(Data.size()) : 0;
    FirstPos = 0;
    KeepCursorVisible();
    DrawView();
}

// The base call comes first, so GetState below sees the new state. Other flags, such as
// sfCursorIns from the Ins key, pass through without touching the selection.
void TInputLine::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state == sfSelected || (state == sfActive && GetState(sfSelected)))
        SelectAll(enable);
}

// The outermost cells, where the arrows are drawn, and everything beyond them ask for a scroll: -1
// to the left, 1 to the right, 0 over the text.
int TInputLine::MouseDelta(const TEvent& event) const {
    TPoint mouse = MakeLocal(event.Mouse.Where);
    if (mouse.X <= 0)
        return -1;
    if (mouse.X >= Size.X - 1)
        return 1;
    return 0;
}

int TInputLine::MousePos(const TEvent& event) const {
    TPoint mouse = MakeLocal(event.Mouse.Where);
    const int column = std::max(mouse.X, 1) - 1;
    if (!Utf8)
        return std::clamp(column + FirstPos, 0, static_cast<int>(Data.size()));
    int pos = FirstPos;
    // A character is passed only when it ends at or before the clicked column, so a click on
    // either half of a wide character lands at its start.
    while (pos < static_cast<int>(Data.size()) && Columns(FirstPos, Next(pos)) <= column)
        pos = Next(pos);
    return pos;
}

// SelStart and SelEnd keep their old values, which no longer fit the shortened text; callers must
// reset them afterwards, as HandleKey and InsertPasted do.
void TInputLine::DeleteSelect() {
    if (SelStart < SelEnd) {
        Data.erase(static_cast<std::size_t>(SelStart), static_cast<std::size_t>(SelEnd - SelStart));
        CurPos = SelStart;
    }
}

void TInputLine::AdjustSelectBlock(int anchor) {
    SelStart = std::min(CurPos, anchor);
    SelEnd = std::max(CurPos, anchor);
}

void TInputLine::KeepCursorVisible() {
    if (FirstPos > CurPos)
        FirstPos = CurPos;
    if (!Utf8) {
        // Leaves the cursor at most in the last cell, just after the visible text: CurPos 20 and
        // Size.X 10 give FirstPos 12 and cursor column 9.
        FirstPos = std::max(FirstPos, CurPos - Size.X + 2);
        return;
    }
    // Widths vary here, so FirstPos advances by whole characters until the part before the cursor
    // fits.
    while (FirstPos < CurPos && Columns(FirstPos, CurPos) > Size.X - 2)
        FirstPos = Next(FirstPos);
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // Tested after the base handler, so a selection made there already counts for this same event.
    if (!GetState(sfSelected))
        return;
    if (event.What == evMouseDown) {
        int delta = MouseDelta(event);
        if (CanScroll(delta)) {
            do {
                // Tested again on each repeat, since the text may reach its end while the button
                // is held.
                if (CanScroll(delta)) {
                    FirstPos = delta < 0 ? Prev(FirstPos) : Next(FirstPos);
                    DrawView();
                }
            } while (MouseEvent(event, evMouseAuto));
        } else if (event.Mouse.Double) {
            SelectAll(true);
        } else {
            // The anchor is a position in Data, not a screen column, so it stays right when the
            // drag scrolls the text.
            int anchor = MousePos(event);
            do {
                if (event.What == evMouseAuto) {
                    delta = MouseDelta(event);
                    if (CanScroll(delta))
                        FirstPos = delta < 0 ? Prev(FirstPos) : Next(FirstPos);
                }
                CurPos = MousePos(event);
                AdjustSelectBlock(anchor);
                DrawView();
            } while (MouseEvent(event, evMouseMove | evMouseAuto));
        }
        ClearEvent(event);
    } else if (event.What == evPaste) {
        InsertPasted(event.Paste.Text, event.Paste.Utf8);
        KeepCursorVisible();
        DrawView();
        ClearEvent(event);
    } else if (event.What == evKeyDown) {
        // A refused key is left uncleared, which is how Enter and Esc reach TDialog::HandleEvent.
        if (HandleKey(event)) {
            KeepCursorVisible();
            DrawView();
            ClearEvent(event);
        }
    }
}

void TInputLine::InsertPasted(std::string_view text, bool utf8) {
    // One line only: a field has no line ends, and nothing pasted acts as a key.
    text = text.substr(0, text.find('\n'));
    if (SelStart < SelEnd)
        DeleteSelect();
    std::string printable;
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // Code page bytes become UTF-8 for a UTF-8 line. Bytes of a UTF-8 paste pass the next test
        // unchanged, because those of multi-byte characters are all 0x80 or above.
        if (byte >= 0x80 && !utf8 && Utf8)
            cp437::AppendUtf8(printable, cp437::Glyphs[byte]);
        else if (byte >= ' ')
            printable.push_back(ch);
        else if (ch == '\t')
            printable.push_back(' ');
    }
    // Converted only after the filter, and before the length is cut, so MaxLen counts the bytes
    // actually stored.
    if (utf8 && !Utf8)
        printable = cp437::FromUtf8(printable);
    InsertAtCursor(printable);
    SelStart = 0;
    SelEnd = 0;
}

void TInputLine::InsertAtCursor(std::string_view bytes) {
    // The min keeps the unsigned subtraction from wrapping if Data is already longer than MaxLen.
    // With MaxLen 10 and 8 bytes present, 2 more bytes are taken.
    const std::size_t room = static_cast<std::size_t>(MaxLen) -
                             std::min<std::size_t>(Data.size(), static_cast<std::size_t>(MaxLen));
    bytes = Utf8 ? CutUtf8(bytes, room) : bytes.substr(0, room);
    Data.insert(static_cast<std::size_t>(CurPos), bytes);
    CurPos += static_cast<int>(bytes.size());
}

// Applies one key; false when the key is not the input line's, so that the dialog sees it.
bool TInputLine::HandleKey(TEvent& event) {
    TKeyCode code = CtrlToArrow(event.KeyDown.KeyCode);
    int length = static_cast<int>(Data.size());
    bool shift = (event.KeyDown.ControlKeyState & kbShift) != 0;
    bool movement = code == kbLeft || code == kbRight || code == kbHome || code == kbEnd ||
                    code == kbCtrlLeft || code == kbCtrlRight;
    bool extendBlock = shift && movement;
    int anchor = 0;
    // The anchor is the end of the block away from the cursor and must be read before the cursor
    // moves. With 2 to 5 selected and the cursor at 5, Shift+Left keeps anchor 2 and selects 2 to
    // 4.
    if (extendBlock)
        anchor = (SelStart == SelEnd) ? CurPos : (CurPos == SelEnd ? SelStart : SelEnd);
    switch (code) {
        case kbLeft:
            CurPos = Prev(CurPos);
            break;
        case kbRight:
            CurPos = Next(CurPos);
            break;
        case kbCtrlLeft:
            // Skips blanks, then the word before them: in "ab cd" the cursor goes from 5 to 3,
            // then to 0. Byte steps also work in UTF-8, as no byte of a multi-byte character
            // equals a blank.
            while (CurPos > 0 && !IsWordChar(Data[static_cast<std::size_t>(CurPos - 1)]))
                --CurPos;
            while (CurPos > 0 && IsWordChar(Data[static_cast<std::size_t>(CurPos - 1)]))
                --CurPos;
            break;
        case kbCtrlRight:
            while (CurPos < length && IsWordChar(Data[static_cast<std::size_t>(CurPos)]))
                ++CurPos;
            while (CurPos < length && !IsWordChar(Data[static_cast<std::size_t>(CurPos)]))
                ++CurPos;
            break;
        case kbHome:
            CurPos = 0;
            break;
        case kbEnd:
            CurPos = length;
            break;
        case kbBack:
            if (SelStart < SelEnd) {
                DeleteSelect();
            } else if (CurPos > 0) {
                const int before = Prev(CurPos);
                Data.erase(static_cast<std::size_t>(before),
                           static_cast<std::size_t>(CurPos - before));
                CurPos = before;
                // Scrolling back along with the cursor keeps text visible to its left; otherwise
                // repeated Backspace would walk the cursor to the left edge.
                if (FirstPos > 0)
                    FirstPos = Prev(FirstPos);
            }
            break;
        case kbDel:
            // With no selection, the character at the cursor becomes one, so DeleteSelect serves
            // both cases and does nothing at the end of the line.
            if (SelStart == SelEnd && CurPos < length) {
                SelStart = CurPos;
                SelEnd = Next(CurPos);
            }
            DeleteSelect();
            break;
        case kbIns:
            SetState(sfCursorIns, !GetState(sfCursorIns));
            break;
        default: {
            auto ch = static_cast<unsigned char>(event.KeyDown.CharCode());
            const char32_t unicode = event.KeyDown.Unicode;
            // A UTF-8 line also takes the characters that have no code page 437 key.
            const bool typed = ch >= ' ' || (Utf8 && code == kbNoKey && unicode >= ' ');
            if (code == CtrlLetter('Y')) {
                Data.clear();
                CurPos = 0;
            } else if (typed) {
                std::string bytes;
                if (Utf8)
                    cp437::AppendUtf8(bytes, unicode != 0 ? unicode : cp437::Glyphs[ch]);
                else
                    bytes.push_back(static_cast<char>(ch));
                // Removing the selection or the overwritten character before the length test frees
                // its room, so a full line can still be typed over.
                if (SelStart < SelEnd)
                    DeleteSelect();
                else if (GetState(sfCursorIns) && CurPos < static_cast<int>(Data.size()))
                    Data.erase(static_cast<std::size_t>(CurPos),
                               static_cast<std::size_t>(Next(CurPos) - CurPos));
                // A typed character goes in whole or not at all; the key counts as handled either
                // way.
                if (Data.size() + bytes.size() <= static_cast<std::size_t>(MaxLen))
                    InsertAtCursor(bytes);
            } else {
                // Returns before the selection is reset below, so a key meant for the dialog
                // leaves the line unchanged.
                return false;
            }
            break;
        }
    }
    if (extendBlock) {
        AdjustSelectBlock(anchor);
    } else {
        // Each handled key that does not extend the block drops it, which also clears the offsets
        // DeleteSelect leaves behind.
        SelStart = 0;
        SelEnd = 0;
    }
    return true;
}
