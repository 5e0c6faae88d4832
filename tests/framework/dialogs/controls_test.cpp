// Dialog controls on a test root: static text layout, buttons with their shadow, check boxes,
// labels, input line editing and scrolling, and data exchange in insertion order.
#include <gtest/gtest.h>

#include <memory>

#include "framework/dialogs/button.h"
#include "framework/dialogs/cluster.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/static_text.h"
#include "tests/framework/dialogs/dialog_test_root.h"

namespace {

// One call of LayoutText and the rows it must give. Shown strips blanks at the end of each row, so
// an expected row that ended in a blank could never match.
struct LayoutCase {
    const char* Text;
    int Width;
    std::vector<std::string> Lines;  // each padded to show its column
};

// Turns the layout into plain rows that can be compared. Start and Length cut a piece out of the
// text, and Column becomes leading blanks: "ab" centred in 10 columns starts at (10 - 2) / 2 = 4
// and shows as four blanks and "ab".
std::vector<std::string> Shown(std::string_view text, int width, int height) {
    std::vector<std::string> out;
    for (const TTextLine& line : LayoutText(text, width, height)) {
        std::string row(static_cast<std::size_t>(line.Column), ' ');
        row += std::string(text.substr(line.Start, line.Length));
        // Blanks at the end are dropped, so the rows do not tell whether Length counts them. The
        // test for empty comes first because back() on an empty string is undefined; an empty line
        // stays "".
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        out.push_back(row);
    }
    return out;
}

TEST(StaticText, LayoutWrapsCentresAndBreaks) {
    // The \x03 that starts a centred paragraph stands in a literal of its own, because a hex
    // escape runs on over every hex digit after it and would swallow the "ab", "e" or "cd" that
    // follows. In the wrapped case "eins zwei" has (10 - 9) / 2 = 0 blanks before it and "drei"
    // has (10 - 4) / 2 = 3. In the cut word, the rest "kl" shares its line with "mn", as both
    // together just fill the 5 columns.
    const LayoutCase cases[] = {
        {"kurz", 10, {"kurz"}},
        {"eins zwei drei", 10, {"eins zwei", "drei"}},
        {"\x03"
         "ab",
         10,
         {"    ab"}},
        // Centring holds for the wrapped lines of the paragraph, and ends with its line.
        {"\x03"
         "eins zwei drei\rlinks",
         10,
         {"eins zwei", "   drei", "links"}},
        // Blanks at the end of a centred line take no room.
        {"\x03"
         "ab      ",
         10,
         {"    ab"}},
        {"\x03"
         "ab    \r\x03"
         "cd",
         10,
         {"    ab", "    cd"}},
        {"a\r\nb\rc", 10, {"a", "b", "c"}},
        {"\r\rx", 10, {"", "", "x"}},
        // A word longer than the line is cut.
        {"abcdefghijkl mn", 5, {"abcde", "fghij", "kl mn"}},
    };
    // Ten lines are more than any case needs, so the width alone shapes these results; the height
    // limit is tested separately below.
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.Text, c.Width, 10), c.Lines) << c.Text;
    EXPECT_EQ(Shown("a\rb\rc", 10, 2).size(), 2u) << "no more lines than the view has";
}

// A grey dialog at (10,5)-(50,15) of the desktop (screen row 6 on).
std::unique_ptr<TDialog> MakeDialog() {
    // Controls are placed relative to the dialog, so one at (2, 2) appears at screen x 10 + 2 =
    // 12, row 6 + 2 = 8. The tests keep the pointers that Insert returns and use them after the
    // dialog is moved into the desktop: moving the unique_ptr hands over ownership but leaves the
    // objects where they are.
    return std::make_unique<TDialog>(TRect(10, 5, 50, 15), "Test");
}

