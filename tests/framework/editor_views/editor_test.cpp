// TEditor through its key handling: a fixed-seed random run against a string model, the
// WordStar sequences, movement, auto-indent, overwrite, undo, command enabling, mouse
// selection and drawing (binary bytes, tabs, a 10 MB line).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "editor_test_support.h"
#include "framework/core/keys.h"
#include "framework/editor/files/file_io.h"

namespace {

// What Enter inserts into a new text in this build.
const std::string NL(LineEndFor(false));

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The command set is static and shared by all views, so each test starts from an empty one
        // instead of what the last test left enabled.
        TView::SetCommands(TCommandSet());
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 80, 25));
        // Root owns the editor, and the returned pointer is valid as long as Root is. It lies at
        // (0, 0), so view and screen coordinates agree, and its 40 columns and 10 rows are the
        // basis of the scroll figures below.
        Editor =
            Root->Insert(std::make_unique<TEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr));
        // The clipboard is an editor of its own outside the view tree, owned by the fixture. The
        // global Clipboard points to it and is set for each test, so a test may clear it.
        ClipEditor = std::make_unique<TEditor>(TRect(0, 0, 20, 5), nullptr, nullptr, nullptr);
        ClipEditor->CanUndo = false;
        Clipboard = ClipEditor.get();
    }

    // The cursor is a byte offset, so a CR LF counts as two and a tab as one.
    void Load(std::string_view text, std::size_t cursor = 0) {
        Editor->SetText(text);
        Editor->SetCurPtr(TByteOffset(cursor), smNone);
    }
    std::string Text() const { return Editor->Text().Text(); }

    TTestClock Clock;
    std::unique_ptr<TTestRoot> Root;
    TEditor* Editor = nullptr;
    std::unique_ptr<TEditor> ClipEditor;
};

// The behaviour the random run checks, written as plainly as possible.
struct Model {
    std::string Text;
    std::string Clip;
    // Cur and Anchor are byte offsets into Text. Equal means no selection; otherwise the selection
    // lies between them, and Cur may be on either side.
    std::size_t Cur = 0;
    std::size_t Anchor = 0;
    // The cursor and anchor belong to a step as well, since undo brings back the selection along
    // with the text.
    struct Snap {
        std::string Text;
        std::size_t Cur, Anchor;
    };
    std::vector<Snap> Undo;
    char Run = 0;  // the open run of edits: 't' typing, 'b' Backspaces, 'd' Deletes
    bool Overwrite = false;

    std::size_t SelStart() const { return std::min(Cur, Anchor); }
    std::size_t SelEnd() const { return std::max(Cur, Anchor); }
    bool HasSel() const { return Cur != Anchor; }
    // Has to be called before the text or the cursor changes, because a step is the state from
    // before the edit.
    void Save() { Undo.push_back({Text, Cur, Anchor}); }
    void Collapse(std::size_t p) { Cur = Anchor = p; }
    // Without a selection this is a plain insertion at the cursor. In "abcd" with Cur 3 and Anchor
    // 1, replacing with "X" gives "aXd" and leaves the cursor at 2.
    void ReplaceSel(std::string_view with) {
        const std::size_t s = SelStart();
        Text.replace(s, SelEnd() - s, with);
        Collapse(s + with.size());
    }
    std::size_t LineStart(std::size_t p) const {
        // At 0 the search must not run: p - 1 would wrap to the largest value and search the whole
        // text. Starting at p - 1 also keeps a line end at p itself out, so in "ab\ncd" both 3 and
        // 4 give 3.
        std::size_t nl = p == 0 ? std::string::npos : Text.rfind('\n', p - 1);
        return nl == std::string::npos ? 0 : nl + 1;
    }
    std::size_t LineEnd(std::size_t p) const {
        std::size_t nl = Text.find('\n', p);
        if (nl == std::string::npos)
            return Text.size();
        // The CR of a CR LF is part of the line end: in "ab\r\ncd" position 1 gives 2, not 3. The
        // test nl > p keeps the result from falling before p.
        return nl > p && Text[nl - 1] == '\r' ? nl - 1 : nl;
    }
    // A CR LF is one character.
    std::size_t Prev(std::size_t p) const {
        // In "ab\r\ncd" position 4 goes back to 2 in one step, so the cursor does not stop between
        // CR and LF.
        if (p >= 2 && Text.compare(p - 2, 2, "\r\n") == 0)
            return p - 2;
        return p == 0 ? 0 : p - 1;
    }
    std::size_t Next(std::size_t p) const {
        // At the end of the text compare sees an empty piece, which differs from a CR LF, so the
        // position stays where it is.
        if (Text.compare(p, 2, "\r\n") == 0)
            return p + 2;
        return p < Text.size() ? p + 1 : p;
    }
};

