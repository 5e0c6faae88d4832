// Modal dialogs, message boxes and history lists, run on the test root with scripted events.
#include <gtest/gtest.h>

#include <memory>

#include "framework/dialogs/button.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/history.h"
#include "framework/dialogs/history_list.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/message_box.h"
#include "tests/framework/dialogs/dialog_test_root.h"

namespace {

// Runs modal dialogs to their end without a user. A test queues keys or clicks on a
// TDialogTestRoot first and starts the box or dialog afterwards, because the run blocks until one
// of those events ends it; too short a script makes the root throw. The root's Screen then still
// holds the picture painted before the last scripted event, which is what the screen checks read.
// History texts live outside the dialogs and outlast them, so the tests that count them clear them
// at the start.
TEST(FormatMessage, ReplacesPercentSOnly) {
    struct Case {
        const char* Format;
        std::vector<std::string_view> Params;
        const char* Result;
    };
    const Case cases[] = {
        {"%s wurde veraendert. Speichern?", {"A.TXT"}, "A.TXT wurde veraendert. Speichern?"},
        {"%s nach %s", {"a", "b"}, "a nach b"},
        {"fehlt: %s.", {}, "fehlt: ."},
        {"100%% %d %x %", {}, "100% %d %x %"},
        {"%s", {"%s%n%d"}, "%s%n%d"},  // parameters are never formats
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMessage(c.Format, c.Params), c.Result) << c.Format;
    // The result stops at 255 characters: 300 of "x" and the "!" would make 301.
    std::string big(300, 'x');
    EXPECT_EQ(FormatMessage("%s!", {std::vector<std::string_view>{big}}).size(), 255u);
}

TEST(MessageBox, CentredBoxWithTitleTextAndButtons) {
    TDialogTestRoot root;
    root.PushKey(kbEsc);
    // The literal is split after \x03 because a hex escape takes every hex digit that follows, and
    // would swallow the "Da" of "Datei". Esc answers cmCancel even though the box has only an OK
    // button.
    EXPECT_EQ(MessageBox("\x03"
                         "Datei %s fehlt.",
                         {"A.TXT"}, mfError | mfOKButton),
              cmCancel);
    // Desktop rows 1..23: the 52x11 box at (14,7)-(66,18) on the screen.
    EXPECT_NE(root.Screen.RowText(7).substr(14, 52).find(" Error "), std::string::npos);
    EXPECT_EQ(root.Text(14, 7, 1), "╔");
    // The far edges of a box are exclusive, so the corner of (66,18) is drawn at (65,17).
    EXPECT_EQ(root.Text(65, 17, 1), "╝");
    // \x03 centres the line: 18 characters in a width of 46 leave 14 blanks on each side.
    EXPECT_EQ(root.Text(17, 9, 46), "              Datei A.TXT fehlt.              ");
    EXPECT_EQ(root.Text(35, 15, 10), "    OK   ▄");
    EXPECT_EQ(root.Text(35, 16, 10), "  ▀▀▀▀▀▀▀▀");
}

TEST(MessageBox, TitlesByKindAndButtonsInOrder) {
    const std::pair<std::uint16_t, const char*> kinds[] = {{mfWarning, "Warning"},
                                                           {mfError, "Error"},
                                                           {mfInformation, "Information"},
                                                           {mfConfirmation, "Confirm"}};
    for (const auto& [kind, title] : kinds) {
        TDialogTestRoot root;
        root.PushKey(kbEsc);
        // The rectangle counts from the desktop, whose top is screen row 1, so the title is looked
        // for there and not in row 0.
        MessageBoxRect(TRect(0, 0, 46, 10), "x", kind | mfYesNoCancel);
        EXPECT_NE(root.Screen.RowText(1).find(title), std::string::npos) << title;
        // Three buttons of 10 with 2 between, centred: at 6, 18 and 30 in the box.
        EXPECT_EQ(root.Text(6, 8, 34), "   Yes   ▄      No   ▄    Cancel ▄");
    }
}

TEST(MessageBox, AnswersTheButtonPressed) {
    struct Case {
        const char* Name;
        std::vector<TEvent> Keys;
        TCommand Result;
    };
    auto key = [](TKeyCode code) { return TEvent::Key(code); };
    const Case cases[] = {
        {"Enter presses the focused first button", {key(kbEnter)}, cmYes},
        {"Alt+hot letter", {key(AltLetter('N'))}, cmNo},
        {"the bare hot letter", {key('n')}, cmNo},
        {"Tab moves on, Enter presses", {key(kbTab), key(kbEnter)}, cmNo},
        {"Space on the third button", {key(kbTab), key(kbTab), key(kbSpace)}, cmCancel},
        {"Esc", {key(kbEsc)}, cmCancel},
    };
    for (const auto& c : cases) {
        // A new root for each case keeps events one case left unread from reaching the next.
        TDialogTestRoot root;
        for (const TEvent& e : c.Keys)
            root.Push(e);
        EXPECT_EQ(MessageBox("Frage?", mfConfirmation | mfYesNoCancel), c.Result) << c.Name;
    }
    TDialogTestRoot root;
    root.PushClick({38, 15});  // on "No": box at 14, No button at 14 + 9 + 12
    EXPECT_EQ(MessageBox("Frage?", mfConfirmation | mfYesNoCancel), cmNo);
}

// A find-like dialog: input line with history list `id`, OK (default) and Cancel.
struct TFindLike {
    std::unique_ptr<TDialog> Dialog;
    // Owned by Dialog once inserted, so it can be read after a run but not after Dialog is gone.
    TInputLine* Line = nullptr;
};

// Builds the dialog without running it. The order of the inserts matters: THistory is given the
// input line it serves, so the line has to exist first.
TFindLike MakeFindLike(std::uint8_t id) {
    TFindLike f;
    f.Dialog = std::make_unique<TDialog>(TRect(0, 0, 38, 12), "Suchen");
    f.Dialog->Options |= ofCentered;
    f.Line = f.Dialog->Insert(std::make_unique<TInputLine>(TRect(3, 3, 32, 4), 80));
    f.Dialog->Insert(std::make_unique<THistory>(TRect(32, 3, 35, 4), f.Line, id));
    f.Dialog->Insert(std::make_unique<TButton>(TRect(14, 9, 24, 11), "~O~K", cmOK, bfDefault));
    f.Dialog->Insert(
        std::make_unique<TButton>(TRect(26, 9, 36, 11), "Abbruch", cmCancel, bfNormal));
    // The tests type at once, without a Tab, so the selection must have reached the input line by
    // here.
    f.Dialog->SelectNext(true);
    return f;
}

TEST(Dialog, EnterInAnInputLinePressesTheDefaultButton) {
    TDialogTestRoot root;
    TFindLike find = MakeFindLike(90);
    root.PushText("wort");
    root.PushKey(kbEnter);
    // Only a plain pointer is handed over; the test keeps ownership and reads the line's text
    // after the run.
    EXPECT_EQ(ExecDialog(find.Dialog.get()), cmOK);
    EXPECT_EQ(find.Line->Data, "wort");
    EXPECT_EQ(find.Dialog->Owner, nullptr) << "taken out of the desktop after the run";
}

TEST(Dialog, InvalidControlKeepsTheDialogOpenButCancelAlwaysEnds) {
    class TPicky : public TView {
      public:
        TPicky() : TView(TRect(1, 1, 2, 2)) {}
        // Asked counts cmOK alone, as other commands pass before the increment. The first Enter
        // makes it 1, and 1 > 1 refuses; the second makes it 2 and agrees.
        bool Valid(TCommand command) override { return command != cmOK || ++Asked > 1; }
        int Asked = 0;
    };
    TDialogTestRoot root;
    TFindLike find = MakeFindLike(91);
    auto* picky = find.Dialog->Insert(std::make_unique<TPicky>());
    root.PushKey(kbEnter);
    root.PushKey(kbEnter);
    EXPECT_EQ(ExecDialog(find.Dialog.get()), cmOK);
    EXPECT_EQ(picky->Asked, 2);
    // Both Enters were used; a dialog that closed on the first would have left one in the script.
    EXPECT_TRUE(root.Script.empty());

    // A new TPicky that has not been asked yet would still refuse cmOK, so ending here depends on
    // the command being cmCancel.
    TFindLike other = MakeFindLike(91);
    other.Dialog->Insert(std::make_unique<TPicky>());
    root.PushKey(kbEsc);
    EXPECT_EQ(ExecDialog(other.Dialog.get()), cmCancel);
}

TEST(Dialog, WithoutAHookBoxesRunOnTheDesktopOfTheModalView) {
    // A control that asks before letting the dialog end.
    class TAsking : public TView {
      public:
        TAsking() : TView(TRect(1, 1, 2, 2)) {}
        // Runs a second modal view inside the first one's closing check. The box takes its keys
        // from the same script, so each Enter must be followed by the answer to the question it
        // raises.
        bool Valid(TCommand command) override {
            return command != cmOK ||
                   MessageBox("Sicher?", mfConfirmation | mfYesNoCancel) == cmYes;
        }
    };
    TDialogTestRoot root;
    TExecDialogHook hook = SetExecDialogHook(nullptr);
    // No key is queued yet, so a box that did run would make the root throw.
    EXPECT_EQ(MessageBox("ohne Dialog", mfOKButton), cmCancel) << "no modal view, no box";
    TFindLike find = MakeFindLike(92);
    find.Dialog->Insert(std::make_unique<TAsking>());
    root.PushKey(kbEnter);
    root.PushKey('n');  // No: the dialog stays
    root.PushKey(kbEnter);
    root.PushKey('y');
    // Started on the desktop directly, since the hook that ExecDialog would use is out. The last
    // painting comes before the "y", with the box still open.
    TCommand result = root.Desktop->ExecView(find.Dialog.get());
    SetExecDialogHook(hook);
    EXPECT_EQ(result, cmOK);
    // The box (52x11, centred on the desktop) was shown above the dialog.
    EXPECT_NE(root.Screen.RowText(7).substr(14, 52).find(" Confirm "), std::string::npos);
}

TEST(History, SharedAcrossDialogsWithTheSameNumber) {
    ClearHistory();
    TDialogTestRoot root;
    {
        TFindLike find = MakeFindLike(10);
        root.PushText("gamma");
        root.PushKey(kbEnter);
        ASSERT_EQ(ExecDialog(find.Dialog.get()), cmOK);
    }
    {
        TFindLike find = MakeFindLike(10);
        root.PushText("alpha");
        root.PushKey(kbEnter);
        ASSERT_EQ(ExecDialog(find.Dialog.get()), cmOK);
    }
    {
        TFindLike cancelled = MakeFindLike(10);
        root.PushText("beta");
        root.PushKey(kbEsc);
        ASSERT_EQ(ExecDialog(cancelled.Dialog.get()), cmCancel);
    }
    ASSERT_EQ(HistoryCount(10), 2u) << "a cancelled dialog records nothing";
    EXPECT_EQ(HistoryStr(10, 0), "alpha");
    EXPECT_EQ(HistoryStr(10, 1), "gamma");
    EXPECT_EQ(HistoryCount(11), 0u);

    // Another dialog naming list 10: Down opens the list, Down Enter takes "gamma".
    TFindLike replace = MakeFindLike(10);
    // Shot numbers count from here: shot 0 is painted before the first Down, shot 1 before the
    // second, when the list is open.
    root.Shots.clear();
    root.PushKey(kbDown);
    root.PushKey(kbDown);
    // This Enter takes the text and closes the list; the next one reaches the input line and
    // presses OK.
    root.PushKey(kbEnter);
    root.PushKey(kbEnter);
    ASSERT_EQ(ExecDialog(replace.Dialog.get()), cmOK);
    EXPECT_EQ(replace.Line->Data, "gamma");
    // The dialog is centred at (21,6) of the screen; the list window covers the input line's
    // row and the rows below it, one column wider on each side.
    EXPECT_NE(root.ShotRow(0, 9).find("▐↓▌"), std::string::npos);
    // Row 9 is the input line's own row: dialog top 6 plus 3. The newest text stands first.
    EXPECT_NE(root.ShotRow(1, 9).find("alpha"), std::string::npos);
    EXPECT_NE(root.ShotRow(1, 10).find("gamma"), std::string::npos);

    // Recording it again moves it to the front.
    HistoryAdd(10, "gamma");
    EXPECT_EQ(HistoryStr(10, 0), "gamma");
    EXPECT_EQ(HistoryStr(10, 1), "alpha");
    // A text already in the list is moved, not added twice, so the count stays 2.
    EXPECT_EQ(HistoryCount(10), 2u);
}

TEST(History, ChoosingFromAnEmptyListKeepsTheText) {
    ClearHistory();
    TDialogTestRoot root;
    TFindLike find = MakeFindLike(12);
    root.PushText("abc");
    root.PushKey(kbDown);
    root.PushKey(kbEnter);  // in the empty list
    root.PushKey(kbEsc);
    // Had Down not opened the list, the Enter would have pressed OK and the result would be cmOK.
    EXPECT_EQ(ExecDialog(find.Dialog.get()), cmCancel);
    EXPECT_EQ(find.Line->Data, "abc");
}

TEST(History, ListsKeepTheirLimit) {
    ClearHistory();
    for (std::size_t i = 0; i < HistoryLimit + 5; ++i)
        HistoryAdd(100, std::to_string(i));
    EXPECT_EQ(HistoryCount(100), HistoryLimit);
    // Index 0 is the newest text. Counting from 0, the last of HistoryLimit + 5 texts is
    // HistoryLimit + 4.
    EXPECT_EQ(HistoryStr(100, 0).str(), std::to_string(HistoryLimit + 4));
    HistoryAdd(100, "");
    EXPECT_EQ(HistoryCount(100), HistoryLimit) << "empty texts are not kept";
}

}  // namespace