TEST(Button, DrawsFaceTitleAndHalfBlockShadow) {
    TDialogTestRoot root;
    auto dialog = MakeDialog();
    auto* ok =
        dialog->Insert(std::make_unique<TButton>(TRect(2, 2, 12, 4), "~O~K", cmOK, bfDefault));
    auto* cancel = dialog->Insert(
        std::make_unique<TButton>(TRect(14, 2, 24, 4), "Abbruch", cmCancel, bfNormal));
    // Makes OK the current control before the dialog is shown, so that Abbruch taking the focus
    // later is a real change.
    ok->Select();
    root.Desktop->Insert(std::move(dialog));
    root.Paint();
    // Screen: dialog at x 10, y 6; buttons at x 12 and 24 on row 8, shadows on row 9.
    EXPECT_EQ(root.Text(12, 8, 22), "    OK   ▄    Abbruch▄");
    EXPECT_EQ(root.Text(12, 9, 22), "  ▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀");
    // Samples the first face column, x 13, and the last column of the button, x 21, where the half
    // block of the shadow is drawn.
    std::uint8_t face = root.Attr(13, 8);
    std::uint8_t shadow = root.Attr(21, 8);
    // The two colours must differ first, or the comparisons with them below would prove nothing.
    EXPECT_NE(face, shadow);
    EXPECT_EQ(root.Attr(12, 8), shadow) << "the first column belongs to the shadow";
    EXPECT_EQ(root.Attr(14, 9), shadow);
    // With the title at x 16 and 17, this cell holds the O that is marked as hot letter in "~O~K".
    EXPECT_NE(root.Attr(16, 8), face) << "the hot letter stands out";
    EXPECT_TRUE(ok->AmDefault);

    // A focused normal button takes the default role over, and hands it back.
    cancel->Focus();
    // AmDefault tells who holds the default role now, while bfDefault is what the button was
    // created with. The role moves as a whole: at each step here one of the two buttons has it and
    // the other has not.
    EXPECT_TRUE(cancel->AmDefault);
    EXPECT_FALSE(ok->AmDefault);
    ok->Focus();
    EXPECT_FALSE(cancel->AmDefault);
    EXPECT_TRUE(ok->AmDefault);
}

TEST(Button, MousePressesOnlyWhenReleasedOverIt) {
    struct Case {
        const char* Name;
        TPoint Release;
        bool Pressed;
    };
    // The button's face at screen (13..20, 8); its shadow column and row do not count.
    const Case cases[] = {
        {"released over the face", {15, 8}, true},
        {"dragged off and released outside", {30, 8}, false},
        {"released on the shadow row", {15, 9}, false},
    };
    for (const auto& c : cases) {
        TDialogTestRoot root;
        auto dialog = MakeDialog();
        dialog->Insert(std::make_unique<TButton>(TRect(2, 2, 12, 4), "~O~K", cmOK, bfDefault));
        root.Desktop->Insert(std::move(dialog));
        // The move and the release are queued before the press is sent, because the outcome is
        // checked after a single HandleEvent call: the button has to find the release while it is
        // still handling the press.
        root.Push(TEvent::MouseAt(evMouseMove, c.Release));
        root.Push(TEvent::MouseAt(evMouseUp, c.Release, 0));
        // The press hits the face in each case, so the place of the release alone makes the
        // difference.
        TEvent down = TEvent::MouseAt(evMouseDown, {14, 8});
        root.Desktop->HandleEvent(down);
        // The command is expected as a new event in Pending, not in the mouse event that was
        // passed in. What is tested first, since Message has a meaning only for some kinds of
        // event.
        bool pressed = root.Pending.What == evCommand && root.Pending.Message.Command == cmOK;
        EXPECT_EQ(pressed, c.Pressed) << c.Name;
    }
}

TEST(Button, DisabledWhileItsCommandIsDisabled) {
    TDialogTestRoot root;
    auto dialog = MakeDialog();
    auto* button =
        dialog->Insert(std::make_unique<TButton>(TRect(2, 2, 12, 4), "~H~ilfe", cmHelp, bfNormal));
    // The set of enabled commands belongs to TView, not to this dialog. The broadcast, sent by
    // hand here, makes the button look at the set again; enabling cmHelp further down also undoes
    // the change for tests that run later in the same process.
    TView::DisableCommand(cmHelp);
    TEvent changed = TEvent::Broadcast(cmCommandSetChanged);
    dialog->HandleEvent(changed);
    EXPECT_TRUE(button->GetState(sfDisabled));
    TView::EnableCommand(cmHelp);
    // Builds the broadcast anew, so that the second round does not depend on what handling did to
    // the first event.
    changed = TEvent::Broadcast(cmCommandSetChanged);
    dialog->HandleEvent(changed);
    EXPECT_FALSE(button->GetState(sfDisabled));
}