TEST_F(EditorTest, RandomEditsMatchAStringModel) {
    // The standard fixes the numbers mt19937 gives for a seed, and taking them with % avoids the
    // distributions, whose results differ between libraries. A failing step therefore comes again
    // at the same number.
    std::mt19937 random(20261222);
    Model model;
    Load("");
    enum Op {
        Type,
        Enter,
        Back,
        Del,
        Left,
        Right,
        ShiftLeft,
        ShiftRight,
        Home,
        ShiftEnd,
        TextStart,
        TextEnd,
        Cut,
        Copy,
        Paste,
        Undo,
        DelLine,
        InsMode,
        OpCount
    };
    for (int step = 0; step < 4000; ++step) {
        const auto op = static_cast<Op>(random() % OpCount);
        // Unless a case below sets it, an operation closes the open run, so the next typed
        // character starts a new undo step. Moving, copying and switching the insert mode do so
        // too.
        char run = 0;
        switch (op) {
            case Type: {
                const char ch = "abc xyz\t\x84\xE1"[random() % 10];
                // The cast keeps bytes from 0x80 up from turning into negative key codes where
                // char is signed.
                PressKey(*Editor, static_cast<unsigned char>(ch));
                // A typed character joins the running step of typing.
                if (model.HasSel() || model.Run != 't')
                    model.Save();
                // Typing over a selection is a step by itself and leaves no run open: the
                // character after it saves again.
                run = model.HasSel() ? 0 : 't';
                // Overwriting replaces a character before the line end only. At the line end, or
                // with a selection, where run is 0, the character is inserted.
                if (run != 0 && model.Overwrite && model.Cur < model.LineEnd(model.Cur)) {
                    model.Text[model.Cur] = ch;
                    model.Collapse(model.Cur + 1);
                } else {
                    model.ReplaceSel(std::string(1, ch));
                }
                break;
            }
            case InsMode:
                PressKey(*Editor, kbIns);
                // run stays 0 here, so characters typed before and after the switch are separate
                // steps.
                model.Overwrite = !model.Overwrite;
                break;
            case Enter:
                // Enter ends the run of typing it joins; overwriting is a run of its own.
                PressKey(*Editor, kbEnter);
                // After "ab" in insert mode Enter saves nothing, and one undo takes back both
                // letters and the line end. run stays 0, so what is typed next is a new step.
                if (model.HasSel() || model.Run != 't' || model.Overwrite)
                    model.Save();
                // The text starts empty, so its line ends come from Enter or from pasting a part
                // of itself, and NL is the one to expect.
                model.ReplaceSel(NL);
                break;
            case Back:
            case Del:
                // A run of Backspaces or of Deletes is one step; one that removes nothing
                // leaves the run open.
                PressKey(*Editor, op == Back ? kbBack : kbDel);
                run = op == Back ? 'b' : 'd';
                if (model.HasSel()) {
                    model.Save();
                    model.ReplaceSel("");
                    // Removing a selection is complete in itself; a Backspace or Del after it
                    // starts a new step.
                    run = 0;
                } else if (op == Back && model.Cur > 0) {
                    // The first Backspace of a run saves the state and the ones after it add to
                    // that step. Del below works the same way with 'd'.
                    if (model.Run != run)
                        model.Save();
                    const std::size_t p = model.Prev(model.Cur);
                    model.Text.erase(p, model.Cur - p);
                    model.Collapse(p);
                } else if (op == Del && model.Cur < model.Text.size()) {
                    if (model.Run != run)
                        model.Save();
                    model.Text.erase(model.Cur, model.Next(model.Cur) - model.Cur);
                } else if (!model.Overwrite) {
                    // In insert mode a Del at the end of the text keeps even a run of typing open:
                    // "a", Del, "b" is one step. In overwrite mode run stays 'b' or 'd', so the
                    // next character starts a new step.
                    run = model.Run;
                }
                break;
            case Left:
            case Right:
            case ShiftLeft:
            case ShiftRight: {
                const bool left = op == Left || op == ShiftLeft;
                const bool shift = op == ShiftLeft || op == ShiftRight;
                PressKey(*Editor, left ? kbLeft : kbRight, shift ? kbLeftShift : 0);
                // With a selection open, a plain arrow still moves one character from the cursor;
                // it does not jump to an edge of the selection.
                const std::size_t p = left ? model.Prev(model.Cur) : model.Next(model.Cur);
                model.Cur = p;
                if (!shift)
                    model.Anchor = p;
                break;
            }
            case Home:
                PressKey(*Editor, kbHome);
                model.Collapse(model.LineStart(model.Cur));
                break;
            case ShiftEnd:
                PressKey(*Editor, kbEnd, kbRightShift);
                // The anchor stays, so this extends or shrinks a selection that is already there.
                model.Cur = model.LineEnd(model.Cur);
                break;
            case TextStart:
            case TextEnd:
                PressKey(*Editor, op == TextStart ? kbCtrlPgUp : kbCtrlPgDn);
                model.Collapse(op == TextStart ? 0 : model.Text.size());
                break;
            case Cut:
            case Copy:
                PressKey(*Editor, op == Cut ? kbShiftDel : kbCtrlIns);
                // Without a selection the clipboard keeps what it had, and a cut records no step.
                if (model.HasSel()) {
                    model.Clip =
                        model.Text.substr(model.SelStart(), model.SelEnd() - model.SelStart());
                    if (op == Cut) {
                        model.Save();
                        model.ReplaceSel("");
                    }
                }
                break;
            case Paste:
                PressKey(*Editor, kbShiftIns);
                // Pasting from an empty clipboard must not leave an empty step behind, or the next
                // undo would seem to do nothing.
                if (!model.Clip.empty()) {
                    model.Save();
                    model.ReplaceSel(model.Clip);
                }
                break;
            case Undo:
                SendCommand(*Editor, cmUndo);
                if (!model.Undo.empty()) {
                    // Copied, not referenced, because pop_back destroys the element.
                    const Model::Snap snap = model.Undo.back();
                    model.Undo.pop_back();
                    model.Text = snap.Text;
                    model.Cur = snap.Cur;
                    model.Anchor = snap.Anchor;
                }
                break;
            case DelLine: {
                PressKey(*Editor, CtrlLetter('Y'));
                const std::size_t from = model.LineStart(model.Cur);
                // The deletion takes the line end too, so it searches for the LF itself instead of
                // using LineEnd. In "ab\ncd" with the cursor at 4 there is none, and 3 to 5 goes,
                // leaving "ab\n".
                std::size_t to = model.Text.find('\n', model.Cur);
                to = to == std::string::npos ? model.Text.size() : to + 1;
                // On an empty last line both ends are equal: nothing is removed and no step is
                // recorded.
                if (from < to) {
                    model.Save();
                    model.Text.erase(from, to - from);
                    model.Collapse(from);
                }
                break;
            }
            case OpCount:
                break;
        }
        // Stored after the operation, since the cases above still compare with the run of the step
        // before.
        model.Run = run;
        // Compared after each step and stopped at the first difference, so the message names the
        // operation that caused it and not a later result of it.
        ASSERT_EQ(Text(), model.Text) << "step " << step << " op " << op;
        ASSERT_EQ(Editor->CurPtr.Bytes(), model.Cur) << "step " << step << " op " << op;
        ASSERT_EQ(Editor->SelStart.Bytes(), model.SelStart()) << "step " << step << " op " << op;
        ASSERT_EQ(Editor->SelEnd.Bytes(), model.SelEnd()) << "step " << step << " op " << op;
        // The clipboard editor keeps the copied text selected, so its selection is the clipboard's
        // contents.
        ASSERT_EQ(ClipEditor->SelectedText(), model.Clip) << "step " << step;
    }
    // All the way back to the start.
    while (!model.Undo.empty()) {
        // One undo for each step the model recorded; grouping the edits differently would not end
        // at the empty text.
        SendCommand(*Editor, cmUndo);
        model.Undo.pop_back();
    }
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(Editor->Modified);
}

