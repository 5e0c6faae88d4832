// TView: geometry, colours, writing into the screen being painted, state, events, dragging and
// the program-wide command set.
#include "framework/core/view.h"

#include <algorithm>
#include <cstring>

#include "framework/core/code_page_437.h"
#include "framework/core/group.h"
#include "framework/core/view_context.h"

TPoint ShadowSize{2, 1};
// Cell attribute that DarkenRect writes over whatever lies under a shadow. The characters there
// are kept.
std::uint8_t ShadowAttr = 0x08;

namespace {

// The one set of painting, repaint and command state that all views share. Code elsewhere reaches
// it through ViewContext().
TViewContext TheViewContext;

}  // namespace

TViewContext& ViewContext() {
    return TheViewContext;
}

// These three are references into the shared context, so a write through the TView name and a
// write through the context field change the same variable.
bool& TView::RepaintPending = TheViewContext.RepaintPending;
bool& TView::CommandSetChanged = TheViewContext.CommandSetChanged;
TView*& TView::TheTopView = TheViewContext.TopView;

namespace {

TCommandSet& CurCommandSet() {
    return TheViewContext.Commands;
}

// The match covers only the view's pointer, origin and size. A move or resize higher up the owner
// chain goes unnoticed, so a remembered area is good only while the owners keep their places.
// PaintViewTree starts each pass with empty areas for that reason.
bool Holds(const TPaintArea& area, const TView& view) {
    return area.View == &view && area.Origin == view.Origin && area.Size == view.Size;
}

void Take(TPaintArea& area, const TView& view) {
    area.View = &view;
    area.Origin = view.Origin;
    area.Size = view.Size;
}

// Works the area out the long way, walking the whole owner chain. Visible is in the view's own
// coordinates, so the screen rectangle is shifted back by Global: with the view at (10, 5) on an
// 80x25 screen it becomes (-10, -5) to (70, 20). PaintTarget must be set; PaintCells and
// DarkenRect test it first.
void FindPaintArea(const TView& view, TPaintArea& area) {
    const TScreenBuffer& screen = *TheViewContext.PaintTarget;
    Take(area, view);
    area.Global = view.MakeGlobal({0, 0});
    area.Visible = view.GetClipRect();
    area.Visible.Intersect(TRect(-area.Global.X, -area.Global.Y, screen.GetWidth() - area.Global.X,
                                 screen.GetHeight() - area.Global.Y));
}

// Remembers two areas: the last view painted and the last owner. Siblings drawn one after another
// share the owner's entry, so the chain is walked once for them rather than for each. The result
// refers to the shared LastArea, and the next call for another view overwrites it.
const TPaintArea& PaintAreaOf(const TView& view) {
    TPaintArea& last = TheViewContext.LastArea;
    TPaintArea& owners = TheViewContext.OwnerArea;
    if (Holds(last, view))
        return last;
    const TView* owner = view.Owner;
    if (owner == nullptr) {
        FindPaintArea(view, last);
        return last;
    }
    if (!Holds(owners, *owner))
        FindPaintArea(*owner, owners);
    Take(last, view);
    // With the owner at global (10, 5), visible from (0, 0) to (20, 10), a view spanning (3, 2) to
    // (25, 6) gets Global (13, 7). Its bounds are cut to (3, 2)-(20, 6) in the owner's
    // coordinates, then moved to (0, 0)-(17, 4) in its own.
    last.Global = owners.Global + view.Origin;
    last.Visible = view.GetBounds();
    last.Visible.Intersect(owners.Visible);
    last.Visible.Move(-view.Origin.X, -view.Origin.Y);
    return last;
}

// Writes columns x..x+count-1 of rows y..y+h-1 (the view's coordinates), as far as they reach
// the screen and a draw buffer is wide: in each row the cells from source on (source holding
// column x's), or, with one set, source's one cell in every column.
void PaintCells(const TView& view, int x, int y, int count, int h, const TScreenCell* source,
                bool one) {
    TScreenBuffer* screen = TheViewContext.PaintTarget;
    if (screen == nullptr)
        return;
    const TPaintArea& area = PaintAreaOf(view);
    const int from = std::max(x, area.Visible.A.X);
    const int to = std::min(std::min(x + count, area.Visible.B.X), x + TDrawBuffer::MaxWidth);
    const int top = std::max(y, area.Visible.A.Y);
    const int bottom = std::min(y + h, area.Visible.B.Y);
    // This has to come before the cast to size_t and the call to At: an empty range could give a
    // negative count or a position off the screen.
    if (from >= to || top >= bottom)
        return;
    const auto cells = static_cast<std::size_t>(to - from);
    const auto screenWidth = static_cast<std::size_t>(screen->GetWidth());
    // Stepping the pointer by the screen's width moves it down one row, which relies on the rows
    // lying one after another in the buffer.
    TScreenCell* target = &screen->At(area.Global.X + from, area.Global.Y + top);
    if (one) {
        for (int row = top; row < bottom; ++row, target += screenWidth)
            FillCells(target, target + cells, *source);
        return;
    }
    // Skips the cells cut off on the left, so that source again matches the first column written.
    // Text written at x = -3 into a view visible from column 0 starts with its fourth cell.
    source += from - x;
    for (int row = top; row < bottom; ++row, target += screenWidth)
        std::memcpy(target, source, cells * sizeof(TScreenCell));
}

}  // namespace