TEST(CheckBoxes, DrawMarksAndToggleBySpaceHotLetterAndMouse) {
    TDialogTestRoot root;
    auto dialog = MakeDialog();
    auto* boxes = dialog->Insert(std::make_unique<TCheckBoxes>(
        TRect(2, 2, 36, 4),
        std::vector<ShortString>{"~G~ross/Kleinschr.", "~N~ur ganze Woerter", "~D~rei"}));
    TDialog* d = root.Desktop->Insert(std::move(dialog));
    d->Select();
    std::size_t index = 0;
    // Value holds one bit for each item, the lowest for the first, so 0x2 checks the second item
    // alone.
    boxes->SetData(TDataRecord{std::uint32_t{0x2}}, index);
    root.Paint();
    // Two rows: the third item starts the second column after the widest of the first.
    EXPECT_EQ(root.Text(12, 8, 34), " [ ] Gross/Kleinschr.   [ ] Drei  ");
    EXPECT_EQ(root.Text(12, 9, 25), " [X] Nur ganze Woerter   ");

    // The keys act one after the other on 0x2: Space checks the first item (0x3), Alt-D checks the
    // third and moves there (0x7), Up goes back to the second, and Space clears it, which leaves
    // 0x5.
    TEvent space = TEvent::Key(kbSpace);
    d->HandleEvent(space);  // the focused (first) item
    TEvent alt = TEvent::Key(AltLetter('D'));
    d->HandleEvent(alt);
    TEvent up = TEvent::Key(kbUp);
    d->HandleEvent(up);
    TEvent space2 = TEvent::Key(kbSpace);
    d->HandleEvent(space2);  // second item off again
    TDataRecord out;
    boxes->GetData(out);
    // An ASSERT, because reading out[0] from an empty record would be undefined.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<std::uint32_t>(out[0]), 0x5u);

    // The second column starts after 5 cells for the mark, 17 for the longest text and 1 blank, at
    // 23, so cell 25 lies between the brackets of "[ ] Drei". The first event of the click is
    // taken off the script and delivered by hand; whatever else the click queued stays there for
    // the control to read.
    root.PushClick({12 + 25, 8});  // on "[ ] Drei" once more
    TEvent click = root.Script.front();
    root.Script.pop_front();
    root.Desktop->HandleEvent(click);
    // The click clears the third bit again: 0x5 becomes 0x1.
    EXPECT_EQ(boxes->Value, 0x1u);

    // A disabled item is skipped by the arrows and deaf to its hot letter.
    boxes->SetButtonState(0x2, false);
    // Sel is set directly to the first item, so that the disabled second item is the next one down
    // and the arrow has to pass over it to reach index 2.
    boxes->Sel = 0;
    TEvent down = TEvent::Key(kbDown);
    d->HandleEvent(down);
    EXPECT_EQ(boxes->Sel, 2);
    TEvent hotN = TEvent::Key(AltLetter('N'));
    d->HandleEvent(hotN);
    EXPECT_EQ(boxes->Value, 0x1u);
}

TEST(RadioButtons, ArrowsMoveTheChoice) {
    TDialogTestRoot root;
    auto dialog = MakeDialog();
    auto* radio = dialog->Insert(std::make_unique<TRadioButtons>(
        TRect(2, 2, 20, 5), std::vector<ShortString>{"~E~ins", "~Z~wei", "~D~rei"}));
    TDialog* d = root.Desktop->Insert(std::move(dialog));
    d->Select();
    TEvent down = TEvent::Key(kbDown);
    d->HandleEvent(down);
    // Here Value is the index of the chosen item, not a set of bits, and the arrow chooses at
    // once, with no Space needed as for check boxes.
    EXPECT_EQ(radio->Value, 1u);
    TEvent hot = TEvent::Key(AltLetter('D'));
    d->HandleEvent(hot);
    EXPECT_EQ(radio->Value, 2u);
    root.Paint();
    EXPECT_EQ(root.Text(12, 10, 10), " (•) Drei ");
}