// Any keys and mouse presses at all, the prefixes, vertical movement, find and replace
// included: the cursor stays
// at an end of the selection inside the text, the view keeps the cursor in sight, and taking
// back every step gives the text as it was opened.
TEST_F(EditorTest, AnyKeysKeepTheInvariantsAndUndoBackToTheStart) {
    std::mt19937 random(4711);
    ScriptedDialog dialog;
    dialog.Find = {"ab", 0};
    dialog.Replace = {"b", "xy", efReplaceAll | efPromptOnReplace};
    // The answers to the replace prompt come from the same generator as the keys, so the run stays
    // repeatable. The other dialogs confirm find and replace and cancel the rest.
    dialog.Answer = [&](int code) {
        if (code == edReplacePrompt)
            return std::vector<TCommand>{cmYes, cmNo, cmCancel}[random() % 3];
        return code == edFind || code == edReplace ? cmOK : cmCancel;
    };
    // Holds both kinds of line end, a tab, an empty line, leading blanks and a byte above 0x7F,
    // and does not end in a line end.
    const std::string start = "ab\tcd\r\nef gh\n\n  ij\x84kl\nmn";
    Load(start);
    Editor->AutoIndent = true;
    // The capital letters at the end are there as second keys after Ctrl-Q and Ctrl-K; without a
    // prefix before them they are simply typed.
    const std::vector<TKeyCode> keys = {'a',
                                        'b',
                                        ' ',
                                        '\t',
                                        0x84,
                                        kbEnter,
                                        kbBack,
                                        kbDel,
                                        kbLeft,
                                        kbRight,
                                        kbUp,
                                        kbDown,
                                        kbHome,
                                        kbEnd,
                                        kbPgUp,
                                        kbPgDn,
                                        kbCtrlLeft,
                                        kbCtrlRight,
                                        kbCtrlHome,
                                        kbCtrlEnd,
                                        kbCtrlPgUp,
                                        kbCtrlPgDn,
                                        kbIns,
                                        kbShiftIns,
                                        kbShiftDel,
                                        kbCtrlIns,
                                        kbCtrlDel,
                                        CtrlLetter('Q'),
                                        CtrlLetter('K'),
                                        CtrlLetter('Y'),
                                        CtrlLetter('T'),
                                        CtrlLetter('L'),
                                        CtrlLetter('O'),
                                        CtrlLetter('V'),
                                        CtrlLetter('F'),
                                        CtrlLetter('A'),
                                        CtrlLetter('B'),
                                        CtrlLetter('H'),
                                        CtrlLetter('C'),
                                        CtrlLetter('R'),
                                        CtrlLetter('S'),
                                        CtrlLetter('D'),
                                        'K',
                                        'B',
                                        'Y',
                                        'H'};
    for (int step = 0; step < 5000; ++step) {
        if (random() % 40 == 0) {
            SendCommand(*Editor, cmUndo);
        } else if (random() % 30 == 0) {
            // A click or a drag, possibly past the edges, or a double click.
            const TPoint from{static_cast<int>(random() % 44) - 2,
                              static_cast<int>(random() % 14) - 2};
            // Columns run from -2 to 41 and rows from -2 to 11, up to two cells beyond each edge
            // of the 40 by 10 view.
            const TPoint to{static_cast<int>(random() % 44) - 2,
                            static_cast<int>(random() % 14) - 2};
            // The editor follows the button inside HandleEvent and takes these events from the
            // script, so they are set before the press is sent, with the release last to end the
            // drag.
            Root->Script = {TEvent::MouseAt(evMouseMove, to), TEvent::MouseAt(evMouseAuto, to),
                            TEvent::MouseAt(evMouseUp, to, 0)};
            TEvent down = TEvent::MouseAt(evMouseDown, from);
            down.Mouse.Double = random() % 3 == 0;
            Editor->HandleEvent(down);
        } else {
            const TKeyCode key = keys[random() % keys.size()];
            PressKey(*Editor, key, random() % 4 == 0 ? kbLeftShift : 0);
        }
        ASSERT_LE(Editor->SelStart, Editor->SelEnd) << step;
        ASSERT_LE(Editor->SelEnd, Editor->Text().End()) << step;
        // The cursor may be at either end, since a selection can be extended backwards.
        ASSERT_TRUE(Editor->CurPtr == Editor->SelStart || Editor->CurPtr == Editor->SelEnd) << step;
        ASSERT_GE(Editor->Cursor.X, 0) << step;
        ASSERT_LT(Editor->Cursor.X, Editor->Size.X) << step;
        ASSERT_GE(Editor->Cursor.Y, 0) << step;
        ASSERT_LT(Editor->Cursor.Y, Editor->Size.Y) << step;
        // CurPos counts lines of the whole text, while Cursor above is relative to the view.
        ASSERT_EQ(Editor->CurPos.Y, static_cast<int>(Editor->Text().LineOf(Editor->CurPtr)));
    }
    // Runs of typing and replacements make the number of steps hard to foresee, so the command
    // itself tells when nothing is left to undo.
    while (TView::CommandEnabled(cmUndo))
        SendCommand(*Editor, cmUndo);
    EXPECT_EQ(Text(), start);
    EXPECT_FALSE(Editor->Modified);
}

struct KeyCase {
    // Becomes part of the test's name, where gtest accepts letters, digits and underscores only.
    const char* Name;
    const char* Before;
    // A byte offset, as are the three positions expected afterwards.
    std::size_t Cursor;
    std::vector<TKeyCode> Keys;
    const char* After;
    std::size_t CursorAfter;
    // Where nothing is to be selected, both ends are given equal to the cursor.
    std::size_t SelStartAfter;
    std::size_t SelEndAfter;
};

class EditorKeyTest : public EditorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditorKeyTest, KeysGiveTextCursorAndSelection) {
    const KeyCase& c = GetParam();
    // gtest builds a new fixture for each case, so a mode switched by one of them, such as
    // overwriting, does not carry over to the next.
    Load(c.Before, c.Cursor);
    for (TKeyCode key : c.Keys)
        PressKey(*Editor, key);
    EXPECT_EQ(Text(), c.After);
    EXPECT_EQ(Editor->CurPtr.Bytes(), c.CursorAfter);
    EXPECT_EQ(Editor->SelStart.Bytes(), c.SelStartAfter);
    EXPECT_EQ(Editor->SelEnd.Bytes(), c.SelEndAfter);
}

constexpr TKeyCode Ctrl(char letter) {
    return CtrlLetter(letter);
}

