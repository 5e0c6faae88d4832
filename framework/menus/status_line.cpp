// Choosing the status definition by help context, drawing it, and turning its keys and clicks
// into commands.
#include "framework/menus/status_line.h"

namespace {

// Picks the items for the help context of the moment, paints them and turns keys and clicks into
// commands. Update reads the context from the top view and, when it differs, has FindItems set
// Current, which Draw, ItemMouseIsIn and the key loop read. Draw and ItemMouseIsIn walk the items
// with the same column arithmetic, so a change of layout must be made in both. Acts decides the
// dimming as well as whether a key or click fires.
constexpr TPalette cpStatusLine = "\x02\x03\x04\x05\x06\x07";
constexpr std::string_view HintSeparator = "\xB3 ";

}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs)
    : TView(bounds), Definitions(std::move(defs)) {
    Options |= ofPreProcess;
    EventMask |= evBroadcast;
    // Both Y edges follow the owner's bottom edge, so the line keeps its height, while the right
    // edge follows the width.
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    FindItems();
}

TPalette TStatusLine::GetPalette() const {
    return cpStatusLine;
}

ShortString TStatusLine::Hint(std::uint16_t) {
    return {};
}

// Both ends of a range belong to it and the first match wins, so a narrow range must stand before
// a wide one: behind 0..0xFFFF, a range 100..200 is not reached. Current points into Definitions,
// so that vector must not change afterwards.
void TStatusLine::FindItems() {
    Current = nullptr;
    for (const TStatusDef& def : Definitions) {
        if (HelpCtx >= def.Min && HelpCtx <= def.Max) {
            Current = &def;
            break;
        }
    }
}

void TStatusLine::Update() {
    TView* top = TopView();
    std::uint16_t h = top != nullptr ? top->GetHelpCtx() : hcNoContext;
    if (h != HelpCtx) {
        // HelpCtx is stored first because FindItems reads it. Selected goes because it points at
        // an item of the definition that was in force before.
        HelpCtx = h;
        FindItems();
        Selected = nullptr;
        DrawView();
    }
    if (top != Top) {
        // The first look finds what the line was drawn for.
        if (Top != nullptr)
            DrawView();
        Top = top;
    }
}

// With no top view, the command set alone decides.
bool TStatusLine::Acts(const TStatusItem& item) {
    if (!CommandEnabled(item.Command))
        return false;
    const TView* top = TopView();
    return top == nullptr || top->TakesCommand(item.Command);
}

void TStatusLine::Draw() {
    TDrawBuffer b;
    std::uint16_t normal = GetColor(0x0301);
    b.MoveChar(0, ' ', static_cast<std::uint8_t>(normal), Size.X);
    int x = 0;
    if (Current != nullptr) {
        for (const TStatusItem& item : Current->Items) {
            if (item.Text.empty())
                continue;
            int l = CStrLen(item.Text);
            // The text covers columns x + 1 to x + l, so only the blank after it may fall off the
            // edge. In a width of 80 with x = 70, l = 9 is shown (79 < 80) and l = 10 is not. x
            // advances either way, so once an item fails to fit, the later ones and the hint are
            // left out too.
            if (x + l < Size.X) {
                bool selected = &item == Selected;
                bool enabled = Acts(item);
                // Most items are enabled and not selected: they take the line's own colours.
                std::uint16_t color = enabled && !selected ? normal
                                      : enabled            ? GetColor(0x0604)
                                                           : GetColor(selected ? 0x0505 : 0x0202);
                b.MoveChar(x, ' ', static_cast<std::uint8_t>(color), 1);
                b.MoveCStr(x + 1, item.Text, color);
                b.MoveChar(x + l + 1, ' ', static_cast<std::uint8_t>(color), 1);
            }
            x += l + 2;
        }
    }
    // The separator takes two cells and at least one must remain for the hint: with width 80 and x
    // = 77, one character is shown.
    if (x < Size.X - 2) {
        ShortString hint = Hint(HelpCtx);
        if (!hint.empty()) {
            b.MoveStr(x, HintSeparator, static_cast<std::uint8_t>(normal));
            x += 2;
            b.MoveStr(x, hint.view().substr(0, static_cast<std::size_t>(Size.X - x)),
                      static_cast<std::uint8_t>(normal));
        }
    }
    WriteLine(0, 0, Size.X, 1, b);
}

const TStatusItem* TStatusLine::ItemMouseIsIn(TPoint mouse) const {
    if (mouse.Y != 0 || Current == nullptr)
        return nullptr;
    int x = 0;
    for (const TStatusItem& item : Current->Items) {
        if (item.Text.empty())
            continue;
        int l = CStrLen(item.Text);
        int next = x + l + 2;
        // Only where Draw showed it: an item that did not fit cannot be clicked.
        if (x + l < Size.X && mouse.X >= x && mouse.X < next)
            return &item;
        x = next;
    }
    return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
        case evMouseDown: {
            // Track the button: the item under it is highlighted, releasing it there fires it.
            do {
                const TStatusItem* under = ItemMouseIsIn(MakeLocal(event.Mouse.Where));
                if (under != Selected) {
                    Selected = under;
                    DrawView();
                }
            } while (MouseEvent(event, evMouseMove));
            // The position at release counts, not the last highlight, so letting go outside the
            // items fires nothing.
            const TStatusItem* chosen = ItemMouseIsIn(MakeLocal(event.Mouse.Where));
            Selected = nullptr;
            if (chosen != nullptr && Acts(*chosen)) {
                // The command is posted as a new event because the mouse event itself is used up
                // here.
                TEvent command = TEvent::Command(chosen->Command);
                PutEvent(command);
            }
            ClearEvent(event);
            DrawView();
            break;
        }
        case evKeyDown:
            // The definition for the help context of this moment, even before Idle has run.
            Update();
            if (Current == nullptr)
                break;
            for (const TStatusItem& item : Current->Items) {
                if (item.KeyCode != kbNoKey && item.KeyCode == event.KeyDown.KeyCode &&
                    Acts(item)) {
                    // The key event becomes the command in place, so it travels on to the views
                    // that come after this one. An item that Acts refuses does not stop the loop:
                    // a later item with the same key may still take it.
                    event = TEvent::Command(item.Command);
                    return;
                }
            }
            break;
        case evBroadcast:
            if (event.Message.Command == cmCommandSetChanged)
                DrawView();
            break;
        default:
            break;
    }
}