TEST(Label, HotLetterFocusesItsControlAndLightsUp) {
    TDialogTestRoot root;
    auto dialog = MakeDialog();
    auto* first = dialog->Insert(std::make_unique<TInputLine>(TRect(3, 2, 20, 3), 20));
    // The control has to exist before its label, which is given a pointer to it.
    auto* second = dialog->Insert(std::make_unique<TInputLine>(TRect(3, 5, 20, 6), 20));
    auto* label =
        dialog->Insert(std::make_unique<TLabel>(TRect(2, 4, 15, 5), "~N~euer Text", second));
    TDialog* d = root.Desktop->Insert(std::move(dialog));
    d->Select();
    first->Focus();
    EXPECT_FALSE(label->Light);
    root.Paint();
    // Column 14 holds the "e" of "Neuer", next to the hot letter, so the comparison is about the
    // ordinary text of the label lighting up and not about the colour of the hot letter.
    std::uint8_t dark = root.Attr(14, 10);
    TEvent alt = TEvent::Key(AltLetter('N'));
    d->HandleEvent(alt);
    EXPECT_TRUE(second->GetState(sfFocused));
    EXPECT_TRUE(label->Light);
    root.Paint();
    EXPECT_EQ(root.Text(12, 10, 13), " Neuer Text  ");
    EXPECT_NE(root.Attr(14, 10), dark);

    // A bare letter goes to the focused input line, not to the label.
    first->Focus();
    TEvent n = TEvent::Key('n');
    d->HandleEvent(n);
    EXPECT_TRUE(first->GetState(sfFocused));
    EXPECT_EQ(first->Data, "n");
}

// A start text, the keys sent to the dialog one by one, and the text and cursor position they must
// leave.
struct EditCase {
    const char* Name;
    const char* Start;  // loaded with SetData: all selected
    std::vector<TEvent> Keys;
    const char* Text;
    int CurPos;
};

TEvent Shift(TKeyCode code) {
    return TEvent::Key(code, kbLeftShift);
}

// Since loading selects the whole text, most cases begin with Home or End to drop the selection;
// without that, the first character typed would replace everything.
TEST(InputLine, EditingKeys) {
    const TEvent home = TEvent::Key(kbHome), end = TEvent::Key(kbEnd);
    const TEvent left = TEvent::Key(kbLeft), right = TEvent::Key(kbRight);
    const TEvent back = TEvent::Key(kbBack), del = TEvent::Key(kbDel), ins = TEvent::Key(kbIns);
    auto ch = [](char c) { return TEvent::Key(static_cast<TKeyCode>(c)); };
    auto ctrl = [](char letter) { return TEvent::Key(CtrlLetter(letter)); };
    // Some results traced: two Shift+Left from the end of "abcd" select "cd", so Z gives "abZ"
    // with the cursor at 3. The paste into "ab" at position 1 is cut at the newline, its tab
    // becomes a blank and its two control codes vanish, so "x yz" goes in and the cursor ends at 1
    // + 4 = 5. With 8 characters loaded and a limit of 10, a paste of six keeps its first two.
    const EditCase cases[] = {
        {"typing replaces the selected text", "alt", {ch('n'), ch('e')}, "ne", 2},
        {"Home then typing inserts", "abc", {home, ch('x')}, "xabc", 1},
        {"End, Left, Backspace", "abc", {end, left, back}, "ac", 1},
        {"Del at the cursor", "abc", {home, right, del}, "ac", 1},
        {"Backspace deletes the whole selection", "abc", {back}, "", 0},
        {"Ins switches to overwriting", "abc", {home, ins, ch('X'), ch('Y')}, "XYc", 2},
        {"Shift+Left selects, typing replaces",
         "abcd",
         {end, Shift(kbLeft), Shift(kbLeft), ch('Z')},
         "abZ",
         3},
        {"Shift+Home from the end selects all", "abcd", {end, Shift(kbHome), del}, "", 0},
        {"Ctrl-Y clears", "abc", {TEvent::Key(CtrlLetter('Y'))}, "", 0},
        {"WordStar ^S ^D move", "abc", {home, TEvent::Key(CtrlLetter('D')), ch('-')}, "a-bc", 2},
        {"WordStar ^S moves left", "abc", {end, ctrl('S'), ch('-')}, "ab-c", 3},
        {"WordStar ^A ^F are Home and End",
         "abc",
         {ctrl('A'), ch('x'), ctrl('F'), ch('y')},
         "xabcy",
         5},
        {"WordStar ^G deletes at the cursor", "abc", {home, ctrl('G')}, "bc", 0},
        {"WordStar ^H deletes before the cursor", "abc", {end, ctrl('H')}, "ab", 2},
        {"WordStar ^V overwrites", "abc", {home, ctrl('V'), ch('X')}, "Xbc", 1},
        {"Ctrl-Left to the word start",
         "ab cd",
         {end, TEvent::Key(kbCtrlLeft), ch('>')},
         "ab >cd",
         4},
        {"MaxLen stops typing", "12345678", {end, ch('9'), ch('0'), ch('1')}, "1234567890", 10},
        {"a paste replaces the selected text", "alt", {TEvent::Pasted("neu")}, "neu", 3},
        {"a paste gives its first line, tabs as blanks, no control codes",
         "ab",
         {home, right, TEvent::Pasted("x\ty\x01\x1bz\nzweite Zeile")},
         "ax yzb",
         5},
        {"a paste is cut at MaxLen", "12345678", {end, TEvent::Pasted("abcdef")}, "12345678ab", 10},
    };
    for (const auto& c : cases) {
        TDialogTestRoot root;
        auto dialog = MakeDialog();
        auto* line = dialog->Insert(std::make_unique<TInputLine>(TRect(3, 2, 20, 3), 10));
        TDialog* d = root.Desktop->Insert(std::move(dialog));
        d->Select();
        std::size_t index = 0;
        line->SetData(TDataRecord{ShortString(c.Start)}, index);
        // Each event is copied, because handling changes it and the cases are const.
        for (TEvent key : c.Keys) {
            d->HandleEvent(key);
            // This also holds for keys that change nothing, such as the third digit typed at
            // MaxLen: the field takes them and the dialog does not see them as unused.
            EXPECT_EQ(key.What, evNothing) << c.Name << ": the input line takes the key";
        }
        EXPECT_EQ(line->Data, c.Text) << c.Name;
        EXPECT_EQ(line->CurPos, c.CurPos) << c.Name;
    }
}