// Twenty lines of two letters.
constexpr const char* Lines20 =
    "aa\naa\naa\naa\naa\naa\naa\naa\naa\naa\naa\naa\naa\naa\naa\naa\naa\naa\naa\naa";

// A prefix key waits for a second key, control or plain, and an unknown one is used up without
// being typed. Between ^K B and ^K K plain arrows extend the block: from 1, two moves select 1 to
// 3, and after ^K K the next arrow drops it. In the cut case "bc" goes, End is then 4 in "adef",
// and pasting ends at 6. A page moves 9 lines of 3 bytes, 27 in all, so 1 becomes 28 and 37
// becomes 10. ^O with Enter adds a CR LF and two blanks, from 4 to 8.
INSTANTIATE_TEST_SUITE_P(
    WordStar, EditorKeyTest,
    ::testing::Values(
        KeyCase{"CtrlY_deletes_line", "ab\ncd\nef", 4, {Ctrl('Y')}, "ab\nef", 3, 3, 3},
        KeyCase{"CtrlY_on_last_line", "ab\ncd", 4, {Ctrl('Y')}, "ab\n", 3, 3, 3},
        KeyCase{"QY_deletes_to_line_end", "abcd\nx", 1, {Ctrl('Q'), Ctrl('Y')}, "a\nx", 1, 1, 1},
        KeyCase{"QH_deletes_to_line_start", "abcd", 3, {Ctrl('Q'), Ctrl('H')}, "d", 0, 0, 0},
        KeyCase{"CtrlT_deletes_word", "foo  bar", 0, {Ctrl('T')}, "bar", 0, 0, 0},
        KeyCase{"QD_plain_letter_after_prefix", "abc\nd", 0, {Ctrl('Q'), 'd'}, "abc\nd", 3, 3, 3},
        KeyCase{"QC_text_end", "abc\nde", 0, {Ctrl('Q'), Ctrl('C')}, "abc\nde", 6, 6, 6},
        KeyCase{"QR_text_start", "abc\nde", 5, {Ctrl('Q'), Ctrl('R')}, "abc\nde", 0, 0, 0},
        KeyCase{"QS_line_start", "abc\nde", 5, {Ctrl('Q'), Ctrl('S')}, "abc\nde", 4, 4, 4},
        KeyCase{
            "Q_unknown_second_key_is_swallowed", "abc", 0, {Ctrl('Q'), 'z', 'x'}, "xabc", 1, 1, 1},
        KeyCase{"KB_KK_mark_a_block",
                "abcdef",
                1,
                {Ctrl('K'), Ctrl('B'), kbRight, kbRight, Ctrl('K'), Ctrl('K'), kbRight},
                "abcdef",
                4,
                4,
                4},
        KeyCase{"KB_KK_block_stays_selected",
                "abcdef",
                1,
                {Ctrl('K'), Ctrl('B'), kbRight, kbRight, Ctrl('K'), 'K'},
                "abcdef",
                3,
                1,
                3},
        KeyCase{"KY_cuts_the_block_KC_pastes_it",
                "abcdef",
                1,
                {Ctrl('K'), Ctrl('B'), kbRight, kbRight, Ctrl('K'), Ctrl('K'), Ctrl('K'), Ctrl('Y'),
                 kbEnd, Ctrl('K'), Ctrl('C')},
                "adefbc",
                6,
                6,
                6},
        KeyCase{"CtrlU_undoes", "abc", 3, {'d', 'e', Ctrl('U')}, "abc", 3, 3, 3},
        KeyCase{"KH_hides_block", "abcdef", 1, {kbRight, Ctrl('K'), Ctrl('H')}, "abcdef", 2, 2, 2},
        KeyCase{"CtrlV_overwrites", "abc", 0, {Ctrl('V'), 'X', 'Y'}, "XYc", 2, 2, 2},
        KeyCase{"overwrite_at_line_end_inserts",
                "ab\ncd",
                1,
                {Ctrl('V'), 'X', 'Y'},
                "aXY\ncd",
                3,
                3,
                3},
        KeyCase{
            "CtrlV_twice_inserts_again", "abc", 0, {Ctrl('V'), Ctrl('V'), 'X'}, "Xabc", 1, 1, 1},
        KeyCase{"Backspace_joins_lines", "ab\ncd", 3, {kbBack}, "abcd", 2, 2, 2},
        KeyCase{"Backspace_over_crlf", "ab\r\ncd", 4, {kbBack}, "abcd", 2, 2, 2},
        KeyCase{"Del_at_end_does_nothing", "ab", 2, {kbDel}, "ab", 2, 2, 2},
        KeyCase{"Tab_is_typed", "ab", 1, {kbTab}, "a\tb", 2, 2, 2},
        KeyCase{"End_then_typing", "hello\nx", 0, {kbEnd, 'j'}, "helloj\nx", 6, 6, 6},
        KeyCase{"CtrlLeft_CtrlRight_by_word",
                "one two three",
                5,
                {kbCtrlRight, kbCtrlRight, kbCtrlLeft},
                "one two three",
                8,
                8,
                8},
        KeyCase{"CtrlA_CtrlF_by_word",
                "one two",
                5,
                {Ctrl('A'), Ctrl('A'), Ctrl('F')},
                "one two",
                4,
                4,
                4},
        // The single WordStar letters for the cursor keys, each on its own.
        KeyCase{"CtrlS_char_left", "abc", 2, {Ctrl('S')}, "abc", 1, 1, 1},
        KeyCase{"CtrlD_char_right", "abc", 1, {Ctrl('D')}, "abc", 2, 2, 2},
        KeyCase{"CtrlE_line_up", "abc\ndef", 5, {Ctrl('E')}, "abc\ndef", 1, 1, 1},
        KeyCase{"CtrlX_line_down", "abc\ndef", 1, {Ctrl('X')}, "abc\ndef", 5, 5, 5},
        KeyCase{"CtrlG_deletes_the_char", "abc", 1, {Ctrl('G')}, "ac", 1, 1, 1},
        KeyCase{"CtrlH_deletes_the_char_before", "abc", 2, {Ctrl('H')}, "ac", 1, 1, 1},
        // A page is the view's 10 rows less one; each line here is 3 bytes.
        KeyCase{"CtrlC_page_down", Lines20, 1, {Ctrl('C')}, Lines20, 28, 28, 28},
        KeyCase{"CtrlR_page_up", Lines20, 37, {Ctrl('R')}, Lines20, 10, 10, 10},
        KeyCase{"CtrlM_is_Enter", "ab\r\ncd", 1, {Ctrl('M')}, "a\r\nb\r\ncd", 3, 3, 3},
        KeyCase{"CtrlO_indents_the_new_line",
                "  ab\r\n",
                4,
                {Ctrl('O'), kbEnter},
                "  ab\r\n  \r\n",
                8,
                8,
                8},
        KeyCase{"QD_line_end", "abc\nd", 0, {Ctrl('Q'), Ctrl('D')}, "abc\nd", 3, 3, 3},
        KeyCase{"QS_lower_case", "abc\nde", 6, {Ctrl('Q'), 's'}, "abc\nde", 4, 4, 4},
        KeyCase{"KB_KK_lower_case",
                "abcdef",
                1,
                {Ctrl('K'), 'b', kbRight, Ctrl('K'), 'k'},
                "abcdef",
                2,
                1,
                2},
        KeyCase{
            "K_unknown_second_key_is_swallowed", "abc", 0, {Ctrl('K'), 'z', 'x'}, "xabc", 1, 1, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.Name); });