// The target and both remembered areas are saved and put back, so one tree can be painted into
// another buffer in the middle of a paint. The areas are emptied first because they may describe
// another screen or an earlier layout.
void PaintViewTree(TView& root, TScreenBuffer& screen) {
    TViewContext& context = TheViewContext;
    TScreenBuffer* saved = context.PaintTarget;
    const TPaintArea savedArea = context.LastArea;
    const TPaintArea savedOwnerArea = context.OwnerArea;
    context.PaintTarget = &screen;
    context.LastArea = {};
    context.OwnerArea = {};
    if (root.GetState(sfVisible))
        root.Draw();
    context.PaintTarget = saved;
    context.LastArea = savedArea;
    context.OwnerArea = savedOwnerArea;
}

TView::TView(const TRect& bounds) {
    Origin = bounds.A;
    Size = bounds.B - bounds.A;
}

// Without this, TopView() would go on handing out a pointer to the destroyed view.
TView::~TView() {
    if (TheTopView == this)
        TheTopView = nullptr;
}

TRect TView::GetBounds() const {
    return TRect(Origin, Origin + Size);
}

TRect TView::GetExtent() const {
    return TRect({0, 0}, Size);
}

// Recursive: the view's bounds and the owner's clip are both in the owner's coordinates, so they
// are intersected there, and only the result is shifted into the view's own.
TRect TView::GetClipRect() const {
    TRect clip = GetBounds();
    if (Owner != nullptr)
        clip.Intersect(Owner->GetClipRect());
    clip.Move(-Origin.X, -Origin.Y);
    return clip;
}

void TView::ChangeBounds(const TRect& bounds) {
    Origin = bounds.A;
    Size = bounds.B - bounds.A;
    DrawView();
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    if (Owner != nullptr) {
        max = Owner->Size;
    } else {
        max = {32767, 32767};
    }
}

// Keeps the top left corner and clamps only the size. The inner std::max covers limits whose
// maximum is below the minimum, since std::clamp needs its low bound not to exceed its high one;
// the minimum wins then. Bounds that come out unchanged cause no ChangeBounds and no repaint.
void TView::Locate(TRect bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + std::clamp(bounds.B.X - bounds.A.X, min.X, std::max(min.X, max.X));
    bounds.B.Y = bounds.A.Y + std::clamp(bounds.B.Y - bounds.A.Y, min.Y, std::max(min.Y, max.Y));
    if (bounds != GetBounds()) {
        ChangeBounds(bounds);
        RepaintPending = true;
    }
}

void TView::MoveTo(int x, int y) {
    TRect r(x, y, x + Size.X, y + Size.Y);
    Locate(r);
}

// x and y are the new width and height, not a corner position.
void TView::GrowTo(int x, int y) {
    TRect r(Origin.X, Origin.Y, Origin.X + x, Origin.Y + y);
    Locate(r);
}

TRect TView::LayoutBounds() const {
    return Layout.Known ? Layout.Base : GetBounds();
}