namespace {

TEST(Dialog, StaysInViewWhenTheDesktopChangesSize) {
    TDialogTestRoot root;
    auto* centred = root.Desktop->Insert(std::make_unique<TDialog>(TRect(0, 0, 38, 12), "Mitte"));
    // Set after the insert, so it is the later change of size that centres this dialog.
    centred->Options |= ofCentered;
    auto* placed = root.Desktop->Insert(std::make_unique<TDialog>(TRect(60, 15, 78, 21), "Ecke"));
    root.ChangeBounds(TRect(0, 0, 60, 20));
    root.Desktop->ChangeBounds(TRect(0, 1, 60, 19));
    // The desktop is now 60x18: (60 - 38) / 2 = 11 and (18 - 12) / 2 = 3.
    EXPECT_EQ(centred->GetBounds(), TRect(11, 3, 49, 15));
    // Not centred, only pulled back inside: 60 - 18 = 42 across and 18 - 6 = 12 down.
    EXPECT_EQ(placed->GetBounds(), TRect(42, 12, 60, 18));
    root.Desktop->ChangeBounds(TRect(0, 1, 30, 9));
    EXPECT_EQ(centred->GetBounds(), TRect(0, 0, 38, 12)) << "top left kept, size kept";

    auto big = std::make_unique<TDialog>(TRect(0, 0, 49, 19), "Gross");
    // Set before the insert this time. Centring 49x19 on a 30x8 desktop would give a negative
    // origin, which is held at 0.
    big->Options |= ofCentered;
    EXPECT_EQ(root.Desktop->Insert(std::move(big))->Origin, (TPoint{0, 0}));
}

}  // namespace