TEST_F(EditorTest, ShiftMovementExtendsTheSelectionFromItsAnchor) {
    Load("abc\ndef\nghi", 5);
    // Right goes from 5 to 6, column 2 of the second line. Down keeps that column in the third
    // line, which starts at 8, and reaches 10.
    PressKey(*Editor, kbRight, kbLeftShift);
    PressKey(*Editor, kbDown, kbLeftShift);
    EXPECT_EQ(Editor->SelStart, 5_at);
    EXPECT_EQ(Editor->SelEnd, 10_at);
    // Back over the anchor: the selection flips to the other side.
    PressKey(*Editor, kbUp, kbLeftShift);
    // The first Up returned to 6, still after the anchor at 5. This one reaches column 2 of the
    // first line, so the anchor becomes the end of the selection.
    PressKey(*Editor, kbUp, kbLeftShift);
    EXPECT_EQ(Editor->SelStart, 2_at);
    EXPECT_EQ(Editor->SelEnd, 5_at);
    EXPECT_EQ(Editor->CurPtr, 2_at);
    // Moving without Shift gives up the selection.
    PressKey(*Editor, kbRight);
    EXPECT_FALSE(Editor->HasSelection());
}

TEST_F(EditorTest, VerticalMovementKeepsTheColumnItAimsFor) {
    Load("abcdefgh\nab\n\tx\nabcdefgh", 6);
    PressKey(*Editor, kbDown);
    EXPECT_EQ(Editor->CurPtr, 11_at);  // end of "ab"
    PressKey(*Editor, kbDown);
    EXPECT_EQ(Editor->CurPtr, 12_at);  // on the tab that covers column 6
    PressKey(*Editor, kbDown);
    // The last line starts at 15, so column 6 is 21: the aim outlived both the short line and the
    // tab.
    EXPECT_EQ(Editor->CurPtr, 21_at);
    // A sideways move sets a new aim, here column 5. If the tab's own column 0 had become the aim
    // on the way up, the last Up would end at 9 instead of 11.
    PressKey(*Editor, kbLeft);
    PressKey(*Editor, kbUp);
    PressKey(*Editor, kbUp);
    EXPECT_EQ(Editor->CurPtr, 11_at);
}

TEST_F(EditorTest, PagesAndWindowEnds) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "line " + std::to_string(i) + "\n";
    Load(text);
    // A page is the 10 rows less one, and the view scrolls along with the cursor, so both go from
    // 0 to 9.
    PressKey(*Editor, kbPgDn);
    EXPECT_EQ(Editor->CurPos.Y, 9);
    EXPECT_EQ(Editor->Delta.Y, 9);
    // Goes to the last row of the view without scrolling: 9 + 9 = 18. Ctrl-Home returns to the top
    // row, 9.
    PressKey(*Editor, kbCtrlEnd);
    EXPECT_EQ(Editor->CurPos.Y, 18);
    PressKey(*Editor, kbCtrlHome);
    EXPECT_EQ(Editor->CurPos.Y, 9);
    PressKey(*Editor, kbCtrlPgDn);
    // The text ends with a line end, so its last line is the empty one numbered 50; to show it in
    // the bottom row the view starts at 50 - 9 = 41.
    EXPECT_EQ(Editor->CurPos.Y, 50);
    EXPECT_EQ(Editor->Delta.Y, 41);
    PressKey(*Editor, kbPgUp);
    EXPECT_EQ(Editor->CurPos.Y, 41);
    EXPECT_EQ(Editor->Delta.Y, 32);
}

TEST_F(EditorTest, AutoIndentCopiesTheLeadingBlanks) {
    Load(" \t foo", 6);
    Editor->AutoIndent = true;
    PressKey(*Editor, kbEnter);
    TypeText(*Editor, "x");
    // The blank, tab and blank are copied byte for byte, not turned into a column count.
    EXPECT_EQ(Text(), " \t foo" + NL + " \t x");
    // ^O turns it off.
    PressKey(*Editor, CtrlLetter('O'));
    EXPECT_FALSE(Editor->AutoIndent);
    PressKey(*Editor, kbEnter);
    EXPECT_EQ(Text(), " \t foo" + NL + " \t x" + NL);
    // Enter inside the indent copies only the blanks before the cursor.
    Load("    foo", 2);
    // ^O above left the mode off, so the command turns it on again.
    SendCommand(*Editor, cmIndentMode);
    PressKey(*Editor, kbEnter);
    // Two blanks are copied and the two behind the cursor move down with "foo", which makes four.
    EXPECT_EQ(Text(), "  " + NL + "    foo");
}

TEST_F(EditorTest, EnterKeepsTheTextsLineEnds) {
    Load("a\r\nb", 1);
    PressKey(*Editor, kbEnter);
    // The inserted pair comes from the text, which already uses CR LF, and not from NL.
    EXPECT_EQ(Text(), "a\r\n\r\nb");
    Load("a\nb", 1);
    PressKey(*Editor, kbEnter);
    EXPECT_EQ(Text(), "a" + NL + "\nb");
}