// Works out, without applying them, the bounds that follow from the owner's size changing by
// delta. The owner must already have its new size, as s - d is taken as the old one.
void TView::CalcBounds(TRect& bounds, TPoint delta) {
    bounds = LayoutBounds();
    int s = Owner != nullptr ? Owner->Size.X : 0;
    int d = delta.X;
    auto grow = [&](int& i) {
        // Relative growth scales the edge by new size over old, rounding to nearest by adding half
        // the divisor. For an owner grown from 80 to 120 (s = 120, d = 40), edge 21 gives (2520 +
        // 40) / 80 = 32. An old size of zero leaves the edge alone, as it would divide by zero.
        if (GrowMode & gfGrowRel) {
            if (s != d)
                i = (i * s + ((s - d) >> 1)) / (s - d);
        } else {
            i += d;
        }
    };
    if (GrowMode & gfGrowLoX)
        grow(bounds.A.X);
    if (GrowMode & gfGrowHiX)
        grow(bounds.B.X);
    s = Owner != nullptr ? Owner->Size.Y : 0;
    d = delta.Y;
    if (GrowMode & gfGrowLoY)
        grow(bounds.A.Y);
    if (GrowMode & gfGrowHiY)
        grow(bounds.B.Y);
    TPoint min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + std::clamp(bounds.B.X - bounds.A.X, min.X, std::max(min.X, max.X));
    bounds.B.Y = bounds.A.Y + std::clamp(bounds.B.Y - bounds.A.Y, min.Y, std::max(min.Y, max.Y));
}

// Adds up the origins from this view to the root, the root's own included. MakeLocal subtracts the
// same chain, so each undoes the other.
TPoint TView::MakeGlobal(TPoint source) const {
    const TView* v = this;
    while (v != nullptr) {
        source += v->Origin;
        v = v->Owner;
    }
    return source;
}

TPoint TView::MakeLocal(TPoint source) const {
    const TView* v = this;
    while (v != nullptr) {
        source -= v->Origin;
        v = v->Owner;
    }
    return source;
}

bool TView::MouseInView(TPoint mouse) const {
    return GetExtent().Contains(MakeLocal(mouse));
}

bool TView::ContainsMouse(const TEvent& event) const {
    return GetState(sfVisible) && MouseInView(event.Mouse.Where);
}

void TView::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<std::uint8_t>(GetColor(1)), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

// Only asks for a repaint; nothing is drawn here. Draw runs when the tree is next painted through
// PaintViewTree.
void TView::DrawView() {
    RepaintPending = true;
}

// Looks at the visible flags up the chain and at this view's own size. Being covered by a sibling
// or clipped away by an owner does not count.
bool TView::Exposed() const {
    for (const TView* v = this; v != nullptr; v = v->Owner) {
        if (!v->GetState(sfVisible))
            return false;
    }
    return Size.X > 0 && Size.Y > 0;
}

void TView::WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buffer) {
    // Each row of the buffer is w cells; rows follow each other in the buffer as in the
    // framework's tradition, but one TDrawBuffer only holds one row, so it is repeated.
    PaintCells(*this, x, y, w, h, buffer.Data(), false);
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer) {
    WriteBuf(x, y, w, h, buffer);
}

void TView::WriteChar(int x, int y, char ch, std::uint8_t color, int count) {
    // As a fresh draw buffer filled with ch in color would show it.
    TScreenCell cell;
    // A zero ch or a zero color leaves that half of the cell at its default.
    if (ch != 0)
        cell.Char = cp437::Glyphs[static_cast<unsigned char>(ch)];
    if (color != 0)
        cell.Attr = color;
    PaintCells(*this, x, y, count, 1, &cell, true);
}

void TView::WriteStr(int x, int y, std::string_view text, std::uint8_t color) {
    TDrawBuffer b;
    int n = b.MoveStr(0, text, color);
    WriteBuf(x, y, n, 1, b);
}

// The area is in the view's coordinates and is cut to its visible part. Outside a paint, with no
// target set, the call does nothing.
void TView::DarkenRect(const TRect& area) {
    TScreenBuffer* screen = TheViewContext.PaintTarget;
    if (screen == nullptr)
        return;
    const TPaintArea& paint = PaintAreaOf(*this);
    TRect r = area;
    r.Intersect(paint.Visible);
    if (r.Empty())
        return;
    for (int y = r.A.Y; y < r.B.Y; ++y) {
        TScreenCell* cell = &screen->At(paint.Global.X + r.A.X, paint.Global.Y + y);
        for (TScreenCell* const end = cell + (r.B.X - r.A.X); cell < end; ++cell)
            cell->Attr = ShadowAttr;
    }
}

TPalette TView::GetPalette() const {
    return {};
}

