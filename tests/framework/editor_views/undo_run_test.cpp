// Where a run of edits ends: a table of keys, pastes, moves and pauses typed into an editor,
// each with the texts that undo gives back step by step, and redo bringing them back again.
#include <gtest/gtest.h>

#include <chrono>

#include "editor_test_support.h"
#include "framework/core/keys.h"
#include "framework/core/utf8.h"
#include "framework/editor/files/file_io.h"

namespace {

// The line end that Enter puts into the texts. The table joins it in by name, so the cases hold
// for whichever one LineEndFor gives.
const std::string NL(LineEndFor(false));

// One step of a case's input. Kind decides which of the other fields are read, and Times means
// something different for each kind that uses it, so the acts are built with the helpers below.
struct Act {
    enum class TKind { Type, Key, Pause, Paste, Select } Kind;
    std::string Text;  // Type: characters, each one key; Paste: the pasted text
    TKeyCode Key = 0;
    int Times = 1;  // Key: presses; Pause: milliseconds; Select: the cursor's place
    std::uint16_t Shift = 0;
};

// The text is UTF-8 whatever the editor's encoding is, since the test decodes it into characters.
// In a code page 437 case \xC3\xA4 is therefore one key, and it stands in the edited text as the
// byte \x84.
Act Type(std::string text) {
    return {Act::TKind::Type, std::move(text)};
}
// Repeated presses are separate events with no time between them: Key(kbBack, 3) is three
// backspaces, and the case shows whether they join into one undo step.
Act Key(TKeyCode key, int times = 1) {
    return {Act::TKind::Key, "", key, times};
}
// Shift with a cursor key extends the selection, which the cases use to select before they type or
// copy.
Act ShiftKey(TKeyCode key) {
    return {Act::TKind::Key, "", key, 1, kbLeftShift};
}
Act Pause(int milliseconds) {
    return {Act::TKind::Pause, "", 0, milliseconds};
}
// Arrives as a single event, unlike the characters of Type().
Act Paste(std::string text) {
    return {Act::TKind::Paste, std::move(text)};
}
// The cursor put there by the program, as a search would.
Act Place(int pos) {
    // The place is a byte offset into the text as it is by then: once "ab" is typed before "xy", 4
    // is the end of "abxy".
    return {Act::TKind::Select, "", 0, pos};
}

// Before, After and Undone hold bytes in the case's Encoding, and Cursor counts bytes too: in
// UTF-8 the end of "Grüße" is 7, because ü and ß take two bytes each.
struct UndoRunCase {
    const char* Name;
    std::string Before;
    TTextEncoding Encoding;
    std::size_t Cursor;
    std::vector<Act> Acts;
    std::string After;
    // The latest step comes first. "eins ", a pause of a second and "zwei" give "eins " and then
    // the empty text.
    std::vector<std::string> Undone;  // the text after each undo, back to Before
    // Last and with a default, so a row that needs no indentation can leave it out.
    bool AutoIndent = false;
};

// One editor in a test root, with a second one as clipboard. Commands and clipboard are shared by
// all editors, so SetUp() sets both afresh for each case.
class UndoRun : public ::testing::TestWithParam<UndoRunCase> {
  protected:
    void SetUp() override {
        // Starts from an empty command set, so that the checks of cmUndo and cmRedo see what this
        // editor enabled and nothing left over from the case before.
        TView::SetCommands(TCommandSet());
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 80, 25));
        Editor =
            Root->Insert(std::make_unique<TEditor>(TRect(0, 0, 60, 10), nullptr, nullptr, nullptr));
        // The clipboard is an editor itself; the case that copies with Ctrl-Ins and pastes with
        // Shift-Ins needs it. It keeps no undo steps of its own.
        ClipEditor = std::make_unique<TEditor>(TRect(0, 0, 20, 5), nullptr, nullptr, nullptr);
        ClipEditor->CanUndo = false;
        Clipboard = ClipEditor.get();
    }
    // Clipboard is a plain pointer to ClipEditor, which dies with the fixture; cleared here, it
    // doesn't outlast its target.
    void TearDown() override { Clipboard = nullptr; }
    std::string Text() const { return Editor->Text().Text(); }

    // The cases with 999 and 1000 milliseconds lie on either side of the limit, so time here moves
    // through TTestClock::Pass and not with the speed of the machine.
    TTestClock Clock;
    std::unique_ptr<TTestRoot> Root;
    TEditor* Editor = nullptr;
    std::unique_ptr<TEditor> ClipEditor;
};