// A paste is text: no indentation added, control codes kept as bytes, the text's own line ends,
// and one undo step however long.
TEST_F(EditorTest, PasteIsTextInOneUndoStep) {
    Load("  ab", 3);
    Editor->AutoIndent = true;
    TypeText(*Editor, "x");
    // 0x0b and 0x02 are the codes of ^K and ^B, which as keys would begin a block, and ESC [ A is
    // what a terminal sends for Up. Here they have to end up in the text.
    TEvent paste = TEvent::Pasted("1\n  2\t\x0b\x02\x1b[A\n3");
    Editor->HandleEvent(paste);
    // A handled event is cleared, so no other view acts on it again.
    EXPECT_EQ(paste.What, evNothing);
    const std::string pasted = "1" + NL + "  2\t\x0b\x02\x1b[A" + NL + "3";
    EXPECT_EQ(Text(), "  ax" + pasted + "b");
    // The typing left the cursor at 4, and the paste moves it behind the inserted bytes.
    EXPECT_EQ(Editor->CurPtr.Bytes(), 4 + pasted.size());
    SendCommand(*Editor, cmUndo);
    EXPECT_EQ(Text(), "  axb") << "the typing before it is a step of its own";

    Load("a\r\nb", 1);
    paste = TEvent::Pasted("x\ny");
    Editor->HandleEvent(paste);
    // The LF in the paste becomes CR LF, because that is how this text ends its lines.
    EXPECT_EQ(Text(), "ax\r\ny\r\nb");

    std::string big;
    // Each line begins with blanks while AutoIndent is still on, so indentation added by mistake
    // would grow from line to line.
    while (big.size() < 2'000'000)
        big += "    eingerückte Zeile " + std::to_string(big.size()) + "\n";
    std::string expected;
    for (char c : big)
        expected += c == '\n' ? NL : std::string(1, c);
    Load("");
    paste = TEvent::Pasted(big);
    Editor->HandleEvent(paste);
    // EXPECT_TRUE instead of EXPECT_EQ, so that a failure does not print both texts.
    EXPECT_TRUE(Text() == expected) << "2 MB pasted byte for byte";
    SendCommand(*Editor, cmUndo);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(Editor->Modified);
}

TEST_F(EditorTest, InsModeSwitchesTheCursorShape) {
    EXPECT_FALSE(Editor->GetState(sfCursorIns));
    // The command and the Ins key switch the same mode, so the key below undoes what the command
    // did.
    SendCommand(*Editor, cmInsMode);
    EXPECT_TRUE(Editor->Overwrite);
    EXPECT_TRUE(Editor->GetState(sfCursorIns));
    PressKey(*Editor, kbIns);
    EXPECT_FALSE(Editor->GetState(sfCursorIns));
}

TEST_F(EditorTest, UndoTakesBackARunOfTypingAsOneStep) {
    Load("");
    TypeText(*Editor, "abc");
    // Moving the cursor closes the run, so "de" is a step apart from "abc".
    PressKey(*Editor, kbLeft);
    TypeText(*Editor, "de");
    // Enter still belongs to the step of "de", and "f" starts the next one.
    PressKey(*Editor, kbEnter);
    TypeText(*Editor, "f");
    EXPECT_EQ(Text(), "abde" + NL + "fc");
    EXPECT_TRUE(Editor->Modified);
    SendCommand(*Editor, cmUndo);
    EXPECT_EQ(Text(), "abde" + NL + "c");
    // Enter joins the run it ends.
    SendCommand(*Editor, cmUndo);
    EXPECT_EQ(Text(), "abc");
    // Undo also puts the cursor back to where the step began, between "b" and "c".
    EXPECT_EQ(Editor->CurPtr, 2_at);
    SendCommand(*Editor, cmUndo);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(Editor->Modified);
    // Nothing before the opening.
    SendCommand(*Editor, cmUndo);
    EXPECT_EQ(Text(), "");
}

TEST_F(EditorTest, UndoTakesBackARunOfOverwritingAsOneStep) {
    Load("abc\nd");
    SendCommand(*Editor, cmInsMode);
    TypeText(*Editor, "XYZW");  // over the line end it inserts
    PressKey(*Editor, kbDown);
    // Down aims for column 4 and would stop behind the "d", where "Q" would be inserted instead of
    // written over it.
    PressKey(*Editor, kbHome);
    TypeText(*Editor, "Q");
    EXPECT_EQ(Text(), "XYZW\nQ");
    SendCommand(*Editor, cmUndo);
    // Undo brings the overwritten letter back; removing the "Q" would not be enough.
    EXPECT_EQ(Text(), "XYZW\nd");
    SendCommand(*Editor, cmUndo);
    EXPECT_EQ(Text(), "abc\nd");
    EXPECT_EQ(Editor->CurPtr, 0_at);
    EXPECT_FALSE(Editor->Modified);
}

TEST_F(EditorTest, WithoutCanUndoNothingIsTakenBack) {
    Load("x");
    // Set after loading, so that only the recording of edits is missing: typing still works and
    // the command stays off.
    Editor->CanUndo = false;
    TypeText(*Editor, "ab");
    SendCommand(*Editor, cmUndo);
    EXPECT_EQ(Text(), "abx");
    EXPECT_FALSE(TView::CommandEnabled(cmUndo));
}

TEST_F(EditorTest, CommandsFollowSelectionClipboardAndTheActiveWindow) {
    Load("hello world");
    struct Expect {
        TCommand Command;
        bool Enabled;
    };
    // Takes the commands a step is meant to affect, with a label that tells which step failed.
    auto check = [](const char* when, std::initializer_list<Expect> expected) {
        for (const Expect& e : expected)
            EXPECT_EQ(TView::CommandEnabled(e.Command), e.Enabled) << when << " " << e.Command;
    };
    check("no selection", {{cmCut, false},
                           {cmCopy, false},
                           {cmClear, false},
                           {cmPaste, false},
                           {cmUndo, false},
                           {cmFind, true},
                           {cmReplace, true},
                           {cmSearchAgain, true}});
    // Selects the "h", which is copied next and pasted further down.
    PressKey(*Editor, kbRight, kbLeftShift);
    check("selection", {{cmCut, true}, {cmCopy, true}, {cmClear, true}, {cmPaste, false}});
    PressKey(*Editor, kbCtrlIns);
    check("copied", {{cmPaste, true}, {cmCopy, true}});
    // Drops the selection and moves on to 2, so the paste gives "he" + "h" + "llo world". The
    // clipboard still has its text, and cmPaste stays on.
    PressKey(*Editor, kbRight);
    check("moved", {{cmCut, false}, {cmCopy, false}, {cmPaste, true}});
    PressKey(*Editor, kbShiftIns);
    check("pasted", {{cmUndo, true}});
    EXPECT_EQ(Text(), "hehllo world");
    // A focus elsewhere in the active window leaves them on; the window going inactive turns
    // everything the editor enabled off.
    Root->SetCurrent(nullptr, TSelectMode::Normal);
    check("unfocused", {{cmUndo, true}, {cmPaste, true}, {cmFind, true}});
    // Set on the editor directly, in place of a window losing its active state.
    Editor->SetState(sfActive, false);
    check("inactive", {{cmCut, false},
                       {cmCopy, false},
                       {cmPaste, false},
                       {cmUndo, false},
                       {cmClear, false},
                       {cmFind, false},
                       {cmReplace, false},
                       {cmSearchAgain, false}});
    // Another editor in an active window shows its own state.
    Root->Insert(std::make_unique<TEditor>(TRect(0, 12, 10, 14), nullptr, nullptr, nullptr));
    // The new editor has no steps of its own, so undo is off, while paste is on because the
    // clipboard is shared.
    check("other editor", {{cmUndo, false}, {cmPaste, true}, {cmFind, true}});
}