// Turns a palette index into a screen attribute by passing it through each palette up to the root.
// Indexes count from 1: if index 3 finds 5 in the view's palette, the owner's fifth entry is
// looked up next. A view with an empty palette passes the index on unchanged. Index 0, one past
// the palette's end, or a zero entry gives 0xCF.
std::uint8_t TView::MapColor(std::uint8_t index) const {
    if (index == 0)
        return 0xCF;
    const TView* v = this;
    while (v != nullptr) {
        TPalette p = v->GetPalette();
        if (!p.empty()) {
            if (index > p.size())
                return 0xCF;
            index = static_cast<std::uint8_t>(p[index - 1]);
            if (index == 0)
                return 0xCF;
        }
        v = v->Owner;
    }
    return index;
}

// Maps two indexes packed in one value: 0x0201 gives index 1's attribute in the low byte and index
// 2's in the high byte. A zero high byte stays zero, whereas a zero low byte is still mapped and
// gives 0xCF.
std::uint16_t TView::GetColor(std::uint16_t color) const {
    std::uint16_t result = MapColor(static_cast<std::uint8_t>(color & 0xFF));
    if (color >> 8)
        result |= static_cast<std::uint16_t>(MapColor(static_cast<std::uint8_t>(color >> 8)) << 8);
    return result;
}

void TView::SetCursor(int x, int y) {
    Cursor = {x, y};
    DrawView();
}

void TView::ShowCursor() {
    SetState(sfCursorVis, true);
}
void TView::HideCursor() {
    SetState(sfCursorVis, false);
}
void TView::NormalCursor() {
    SetState(sfCursorIns, false);
}
void TView::BlockCursor() {
    SetState(sfCursorIns, true);
}

// A press on an unselected view selects it and is then used up, so that the first click does
// nothing else. With ofFirstClick the event stays alive for a derived handler to act on.
void TView::HandleEvent(TEvent& event) {
    if (event.What == evMouseDown && !GetState(sfSelected) && !GetState(sfDisabled) &&
        (Options & ofSelectable)) {
        Select();
        if (!(Options & ofFirstClick))
            ClearEvent(event);
    }
}

// Leaves this view in InfoPtr, so whoever sent the event can see who took it.
void TView::ClearEvent(TEvent& event) {
    event.What = evNothing;
    event.Message.InfoPtr = this;
}

void TView::GetEvent(TEvent& event) {
    if (Owner != nullptr)
        Owner->GetEvent(event);
}

void TView::PutEvent(TEvent& event) {
    if (Owner != nullptr)
        Owner->PutEvent(event);
}

bool TView::PeekEvent(TEvent& event) {
    return Owner != nullptr && Owner->PeekEvent(event);
}

void TView::TakeEvent() {
    if (Owner != nullptr)
        Owner->TakeEvent();
}

std::string_view TView::PeekText() {
    return Owner != nullptr ? Owner->PeekText() : std::string_view();
}

void TView::TakeText(std::size_t bytes) {
    if (Owner != nullptr)
        Owner->TakeText(bytes);
}

// Looks by taking an event and putting it back.
bool TView::EventAvail() {
    TEvent event;
    GetEvent(event);
    if (event.What != evNothing)
        PutEvent(event);
    return event.What != evNothing;
}

// Waits for an event in mask or for the button's release, and returns false on release, which ends
// a drag loop. Other events fetched meanwhile, keys among them, are dropped.
bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
    do {
        GetEvent(event);
    } while (!(event.What & (mask | evMouseUp)));
    return event.What != evMouseUp;
}

void TView::KeyEvent(TEvent& event) {
    do {
        GetEvent(event);
    } while (event.What != evKeyDown);
}

// The flag changes first, and only a view with an owner goes on to the side effects. The switch
// compares the whole value, so flags should be set one at a time: sfVisible combined with another
// would land in the default case.
void TView::SetState(std::uint16_t state, bool enable) {
    if (enable) {
        State |= state;
    } else {
        State &= static_cast<std::uint16_t>(~state);
    }
    if (Owner == nullptr)
        return;
    switch (state) {
        case sfVisible:
            if (Owner->GetState(sfExposed))
                SetState(sfExposed, enable);
            if (enable) {
                if (Owner->Current == nullptr)
                    Owner->ResetCurrent();
            } else if (Owner->Current == this && !GetState(sfModal)) {
                // ExecView gives the focus back to the view that had it before.
                Owner->ResetCurrent();
            }
            RepaintPending = true;
            break;
        case sfFocused: {
            TEvent e = TEvent::Broadcast(enable ? cmReceivedFocus : cmReleasedFocus, this);
            Owner->HandleEvent(e);
            RepaintPending = true;
            break;
        }
        default:
            RepaintPending = true;
            break;
    }
}