TEST_P(UndoRun, UndoGivesBackEachRunAndRedoBringsItAgain) {
    const UndoRunCase& c = GetParam();
    Editor->SetEncoding(c.Encoding);
    Editor->SetText(c.Before);
    Editor->SetCurPtr(TByteOffset(c.Cursor), smNone);
    Editor->AutoIndent = c.AutoIndent;
    for (const Act& act : c.Acts) {
        switch (act.Kind) {
            case Act::TKind::Type:
                for (std::size_t i = 0; i < act.Text.size();) {
                    std::size_t length = 1;
                    // Typed characters go through the editor's event handling one at a time, since
                    // joining them into a run is what is tested. Decode sets length to the bytes
                    // it read, and i moves on by that much.
                    TEvent e = TEvent::Typed(utf8::Decode(act.Text, i, length));
                    Editor->HandleEvent(e);
                    i += length;
                }
                break;
            case Act::TKind::Key:
                for (int i = 0; i < act.Times; ++i)
                    PressKey(*Editor, act.Key, act.Shift);
                break;
            case Act::TKind::Pause:
                // No event is sent: the pause has its effect when the next key finds that the time
                // has passed.
                TTestClock::Pass(std::chrono::milliseconds(act.Times));
                break;
            case Act::TKind::Paste: {
                TEvent e = TEvent::Pasted(act.Text, true);
                Editor->HandleEvent(e);
                break;
            }
            case Act::TKind::Select:
                // Moves the cursor by a direct call and not by a key, so the run must end without
                // any key event between.
                Editor->SetCurPtr(static_cast<TEditor::Pos>(act.Times), smNone);
                break;
        }
    }
    // If the edits themselves went wrong, the undo steps would say nothing, so the test stops
    // here.
    ASSERT_EQ(Text(), c.After);
    std::vector<std::string> undone;
    // One undo more than expected is allowed: with two texts expected the loop stops after three
    // at the latest. A step too many then shows up as a difference in the lists, and an endless
    // history can't hang the test.
    while (TView::CommandEnabled(cmUndo) && undone.size() <= c.Undone.size()) {
        SendCommand(*Editor, cmUndo);
        undone.push_back(Text());
    }
    EXPECT_EQ(undone, c.Undone);
    // Redone, every step comes back in turn, to the text as it was edited.
    for (std::size_t i = undone.size(); i-- > 1;) {
        SendCommand(*Editor, cmRedo);
        EXPECT_EQ(Text(), undone[i - 1]);
    }
    // The last redo leads to the edited text, which isn't in the list of undone ones, and after it
    // nothing may be left to redo.
    SendCommand(*Editor, cmRedo);
    EXPECT_EQ(Text(), c.After);
    EXPECT_FALSE(TView::CommandEnabled(cmRedo));
}

// Short names that keep the encoding of each row in the table easy to see.
const auto Utf8Text = TTextEncoding::Utf8;
const auto Cp437Text = TTextEncoding::Cp437;