TEST_F(EditorTest, ClipboardCommandsExchangeTheSelection) {
    Load("one two");
    Editor->SetSelect(0_at, 3_at, false);
    SendCommand(*Editor, cmCut);
    EXPECT_EQ(Text(), " two");
    EXPECT_EQ(ClipEditor->SelectedText(), "one");
    // The end of " two", so that the cut word comes back in a different place.
    Editor->SetCurPtr(4_at, smNone);
    SendCommand(*Editor, cmPaste);
    EXPECT_EQ(Text(), " twoone");
    Editor->SetSelect(0_at, 1_at, false);
    SendCommand(*Editor, cmCopy);
    EXPECT_EQ(ClipEditor->SelectedText(), " ");
    SendCommand(*Editor, cmClear);
    EXPECT_EQ(Text(), "twoone");
    // Without a clipboard nothing is lost.
    Clipboard = nullptr;
    Editor->SetSelect(0_at, 3_at, false);
    // With nowhere to keep the selection, the cut leaves the text as it is.
    SendCommand(*Editor, cmCut);
    EXPECT_EQ(Text(), "twoone");
}

TEST_F(EditorTest, MouseClickDragAndDoubleClick) {
    Load("alpha beta\ngamma delta\n");
    // The script has to be in place before the press: HandleEvent reads on until the release and
    // returns only then.
    Root->Script = {TEvent::MouseAt(evMouseUp, {3, 1}, 0)};
    TEvent down = TEvent::MouseAt(evMouseDown, {3, 1});
    Editor->HandleEvent(down);
    // The first line takes 11 bytes with its line end, so column 3 of the second is 11 + 3 = 14.
    EXPECT_EQ(Editor->CurPtr, 14_at);
    EXPECT_FALSE(Editor->HasSelection());

    // The selection runs from the press at column 2 to the last position, 8; the stop at 4 in
    // between leaves no trace.
    Root->Script = {TEvent::MouseAt(evMouseMove, {4, 0}), TEvent::MouseAt(evMouseMove, {8, 0}),
                    TEvent::MouseAt(evMouseUp, {8, 0}, 0)};
    down = TEvent::MouseAt(evMouseDown, {2, 0});
    Editor->HandleEvent(down);
    EXPECT_EQ(Editor->SelStart, 2_at);
    EXPECT_EQ(Editor->SelEnd, 8_at);

    Root->Script = {TEvent::MouseAt(evMouseUp, {8, 1}, 0)};
    down = TEvent::MouseAt(evMouseDown, {8, 1});
    down.Mouse.Double = true;
    Editor->HandleEvent(down);
    // Column 8 is inside the word, so the double click selects it in both directions from there.
    EXPECT_EQ(Editor->SelectedText(), "delta");
}

std::vector<std::string> Rows(const TScreenBuffer& screen, int x, int y, int w, int h) {
    std::vector<std::string> rows;
    for (int r = y; r < y + h; ++r)
        rows.push_back(cp437::ToUtf8(screen.RowText(r).substr(x, w), false));
    return rows;
}

TEST_F(EditorTest, DrawsBytesAsGlyphsAndTabsAsBlanks) {
    // The length is given because the text contains a NUL, where a plain C string would end. The
    // 11 bytes include the literal's own closing NUL.
    Load(std::string("a\tb\x01\x84\xDB\r\n\0z", 11));
    const TScreenBuffer screen = Root->Paint();
    EXPECT_EQ(screen.At(0, 0).Byte(), 'a');
    // The tab in column 1 reaches to the next multiple of 8, so "b" is in column 8.
    EXPECT_EQ(screen.At(8, 0).Byte(), 'b');
    EXPECT_EQ(static_cast<unsigned char>(screen.At(9, 0).Byte()), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(screen.At(10, 0).Byte()), 0x84);
    EXPECT_EQ(static_cast<unsigned char>(screen.At(11, 0).Byte()), 0xDB);
    EXPECT_EQ(screen.At(12, 0).Byte(), ' ');  // the CR LF is the line end
    EXPECT_EQ(screen.At(0, 1).Byte(), ' ');   // NUL shows as a blank
    EXPECT_EQ(screen.At(1, 1).Byte(), 'z');
}