void TView::Select() {
    if (!(Options & ofSelectable))
        return;
    if (Owner == nullptr)
        return;
    if (Options & ofTopSelect)
        MakeFirst();
    Owner->SetCurrent(this, TSelectMode::Normal);
}

// Makes the view current in its owner, then has the owner do the same, so that focus holds along
// the chain.
void TView::Focus() {
    if (Owner == nullptr)
        return;
    if (Owner->Current != this)
        Select();
    Owner->Focus();
}

void TView::Show() {
    if (!GetState(sfVisible))
        SetState(sfVisible, true);
}

void TView::Hide() {
    if (GetState(sfVisible))
        SetState(sfVisible, false);
}

bool TView::Valid(TCommand) {
    return true;
}

std::uint16_t TView::GetHelpCtx() {
    if (GetState(sfDragging))
        return hcDragging;
    return HelpCtx;
}

// Hands the command to the top modal view. The test against this stops the recursion when that
// view has no EndModal of its own.
void TView::EndModal(TCommand command) {
    TView* top = TopView();
    if (top != nullptr && top != this)
        top->EndModal(command);
}

TCommand TView::Execute() {
    return cmCancel;
}

bool TView::TakesCommand(TCommand) const {
    return true;
}

// TheTopView, when set, takes precedence over the nearest modal view among this one and its
// owners. The result is null if there is neither.
TView* TView::TopView() {
    if (TheTopView != nullptr)
        return TheTopView;
    TView* p = this;
    while (p != nullptr && !p->GetState(sfModal))
        p = p->Owner;
    return p;
}

// Next means one index lower in the owner's list and PrevView one higher: of three subviews, the
// one at index 1 has kids[0] as next and kids[2] as previous. At either end the result is null.
TView* TView::NextView() const {
    if (Owner == nullptr)
        return nullptr;
    const auto& kids = Owner->Subviews();
    int i = Owner->IndexOf(this);
    return i > 0 ? kids[static_cast<std::size_t>(i - 1)] : nullptr;
}

TView* TView::PrevView() const {
    if (Owner == nullptr)
        return nullptr;
    const auto& kids = Owner->Subviews();
    int i = Owner->IndexOf(this);
    return i + 1 < static_cast<int>(kids.size()) ? kids[static_cast<std::size_t>(i + 1)] : nullptr;
}

void TView::MakeFirst() {
    PutInFrontOf(nullptr);
}

void TView::PutInFrontOf(TView* target) {
    if (Owner == nullptr || target == this)
        return;
    Owner->MoveBefore(this, target);
}

