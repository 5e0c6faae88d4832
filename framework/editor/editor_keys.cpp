// TEditor's keys: the key tables with the ^Q and ^K prefixes that turn keys into commands, and
// the event handling that types characters and hands commands on.
#include "framework/editor/editor.h"

#include <string>

#include "framework/core/word_star_keys.h"
#include "framework/editor/editor_typed_keys.h"
#include "framework/windows/scroll_bar.h"

namespace {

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
    {kbCtrlF2, cmEncoding},
    {kbF7, cmPatternSearch},
    {AltLetter('Z'), cmLineNumbers},
    {kbShiftF8, cmSoftWrap},
    {kbF8, cmSyntaxColours},
    {AltLetter('B'), cmMatchBracket},
    {AltLetter('V'), cmCompleteWord},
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

}  // namespace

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
    // Anything done but completing again ends the offers of a completion.
    if ((event.What & (evKeyDown | evMouseDown | evPaste)) ||
        (event.What == evCommand && event.Message.Command != cmCompleteWord))
        Completing.reset();
    switch (event.What) {
        case evMouseDown:
            TrackMouse(event);
            ClearEvent(event);
            break;
        case evMouseWheel:
            // While wrapping the wheel goes by rows, so that it scrolls through a long line too.
            if (Wrap && (event.Mouse.Wheel & (mwUp | mwDown))) {
                ScrollRows((event.Mouse.Wheel & mwUp) ? -3 : 3);
                ClearEvent(event);
            } else if (VScrollBar != nullptr) {
                VScrollBar->HandleEvent(event);
            }
            break;
        case evKeyDown:
            if (TypesText(event.KeyDown)) {
                EndRunAfterPause();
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
            } else if (event.Message.Command == cmIdleWork) {
                SettleSyntax(*static_cast<bool*>(event.Message.InfoPtr));
            }
            break;
        default:
            break;
    }
}