TEST(InputLine, KeysOfTheDialogPassThrough) {
    TDialogTestRoot root;
    auto dialog = MakeDialog();
    auto* line = dialog->Insert(std::make_unique<TInputLine>(TRect(3, 2, 20, 3), 10));
    TDialog* d = root.Desktop->Insert(std::move(dialog));
    d->Select();
    // The keys go straight to the input line, not through the dialog, which might act on them and
    // hide what the line did. They must come back as evKeyDown, so that the owner can still use
    // them to move the focus, close or open help.
    for (TKeyCode code : {kbDown, kbUp, kbEsc, kbF1, AltLetter('O')}) {
        TEvent key = TEvent::Key(code);
        line->HandleEvent(key);
        EXPECT_EQ(key.What, evKeyDown) << std::hex << code;
    }
}

TEST(InputLine, ScrollsWithArrowMarksAndCutsLoadedText) {
    TDialogTestRoot root;
    auto dialog = MakeDialog();
    // A field of 10 cells shows 8 characters between the arrow columns.
    auto* line = dialog->Insert(std::make_unique<TInputLine>(TRect(3, 2, 13, 3), 20));
    TDialog* d = root.Desktop->Insert(std::move(dialog));
    d->Select();
    std::size_t index = 0;
    line->SetData(TDataRecord{ShortString("abcdefghijklmnopqrstuvwxyz")}, index);
    EXPECT_EQ(line->Data, "abcdefghijklmnopqrst") << "cut to MaxLen";
    root.Paint();
    // The cursor stands behind the 20th character, and 8 columns are shown, so the text starts at
    // offset 20 - 8 = 12, the "m". The cursor itself is at x 1 + 8 = 9, in the right arrow column,
    // which is free because no text follows.
    EXPECT_EQ(root.Text(13, 8, 10), "◄mnopqrst ") << "selected, cursor at the end";
    TEvent home = TEvent::Key(kbHome);
    d->HandleEvent(home);
    root.Paint();
    EXPECT_EQ(root.Text(13, 8, 10), " abcdefgh►");
    EXPECT_EQ(line->Cursor, (TPoint{1, 0}));
    TEvent end = TEvent::Key(kbEnd);
    d->HandleEvent(end);
    root.Paint();
    EXPECT_EQ(root.Text(13, 8, 10), "◄mnopqrst ");
    EXPECT_EQ(line->Cursor, (TPoint{9, 0}));
}