// Runs its own event loop and returns only when the drag is over: on button release if a mouse
// press started it, otherwise on Enter or Esc.
void TView::DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize,
                     TPoint maxSize) {
    auto moveGrow = [&](TPoint p, TPoint s) {
        // The size is settled first because the position limits depend on it. At least one cell
        // stays inside limits: for columns 0 to 80 and width 20, X may run from -19 to 79, or from
        // 0 to 60 with both dmLimitLoX and dmLimitHiX. The high limit is applied last and wins if
        // the view is wider than limits.
        s.X = std::clamp(s.X, minSize.X, std::max(minSize.X, maxSize.X));
        s.Y = std::clamp(s.Y, minSize.Y, std::max(minSize.Y, maxSize.Y));
        p.X = std::min(std::max(p.X, limits.A.X - s.X + 1), limits.B.X - 1);
        p.Y = std::min(std::max(p.Y, limits.A.Y - s.Y + 1), limits.B.Y - 1);
        if (mode & dmLimitLoX)
            p.X = std::max(p.X, limits.A.X);
        if (mode & dmLimitLoY)
            p.Y = std::max(p.Y, limits.A.Y);
        if (mode & dmLimitHiX)
            p.X = std::min(p.X, limits.B.X - s.X);
        if (mode & dmLimitHiY)
            p.Y = std::min(p.Y, limits.B.Y - s.Y);
        Locate(TRect(p, p + s));
    };

    SetState(sfDragging, true);
    if (event.What == evMouseDown) {
        if (mode & dmDragMove) {
            // Keeps the grabbed point under the pointer. With the origin at 10 and the press at 14
            // the offset is -4, so a pointer at 20 puts the origin at 16. Only differences count,
            // so global mouse positions need no conversion.
            TPoint offset = Origin - event.Mouse.Where;
            do {
                TPoint p = event.Mouse.Where + offset;
                moveGrow(p, Size);
            } while (MouseEvent(event, evMouseMove));
        } else {
            // The same idea for size: the view grows by as much as the pointer has moved since the
            // press.
            TPoint offset = Size - event.Mouse.Where;
            do {
                TPoint s = event.Mouse.Where + offset;
                moveGrow(Origin, s);
            } while (MouseEvent(event, evMouseMove));
        }
    } else {
        TRect saveBounds = GetBounds();
        for (;;) {
            // Read afresh for each key, since Locate may have clamped the previous step.
            TPoint p = Origin;
            TPoint s = Size;
            // The status line turns Esc into cmCancel before the key reaches here.
            do {
                GetEvent(event);
            } while (event.What != evKeyDown &&
                     !(event.What == evCommand && event.Message.Command == cmCancel));
            // A command event carries no key, so it is rewritten as one before the key fields are
            // read below.
            if (event.What == evCommand)
                event = TEvent::Key(kbEsc);
            bool shift = (event.KeyDown.ControlKeyState & kbShift) != 0;
            switch (event.KeyDown.KeyCode) {
                case kbLeft:
                    // Shift with an arrow resizes only where growing is allowed; otherwise the
                    // arrow moves the view.
                    if ((mode & dmDragGrow) && shift)
                        s.X--;
                    else
                        p.X--;
                    break;
                case kbRight:
                    if ((mode & dmDragGrow) && shift)
                        s.X++;
                    else
                        p.X++;
                    break;
                case kbUp:
                    if ((mode & dmDragGrow) && shift)
                        s.Y--;
                    else
                        p.Y--;
                    break;
                case kbDown:
                    if ((mode & dmDragGrow) && shift)
                        s.Y++;
                    else
                        p.Y++;
                    break;
                case kbCtrlLeft:
                    p.X -= 8;
                    break;
                case kbCtrlRight:
                    p.X += 8;
                    break;
                case kbHome:
                    p.X = limits.A.X;
                    break;
                case kbEnd:
                    p.X = limits.B.X - s.X;
                    break;
                case kbPgUp:
                    p.Y = limits.A.Y;
                    break;
                case kbPgDn:
                    p.Y = limits.B.Y - s.Y;
                    break;
                case kbEnter:
                    SetState(sfDragging, false);
                    return;
                case kbEsc:
                    // Undoes all steps taken since the keyboard drag began, whereas Enter keeps
                    // them.
                    Locate(saveBounds);
                    SetState(sfDragging, false);
                    return;
                default:
                    break;
            }
            // The keys above change p and s freely; whichever change the mode does not allow is
            // dropped here.
            if (!(mode & dmDragMove))
                p = Origin;
            if (!(mode & dmDragGrow))
                s = Size;
            moveGrow(p, s);
        }
    }
    SetState(sfDragging, false);
}

std::size_t TView::DataSize() {
    return 0;
}
void TView::GetData(TDataRecord&) {}
void TView::SetData(const TDataRecord&, std::size_t&) {}

bool TView::CommandEnabled(TCommand command) {
    return CurCommandSet().Has(command);
}

void TView::EnableCommands(const TCommandSet& commands) {
    // The set is copied and compared afterwards, so CommandSetChanged is raised only if some
    // command really changed, not when all of them were enabled already.
    TCommandSet before = CurCommandSet();
    CurCommandSet().EnableCmd(commands);
    if (!(before == CurCommandSet()))
        CommandSetChanged = true;
}

void TView::DisableCommands(const TCommandSet& commands) {
    TCommandSet before = CurCommandSet();
    CurCommandSet().DisableCmd(commands);
    if (!(before == CurCommandSet()))
        CommandSetChanged = true;
}

void TView::EnableCommand(TCommand command) {
    if (!CurCommandSet().Has(command)) {
        CurCommandSet().EnableCmd(command);
        CommandSetChanged = true;
    }
}

void TView::DisableCommand(TCommand command) {
    if (CurCommandSet().Has(command)) {
        CurCommandSet().DisableCmd(command);
        CommandSetChanged = true;
    }
}

TCommandSet TView::GetCommands() {
    return CurCommandSet();
}

void TView::SetCommands(const TCommandSet& commands) {
    if (!(CurCommandSet() == commands)) {
        CurCommandSet() = commands;
        CommandSetChanged = true;
    }
}