TEST_F(EditorTest, TheBracketMatchingTheOneAtTheCursorStandsOutAndAltBJumpsToIt) {
    // Code page 437 without tabs: each byte is one cell, so a position's cell is its line and
    // its offset in the line.
    const std::string text = "if (a[1] > \x84) {\n  f(x);\n}\n)";
    struct Case {
        // A byte offset. The bracket at the cursor counts, or else the one just before it: 13 is
        // behind the ")" at 12, and 6 is behind the "[" at 5.
        std::size_t Cursor;
        std::vector<std::size_t> Marked;  // positions shown in the bracket colour
        std::size_t Jump;                 // where Alt-B goes
    };
    const std::vector<Case> cases = {
        {3, {3, 12}, 12},    // at the cursor
        {13, {3, 12}, 3},    // just before it
        {6, {5, 7}, 7},      // nested
        {14, {14, 24}, 24},  // across lines
        {0, {}, 0},          // no bracket
        {26, {}, 26},        // unmatched
        {9, {}, 9},          // no angle brackets here
    };
    // The low byte is the colour of ordinary text, the high byte that of the selection.
    const std::uint16_t colors = Editor->GetColor(0x0201);
    const auto normal = static_cast<std::uint8_t>(colors & 0xFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cursor);
        Load(text, c.Cursor);
        const TScreenBuffer screen = Root->Paint();
        std::size_t line = 0;
        std::size_t column = 0;
        // 0 means that no bracket has been seen yet; the first one found sets the colour the
        // second must share.
        std::uint8_t bracket = 0;
        for (std::size_t p = 0; p < text.size(); ++p) {
            const TScreenCell& cell = screen.At(static_cast<int>(column), static_cast<int>(line));
            const bool marked = std::find(c.Marked.begin(), c.Marked.end(), p) != c.Marked.end();
            // Checked for unmarked positions as well, line ends included, so a mark in a wrong
            // place fails too.
            EXPECT_EQ(cell.Attr != normal, marked) << "at " << p;
            if (marked) {
                EXPECT_TRUE(bracket == 0 || cell.Attr == bracket);  // both in one colour
                bracket = cell.Attr;
            }
            if (text[p] == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        // A marked bracket must not look like selected text.
        EXPECT_NE(bracket, colors >> 8);
        PressKey(*Editor, AltLetter('B'));
        EXPECT_EQ(Editor->CurPtr.Bytes(), c.Jump);
        // And back to the other one of the pair.
        if (!c.Marked.empty()) {
            PressKey(*Editor, AltLetter('B'));
            // Whichever of the two the first jump reached, the second has to reach the other: from
            // 6 it goes to 7 and then to 5.
            EXPECT_EQ(Editor->CurPtr.Bytes(), c.Marked[0] == c.Jump ? c.Marked[1] : c.Marked[0]);
        }
    }
    // In a C-like text < and > pair too.
    Editor->AngleBrackets = true;
    Load("v<int> x;", 1);
    PressKey(*Editor, AltLetter('B'));
    // The cursor starts on the "<" at 1, and its ">" is at 5; without the setting the pair would
    // be ignored, as in the case at 9 above.
    EXPECT_EQ(Editor->CurPtr, 5_at);
}

TEST_F(EditorTest, DrawsTheSelectionInItsOwnColour) {
    Load("abcdef");
    Editor->SetSelect(1_at, 3_at, false);
    const TScreenBuffer screen = Root->Paint();
    const std::uint16_t colors = Editor->GetColor(0x0201);
    EXPECT_EQ(screen.At(0, 0).Attr, colors & 0xFF);
    // The end of a selection is exclusive: 1 to 3 colours cells 1 and 2.
    EXPECT_EQ(screen.At(1, 0).Attr, colors >> 8);
    EXPECT_EQ(screen.At(2, 0).Attr, colors >> 8);
    EXPECT_EQ(screen.At(3, 0).Attr, colors & 0xFF);
    // If the two colours were equal, the checks above could not tell selected from unselected.
    EXPECT_NE(colors & 0xFF, colors >> 8);
}

TEST_F(EditorTest, ScrollsToFollowTheCursorAcrossTabs) {
    Load("\t\t\t\t\tend of a long line\nx");
    PressKey(*Editor, kbEnd);
    // Five tabs give 40 columns, and the 18 letters follow.
    EXPECT_EQ(Editor->CurPos.X, 58);
    // The view scrolls no further than needed, which puts the cursor in the last column, 39.
    EXPECT_EQ(Editor->Delta.X, 58 - 39);
    const auto rows = Rows(Root->Paint(), 0, 0, 40, 2);
    // Columns 19 to 39 are the rest of the tabs, 21 blanks; after the text one cell remains for
    // the cursor.
    EXPECT_EQ(rows[0], std::string(21, ' ') + "end of a long line ");
    // The "x" in column 0 of the second line is scrolled out on the left.
    EXPECT_EQ(rows[1], std::string(40, ' '));
    EXPECT_EQ(Editor->Cursor, (TPoint{39, 0}));
}

// Shrunk until the cursor forced a sideways scroll, then grown back: the text is shown from as
// far left as the cursor allows again, as it is vertically.
TEST_F(EditorTest, GrowingBackScrollsBackToTheLeft) {
    Load("a line of thirty-odd characters\nzwei\ndrei\nvier", 12);
    ASSERT_EQ(Editor->Delta, (TPoint{0, 0}));
    // One cell leaves room for the cursor alone, at column 12, and forces the scroll.
    Editor->ChangeBounds(TRect(0, 0, 1, 1));
    EXPECT_GT(Editor->Delta.X, 0) << "the cursor had to stay in view";
    Editor->ChangeBounds(TRect(0, 0, 40, 10));
    EXPECT_EQ(Editor->Delta, (TPoint{0, 0}));
    EXPECT_EQ(Rows(Root->Paint(), 0, 0, 31, 1)[0], "a line of thirty-odd characters");
    // A cursor further right keeps as much of its line in view as the width allows.
    PressKey(*Editor, kbEnd);
    // At width 10 the cursor in column 31 needs the view to start at 22. Growing to 20 moves the
    // start back to 12 and no further, since the cursor has to stay in sight.
    Editor->ChangeBounds(TRect(0, 0, 10, 10));
    Editor->ChangeBounds(TRect(0, 0, 20, 10));
    EXPECT_EQ(Editor->Delta.X, 31 - 19);
}

TEST_F(EditorTest, TenMegabyteLineEndsAndDraws) {
    std::string line(10 * 1024 * 1024, 'x');
    // Replaces the last three bytes, so the length stays at exactly 10 MiB and the end can be
    // recognised on the screen.
    line.replace(line.size() - 3, 3, "END");
    Load(line + "\nnext");
    PressKey(*Editor, kbEnd);
    EXPECT_EQ(Editor->CurPtr.Bytes(), line.size());
    EXPECT_EQ(Editor->CurPos.X, static_cast<int>(line.size()));
    const auto rows = Rows(Root->Paint(), 0, 0, 40, 2);
    // 39 bytes of the line and the empty cell under the cursor fill the 40 columns.
    EXPECT_EQ(rows[0], std::string(36, 'x') + "END ");
    TypeText(*Editor, "!");
    EXPECT_EQ(Rows(Root->Paint(), 0, 0, 40, 1)[0], std::string(35, 'x') + "END! ");
    PressKey(*Editor, kbDown);
    // The short line ends far to the left, so the view scrolls all the way back.
    EXPECT_EQ(Editor->Delta.X, 0);
    // The added "!", the line end and the four letters of "next" make 6: the column aimed for is
    // far beyond the line, so the cursor stops at its end.
    EXPECT_EQ(Editor->CurPtr.Bytes(), line.size() + 6);
}

}  // namespace