// CurPos and FirstPos count bytes in the stored text, while CursorX counts screen cells with the
// left arrow column as 0. The two agree for single-byte text but drift apart in UTF-8: one "ä"
// scrolled off makes FirstPos 2.
struct ScrollCase {
    const char* Name;
    bool Utf8;
    std::u32string Typed;
    std::vector<TKeyCode> Keys;  // after typing
    const char* Text;            // UTF-8
    int CurPos;
    int FirstPos;
    const char* Shown;  // the field's 10 cells; nullptr: not compared
    int CursorX;
};

// The field shows 8 columns between its arrow columns; the cursor stays among them.
TEST(InputLine, ShowsTheCursorAfterTypingMovingAndDeletingPastItsWidth) {
    // Some results traced: "ab日本語cd" has 2 + 9 + 2 = 13 bytes but 2 + 6 + 2 = 10 columns, so two
    // letters scroll off and the cursor is at x 9. The emoji sequence has 4 + 3 + 4 + 3 + 4 = 18
    // bytes, so the position after "a" and the sequence is 19, while the cursor is at x 1 + 1 + 2
    // = 4. Nine times Left from 12 gives 3, one before the first shown character at 4, so the
    // field scrolls back by one.
    const ScrollCase cases[] = {
        {"eight fit", false, U"abcdefgh", {}, "abcdefgh", 8, 0, " abcdefgh ", 9},
        {"the ninth scrolls by one", false, U"abcdefghi", {}, "abcdefghi", 9, 1, "◄bcdefghi ", 9},
        {"Home shows the start",
         false,
         U"abcdefghijkl",
         {kbHome},
         "abcdefghijkl",
         0,
         0,
         " abcdefgh►",
         1},
        {"Home then End shows the end",
         false,
         U"abcdefghijkl",
         {kbHome, kbEnd},
         "abcdefghijkl",
         12,
         4,
         "◄efghijkl ",
         9},
        {"Left past the first shown",
         false,
         U"abcdefghijkl",
         {kbLeft, kbLeft, kbLeft, kbLeft, kbLeft, kbLeft, kbLeft, kbLeft, kbLeft},
         "abcdefghijkl",
         3,
         3,
         "◄defghijk►",
         1},
        {"Ctrl-Left past the first shown",
         false,
         U"ab cdefghijkl",
         {kbCtrlLeft},
         "ab cdefghijkl",
         3,
         3,
         "◄cdefghij►",
         1},
        {"Backspace brings back what was cut off",
         false,
         U"abcdefghijkl",
         {kbBack, kbBack},
         "abcdefghij",
         10,
         2,
         "◄cdefghij ",
         9},
        {"Del at the start",
         false,
         U"abcdefghijkl",
         {kbHome, kbDel, kbDel},
         "cdefghijkl",
         0,
         0,
         " cdefghij►",
         1},
        {"UTF-8: the ninth character scrolls by one",
         true,
         U"äöüäöüäöü",
         {},
         "äöüäöüäöü",
         18,
         2,
         "◄öüäöüäöü ",
         9},
        {"UTF-8: Backspace",
         true,
         U"äöüäöüäöüä",
         {kbBack, kbBack},
         "äöüäöüäö",
         16,
         0,
         " äöüäöüäö ",
         9},
        {"UTF-8: wide characters take two columns",
         true,
         U"ab日本語cd",
         {},
         "ab日本語cd",
         13,
         2,
         nullptr,
         9},
        {"UTF-8: Home after wide characters",
         true,
         U"ab日本語cd",
         {kbHome},
         "ab日本語cd",
         0,
         0,
         nullptr,
         1},
        {"UTF-8: an emoji sequence is one character of two columns",
         true,
         U"a\U0001F468\u200D\U0001F469\u200D\U0001F467b",
         {kbLeft},
         "a\U0001F468\u200D\U0001F469\u200D\U0001F467b",
         19,
         0,
         nullptr,
         4},
        {"UTF-8: Backspace takes an emoji sequence whole",
         true,
         U"a\U0001F468\u200D\U0001F469\u200D\U0001F467b",
         {kbLeft, kbBack},
         "ab",
         1,
         0,
         " ab       ",
         2},
    };
    for (const auto& c : cases) {
        TDialogTestRoot root;
        auto dialog = MakeDialog();
        auto* line = dialog->Insert(std::make_unique<TInputLine>(TRect(3, 2, 13, 3), 30));
        // Set before typing, because it decides in which encoding the typed characters are stored.
        line->Utf8 = c.Utf8;
        TDialog* d = root.Desktop->Insert(std::move(dialog));
        d->Select();
        // The characters arrive one at a time, so an emoji sequence comes as five events, and the
        // field has to recognise it as one cluster from the text it holds.
        for (char32_t typed : c.Typed) {
            TEvent key = TEvent::Typed(typed);
            d->HandleEvent(key);
        }
        for (TKeyCode code : c.Keys) {
            TEvent key = TEvent::Key(code);
            d->HandleEvent(key);
        }
        // Without Utf8 the field holds code page 437, which is converted so that both kinds of
        // case compare as UTF-8.
        const std::string text =
            c.Utf8 ? std::string(line->Data.view()) : cp437::ToUtf8(line->Data.view(), false);
        EXPECT_EQ(text, c.Text) << c.Name;
        EXPECT_EQ(line->CurPos, c.CurPos) << c.Name;
        EXPECT_EQ(line->FirstPos, c.FirstPos) << c.Name;
        // The offsets are compared before this, so the scrolling has to come from handling the
        // keys and not from drawing.
        root.Paint();
        if (c.Shown != nullptr) {
            EXPECT_EQ(root.Text(13, 8, 10), c.Shown) << c.Name;
        }
        EXPECT_EQ(line->Cursor, (TPoint{c.CursorX, 0})) << c.Name;
    }
}