// Each row names the rule it checks. In the one for Enter, "y", "ä" and Enter with its two blanks
// are one step, "z" and its Enter the next, and "w" the last, so undo gives three texts. Three
// backspaces from the end of "ab\r\ncd" leave "ab", because the CR LF goes with one press. Strings
// are split after some hex escapes, which would otherwise take a following e as another digit. The
// names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, UndoRun,
    ::testing::Values(
        UndoRunCase{"UmlautsTypedAreOneRun",
                    "",
                    Utf8Text,
                    0,
                    {Type("Gr\xC3\xBC\xC3\x9F"
                          "e aus K\xC3\xB6ln ")},
                    "Gr\xC3\xBC\xC3\x9F"
                    "e aus K\xC3\xB6ln ",
                    {""}},
        UndoRunCase{"AnyCharacterTypedIsOneRun",
                    "x",
                    Utf8Text,
                    1,
                    {Type("\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC e\xCC\x81 \xF0\x9F\x98\x80")},
                    "x\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC e\xCC\x81 \xF0\x9F\x98\x80",
                    {"x"}},
        UndoRunCase{"CodePage437CharactersTypedAreOneRun",
                    "",
                    Cp437Text,
                    0,
                    {Type("Zeile neu \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x96\x91")},
                    "Zeile neu \x84\x94\x81 \xB0",
                    {""}},
        UndoRunCase{"BackspacesAreOneRun",
                    "Gr\xC3\xBC\xC3\x9F"
                    "e",
                    Utf8Text,
                    7,
                    {Key(kbBack, 3)},
                    "Gr",
                    {"Gr\xC3\xBC\xC3\x9F"
                     "e"}},
        UndoRunCase{"DeletesAreOneRun",
                    "K\x94ln am Rhein",
                    Cp437Text,
                    0,
                    {Key(kbDel, 5)},
                    "am Rhein",
                    {"K\x94ln am Rhein"}},
        UndoRunCase{"BackspacesOverLineEndsAreOneRun",
                    "ab\r\ncd",
                    Cp437Text,
                    6,
                    {Key(kbBack, 3)},
                    "ab",
                    {"ab\r\ncd"}},
        UndoRunCase{"BackspacesAfterTypingAreARunOfTheirOwn",
                    "",
                    Utf8Text,
                    0,
                    {Type("ab\xC3\xA4"), Key(kbBack, 2)},
                    "a",
                    {"ab\xC3\xA4", ""}},
        UndoRunCase{"TypingAfterBackspacesIsARunOfItsOwn",
                    "abc",
                    Cp437Text,
                    3,
                    {Key(kbBack), Type("\xC3\xA4x")},
                    "ab\x84x",
                    {"ab", "abc"}},
        UndoRunCase{"DeletesAfterBackspacesAreARunOfTheirOwn",
                    "abcdef",
                    Cp437Text,
                    3,
                    {Key(kbBack, 2), Key(kbDel, 2)},
                    "af",
                    {"adef", "abcdef"}},
        UndoRunCase{"AMoveEndsABackspaceRun",
                    "abcdef",
                    Cp437Text,
                    6,
                    {Key(kbBack, 2), Key(kbLeft), Key(kbBack)},
                    "abd",
                    {"abcd", "abcdef"}},
        UndoRunCase{"AMoveEndsTyping",
                    "xy",
                    Utf8Text,
                    0,
                    {Type("\xC3\xBC"), Key(kbRight), Type("\xC3\xB6")},
                    "\xC3\xBCx\xC3\xB6y",
                    {"\xC3\xBCxy", "xy"}},
        UndoRunCase{"ThePlaceTheProgramPutsTheCursorEndsTyping",
                    "xy",
                    Cp437Text,
                    0,
                    {Type("ab"), Place(4), Type("cd")},
                    "abxycd",
                    {"abxy", "xy"}},
        UndoRunCase{"APauseOfASecondEndsTyping",
                    "",
                    Utf8Text,
                    0,
                    {Type("eins "), Pause(1000), Type("zwei")},
                    "eins zwei",
                    {"eins ", ""}},
        UndoRunCase{"AShorterPauseDoesNot",
                    "",
                    Utf8Text,
                    0,
                    {Type("eins "), Pause(999), Type("zw\xC3\xB6")},
                    "eins zw\xC3\xB6",
                    {""}},
        UndoRunCase{"APauseEndsABackspaceRun",
                    "abcd",
                    Cp437Text,
                    4,
                    {Key(kbBack), Pause(1500), Key(kbBack)},
                    "ab",
                    {"abc", "abcd"}},
        UndoRunCase{"APauseEndsADeleteRun",
                    "abcd",
                    Cp437Text,
                    0,
                    {Key(kbDel), Pause(1000), Key(kbDel)},
                    "cd",
                    {"bcd", "abcd"}},
        UndoRunCase{"EnterWithItsIndentationJoinsTheRunItEnds",
                    "  x",
                    Cp437Text,
                    3,
                    {Type("y\xC3\xA4"), Key(kbEnter), Type("z"), Key(kbEnter), Type("w")},
                    "  xy\x84" + NL + "  z" + NL + "  w",
                    {"  xy\x84" + NL + "  z" + NL + "  ", "  xy\x84" + NL + "  ", "  x"},
                    true},
        UndoRunCase{"EnterAfterAMoveIsAStepOfItsOwn",
                    "ab",
                    Cp437Text,
                    0,
                    {Key(kbRight), Key(kbEnter), Type("c")},
                    "a" + NL + "cb",
                    {"a" + NL + "b", "ab"}},
        UndoRunCase{"APasteIsAStepOfItsOwn",
                    "",
                    Utf8Text,
                    0,
                    {Type("ab"), Paste("X\xC3\x9CY"), Type("cd")},
                    "abX\xC3\x9CYcd",
                    {"abX\xC3\x9CY", "ab", ""}},
        UndoRunCase{"TypingOverASelectionIsAStepOfItsOwn",
                    "",
                    Cp437Text,
                    0,
                    {Type("abc"), ShiftKey(kbLeft), ShiftKey(kbLeft), Type("X"), Type("Y")},
                    "aXY",
                    {"aX", "abc", ""}},
        UndoRunCase{"ABlockCommandEndsTheRun",
                    "",
                    Cp437Text,
                    0,
                    {Type("ab"), ShiftKey(kbLeft), Key(kbCtrlIns), Key(kbEnd), Type("c"),
                     Key(kbShiftIns), Type("d")},
                    "abcbd",
                    {"abcb", "abc", "ab", ""}},
        UndoRunCase{"DeletingALineEndsTheRun",
                    "",
                    Cp437Text,
                    0,
                    {Type("xy"), Key(CtrlLetter('Y')), Type("z")},
                    "z",
                    {"", "xy", ""}}),
    [](const ::testing::TestParamInfo<UndoRunCase>& info) { return info.param.Name; });

}  // namespace
