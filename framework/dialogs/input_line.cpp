// Input lines: editing, selection and sideways scrolling. Positions are byte offsets into
// Data; FirstPos is the first byte shown in column 1.
#include "framework/dialogs/input_line.h"

#include <algorithm>

#include "framework/dialogs/dialog_keys.h"

namespace {

constexpr char LeftArrow = '\x11';   // ◄
constexpr char RightArrow = '\x10';  // ►

bool IsWordChar(char ch) {
    return ch != ' ';
}

}  // namespace

TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), MaxLen(std::clamp(maxLen, 0, static_cast<int>(ShortString::MaxLength))) {
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
    EventMask |= evPaste;
}

TPalette TInputLine::GetPalette() const {
    return "\x13\x13\x14\x15";
}

bool TInputLine::CanScroll(int delta) const {
    if (delta < 0)
        return FirstPos > 0;
    if (delta > 0)
        return static_cast<int>(Data.size()) - FirstPos + 2 > Size.X;
    return false;
}

void TInputLine::Draw() {
    auto color = static_cast<std::uint8_t>(GetState(sfFocused) ? GetColor(2) : GetColor(1));
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    int width = std::max(0, Size.X - 2);
    if (FirstPos < static_cast<int>(Data.size())) {
        b.MoveStr(
            1,
            Data.view().substr(static_cast<std::size_t>(FirstPos), static_cast<std::size_t>(width)),
            color);
    }
    if (CanScroll(1))
        b.MoveChar(Size.X - 1, RightArrow, static_cast<std::uint8_t>(GetColor(4)), 1);
    if (GetState(sfSelected)) {
        if (CanScroll(-1))
            b.MoveChar(0, LeftArrow, static_cast<std::uint8_t>(GetColor(4)), 1);
        int l = std::max(0, SelStart - FirstPos);
        int r = std::min(width, SelEnd - FirstPos);
        if (l < r)
            b.MoveChar(l + 1, 0, static_cast<std::uint8_t>(GetColor(3)), r - l);
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
    Cursor = {CurPos - FirstPos + 1, 0};
}

void TInputLine::GetData(TDataRecord& record) {
    record.push_back(Data);
}

void TInputLine::SetData(const TDataRecord& record, std::size_t& index) {
    if (index < record.size()) {
        if (const auto* text = std::get_if<ShortString>(&record[index]))
            SetText(*text);
    }
    ++index;
}

void TInputLine::SetText(std::string_view text, bool selectAll) {
    Data = ShortString(text.substr(0, static_cast<std::size_t>(MaxLen)));
    SelectAll(selectAll);
}

void TInputLine::SelectAll(bool enable) {
    SelStart = 0;
    CurPos = SelEnd = enable ? static_cast<int>(Data.size()) : 0;
    FirstPos = std::max(0, CurPos - Size.X + 2);
    DrawView();
}

void TInputLine::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state == sfSelected || (state == sfActive && GetState(sfSelected)))
        SelectAll(enable);
}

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
    int pos = std::max(mouse.X, 1) + FirstPos - 1;
    return std::clamp(pos, 0, static_cast<int>(Data.size()));
}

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
    FirstPos = std::max(FirstPos, CurPos - Size.X + 2);
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!GetState(sfSelected))
        return;
    if (event.What == evMouseDown) {
        int delta = MouseDelta(event);
        if (CanScroll(delta)) {
            do {
                if (CanScroll(delta)) {
                    FirstPos += delta;
                    DrawView();
                }
            } while (MouseEvent(event, evMouseAuto));
        } else if (event.Mouse.Double) {
            SelectAll(true);
        } else {
            int anchor = MousePos(event);
            do {
                if (event.What == evMouseAuto) {
                    delta = MouseDelta(event);
                    if (CanScroll(delta))
                        FirstPos += delta;
                }
                CurPos = MousePos(event);
                AdjustSelectBlock(anchor);
                DrawView();
            } while (MouseEvent(event, evMouseMove | evMouseAuto));
        }
        ClearEvent(event);
    } else if (event.What == evPaste) {
        InsertPasted(event.Paste.Text);
        KeepCursorVisible();
        DrawView();
        ClearEvent(event);
    } else if (event.What == evKeyDown) {
        if (HandleKey(event)) {
            KeepCursorVisible();
            DrawView();
            ClearEvent(event);
        }
    }
}

void TInputLine::InsertPasted(std::string_view text) {
    // One line only: a field has no line ends, and nothing pasted acts as a key.
    text = text.substr(0, text.find('\n'));
    if (SelStart < SelEnd)
        DeleteSelect();
    std::string printable;
    for (char ch : text) {
        if (static_cast<unsigned char>(ch) >= ' ')
            printable.push_back(ch);
        else if (ch == '\t')
            printable.push_back(' ');
    }
    const std::size_t room = static_cast<std::size_t>(MaxLen) -
                             std::min<std::size_t>(Data.size(), static_cast<std::size_t>(MaxLen));
    printable.resize(std::min(printable.size(), room));
    Data.insert(static_cast<std::size_t>(CurPos), printable);
    CurPos += static_cast<int>(printable.size());
    SelStart = 0;
    SelEnd = 0;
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
    if (extendBlock)
        anchor = (SelStart == SelEnd) ? CurPos : (CurPos == SelEnd ? SelStart : SelEnd);
    switch (code) {
        case kbLeft:
            if (CurPos > 0)
                --CurPos;
            break;
        case kbRight:
            if (CurPos < length)
                ++CurPos;
            break;
        case kbCtrlLeft:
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
                Data.erase(static_cast<std::size_t>(CurPos - 1), 1);
                --CurPos;
                if (FirstPos > 0)
                    --FirstPos;
            }
            break;
        case kbDel:
            if (SelStart == SelEnd && CurPos < length) {
                SelStart = CurPos;
                SelEnd = CurPos + 1;
            }
            DeleteSelect();
            break;
        case kbIns:
            SetState(sfCursorIns, !GetState(sfCursorIns));
            break;
        default: {
            auto ch = static_cast<unsigned char>(event.KeyDown.CharCode());
            if (code == CtrlLetter('Y')) {
                Data.clear();
                CurPos = 0;
            } else if (ch >= ' ') {
                if (SelStart < SelEnd)
                    DeleteSelect();
                else if (GetState(sfCursorIns) && CurPos < static_cast<int>(Data.size()))
                    Data.erase(static_cast<std::size_t>(CurPos), 1);
                if (static_cast<int>(Data.size()) < MaxLen) {
                    Data.insert(static_cast<std::size_t>(CurPos),
                                std::string_view(reinterpret_cast<const char*>(&ch), 1));
                    ++CurPos;
                }
            } else {
                return false;
            }
            break;
        }
    }
    if (extendBlock) {
        AdjustSelectBlock(anchor);
    } else {
        SelStart = 0;
        SelEnd = 0;
    }
    return true;
}