struct FocusCase {
    const char* Name;
    std::vector<TEvent> Keys;
    const char* Focused;
};

// Tab and Shift-Tab follow the order of insertion and go round; hot letters focus a control
// through its label or its item; disabled controls are never focused.
TEST(Dialog, FocusOrderSkipsDisabledControls) {
    // A command used by no other button of the dialog, so that disabling it leaves OK and Abbruch
    // alone.
    constexpr TCommand cmAll = 300;
    auto key = [](TKeyCode code) { return TEvent::Key(code); };
    const TEvent tab = key(kbTab), back = key(kbShiftTab);
    // The stops in order are Suchtext, Optionen, OK and Abbruch, so the fourth Tab is back at the
    // start and three Shift-Tabs reach Optionen through Abbruch and OK. The bare "g" appears
    // twice: from OK it is the hot letter of "~G~ross", from the input line it is text.
    const FocusCase cases[] = {
        {"Tab skips the disabled input line", {tab}, "Optionen"},
        {"Tab skips the disabled button", {tab, tab}, "OK"},
        {"Tab goes round", {tab, tab, tab, tab}, "Suchtext"},
        {"Shift-Tab goes round backwards", {back}, "Abbruch"},
        {"Shift-Tab skips the disabled button", {back, back, back}, "Optionen"},
        {"Shift-Tab skips the disabled input line", {back, back, back, back}, "Suchtext"},
        {"Tab and Shift-Tab undo each other", {tab, tab, back}, "Optionen"},
        {"a label's hot letter focuses its control", {tab, tab, key(AltLetter('S'))}, "Suchtext"},
        {"the label of a disabled control does nothing", {key(AltLetter('Z'))}, "Suchtext"},
        {"an item's hot letter focuses its cluster", {key(AltLetter('W'))}, "Optionen"},
        {"a bare hot letter away from an input line", {tab, tab, key('g')}, "Optionen"},
        {"a bare letter in an input line is typed", {key('g')}, "Suchtext"},
        {"the hot letter of a disabled button does nothing", {key(AltLetter('A'))}, "Suchtext"},
    };
    for (const auto& c : cases) {
        // Disabled before the button is created, so the button has to start out disabled without a
        // broadcast; the check at the end of the loop confirms it.
        TView::DisableCommand(cmAll);
        TDialogTestRoot root;
        auto dialog = std::make_unique<TDialog>(TRect(10, 3, 60, 20), "Test");
        auto* text = dialog->Insert(std::make_unique<TInputLine>(TRect(3, 3, 30, 4), 20));
        dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, 15, 3), "~S~uchtext", text));
        auto* target = dialog->Insert(std::make_unique<TInputLine>(TRect(3, 5, 30, 6), 20));
        dialog->Insert(std::make_unique<TLabel>(TRect(2, 4, 15, 5), "~Z~iel", target));
        target->SetState(sfDisabled, true);
        auto* options = dialog->Insert(std::make_unique<TCheckBoxes>(
            TRect(3, 7, 30, 9), std::vector<ShortString>{"~G~ross", "~W~orte"}));
        auto* all =
            dialog->Insert(std::make_unique<TButton>(TRect(3, 12, 15, 14), "~A~lles", cmAll, 0));
        auto* ok = dialog->Insert(
            std::make_unique<TButton>(TRect(17, 12, 27, 14), "~O~K", cmOK, bfDefault));
        auto* cancel = dialog->Insert(
            std::make_unique<TButton>(TRect(29, 12, 41, 14), "Abbruch", cmCancel, bfNormal));
        TDialog* d = root.Desktop->Insert(std::move(dialog));
        d->Select();
        // Gives every case the same starting point, whichever control the insertions left current.
        text->Select();
        for (TEvent k : c.Keys)
            d->HandleEvent(k);
        const std::pair<TView*, const char*> names[] = {
            {text, "Suchtext"}, {target, "Ziel"}, {options, "Optionen"},
            {all, "Alles"},     {ok, "OK"},       {cancel, "Abbruch"}};
        // Stays in place if the focus is on none of the listed views, for example on a label, so
        // such a failure can be told from focus on a wrong control.
        std::string focused = "nothing";
        for (const auto& [view, name] : names) {
            if (view->GetState(sfFocused))
                focused = name;
        }
        EXPECT_EQ(focused, c.Focused) << c.Name;
        EXPECT_TRUE(all->GetState(sfDisabled)) << c.Name;
    }
}

