// Labels: drawing with the hot letter, focusing the linked control.
#include "framework/dialogs/label.h"

#include "framework/core/group.h"
#include "framework/dialogs/dialog_keys.h"

// Draws a caption and turns a click or its hot letter into focus for Link. The two process options
// let it see keys that go to other views, and evBroadcast lets it follow focus changes, which set
// Light and so the colours. FocusLink consumes the event even when Link cannot take the focus.
TLabel::TLabel(const TRect& bounds, std::string_view text, TView* link)
    : TStaticText(bounds, text), Link(link) {
    Options |= ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
}

void TLabel::Draw() {
    std::uint16_t color = Light ? GetColor(0x0402) : GetColor(0x0301);
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<std::uint8_t>(color), Size.X);
    b.MoveCStr(1, Text, color);
    WriteLine(0, 0, Size.X, 1, b);
}

TPalette TLabel::GetPalette() const {
    return "\x07\x08\x09\x09";
}

void TLabel::FocusLink(TEvent& event) {
    if (Link != nullptr && (Link->Options & ofSelectable) && !Link->GetState(sfDisabled))
        Link->Focus();
    ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.What == evMouseDown) {
        FocusLink(event);
    } else if (event.What == evKeyDown) {
        // The bare letter counts only in the post-process phase; earlier it would be taken from an
        // input line being typed into.
        bool plain = Owner != nullptr && Owner->Phase == TPhase::PostProcess;
        if (IsHotKey(event.KeyDown.KeyCode, HotKey(Text), plain))
            FocusLink(event);
    } else if (event.What == evBroadcast && Link != nullptr &&
               (event.Message.Command == cmReceivedFocus ||
                event.Message.Command == cmReleasedFocus)) {
        bool light = Link->GetState(sfFocused);
        if (light != Light) {
            Light = light;
            DrawView();
        }
    }
}