TEST(InputLine, MouseDragSelects) {
    TDialogTestRoot root;
    auto dialog = MakeDialog();
    auto* line = dialog->Insert(std::make_unique<TInputLine>(TRect(3, 2, 23, 3), 20));
    TDialog* d = root.Desktop->Insert(std::move(dialog));
    d->Select();
    line->SetText("hallo welt", false);
    // Text starts at screen column 14 (dialog 10 + field 3 + 1), row 8.
    root.Push(TEvent::MouseAt(evMouseMove, {18, 8}));
    root.Push(TEvent::MouseAt(evMouseUp, {18, 8}, 0));
    // The press at column 15 is position 15 - 14 = 1 and the drag to column 18 is position 4.
    // SelEnd lies behind the last selected character, so "all" is selected and X turns "hallo
    // welt" into "hXo welt". The move and the release are queued first, as the drag runs to its
    // end within one call.
    TEvent down = TEvent::MouseAt(evMouseDown, {15, 8});
    root.Desktop->HandleEvent(down);
    EXPECT_EQ(line->SelStart, 1);
    EXPECT_EQ(line->SelEnd, 4);
    TEvent x = TEvent::Key('X');
    d->HandleEvent(x);
    EXPECT_EQ(line->Data, "hXo welt");
}

TEST(Dialog, DataExchangeInInsertionOrder) {
    TDialogTestRoot root;
    auto dialog = MakeDialog();
    auto* text = dialog->Insert(std::make_unique<TInputLine>(TRect(3, 3, 32, 4), 80));
    dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, 15, 3), "~S~uchbegriff", text));
    auto* options = dialog->Insert(std::make_unique<TCheckBoxes>(
        TRect(3, 5, 35, 7), std::vector<ShortString>{"~G~ross", "~N~ur ganze"}));
    dialog->Insert(std::make_unique<TButton>(TRect(14, 7, 24, 9), "~O~K", cmOK, bfDefault));
    // The input line and the check boxes give one value each; the label and the button add nothing
    // to the record.
    EXPECT_EQ(dialog->DataSize(), 2u);
    // The index is passed by reference and moves on as each control takes its value, so it ends at
    // 2 when the whole record has been used.
    std::size_t index = 0;
    dialog->SetData(TDataRecord{ShortString("suche"), std::uint32_t{2}}, index);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(text->Data, "suche");
    EXPECT_EQ(options->Value, 2u);
    TDataRecord out;
    dialog->GetData(out);
    ASSERT_EQ(out.size(), 2u);
    // std::get throws if a value has another type, so this also checks that the values come out in
    // the order in which they went in.
    EXPECT_EQ(std::get<ShortString>(out[0]), "suche");
    EXPECT_EQ(std::get<std::uint32_t>(out[1]), 2u);
}

}  // namespace
