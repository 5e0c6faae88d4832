// Find and replace through a scripted EditorDialog: the records shown and read back, ^Q^F,
// ^Q^A and ^L, the replace prompt with the cursor's screen position, replace all, and the
// not-found message.
#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "framework/core/keys.h"
#include "framework/editor/core/text_search.h"

namespace {

// Drives an editor through key presses and commands while a scripted dialog plays the user: a test
// sets the answers and the records handed back, runs a search, then checks the text, the selection
// and the dialogs opened. Search text, replacement and flags are static in TEditor, so they
// outlast a single editor and SetUp resets them before building a new one. Load gives the editor
// its text and empties the call list, so it comes first in a test. The last two tests need no
// editor: they check the records' conversion and the default hook.
class FindReplaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TEditor::FindStr = "";
        TEditor::ReplaceStr = "";
        TEditor::EditorFlags = efPromptOnReplace;
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 80, 25));
        // Away from the root's corner, so that screen and view coordinates differ.
        Editor =
            Root->Insert(std::make_unique<TEditor>(TRect(5, 3, 45, 13), nullptr, nullptr, nullptr));
    }
    void Load(std::string_view text) {
        Editor->SetText(text);
        Dialog.Calls.clear();
    }
    std::string Text() const { return Editor->Text().Text(); }

    // Declared before Root and so destroyed after it: the dialog outlives the editor.
    ScriptedDialog Dialog;
    std::unique_ptr<TTestRoot> Root;
    // Owned by Root and valid as long as Root is.
    TEditor* Editor = nullptr;
};

TEST_F(FindReplaceTest, FindSelectsMatchesAndSearchAgainRepeats) {
    Load("one two One one");
    Dialog.Answer = [](int dialog) { return dialog == edFind ? cmOK : cmCancel; };
    Dialog.Find = {"one", efCaseSensitive};
    PressKey(*Editor, CtrlLetter('Q'));
    PressKey(*Editor, CtrlLetter('F'));
    EXPECT_EQ(Editor->SelStart, 0u);
    EXPECT_EQ(Editor->SelEnd, 3u);
    PressKey(*Editor, CtrlLetter('L'));
    // Case matters, so the search passes "One" at 8 and takes the "one" from 12 to 15.
    EXPECT_EQ(Editor->SelStart, 12u);
    EXPECT_EQ(Editor->CurPtr, 15u);
    PressKey(*Editor, CtrlLetter('L'));
    EXPECT_EQ(Dialog.Codes(), (std::vector<int>{edFind, edSearchFailed}));
    EXPECT_EQ(Editor->SelStart, 12u);  // the last match stays selected

    // The dialog opens with the last settings.
    Dialog.Find = {"ONE", 0};
    SendCommand(*Editor, cmTextStart);
    SendCommand(*Editor, cmFind);
    ASSERT_EQ(Dialog.FindShown.size(), 2u);
    EXPECT_EQ(std::string_view(Dialog.FindShown[1].Find), "one");
    // The first search's record held just efCaseSensitive, yet efPromptOnReplace from SetUp is
    // still there: a find keeps that flag.
    EXPECT_EQ(Dialog.FindShown[1].Options, efCaseSensitive | efPromptOnReplace);
    EXPECT_EQ(Editor->SelStart, 0u);
    SendCommand(*Editor, cmSearchAgain);
    // Without case sensitivity the search going on from 3 stops at "One", which begins at 8.
    EXPECT_EQ(Editor->SelStart, 8u);
}

TEST_F(FindReplaceTest, WholeWordsOnlySkipsPartsOfWords) {
    Load("cat concat cat");
    // From 1 on, the first "cat" is behind the cursor. The "cat" at 7 is the end of "concat" and
    // no whole word, so the match is at 11.
    Editor->SetCurPtr(1, smNone);
    Dialog.Answer = [](int dialog) { return dialog == edFind ? cmOK : cmCancel; };
    Dialog.Find = {"cat", efWholeWordsOnly};
    SendCommand(*Editor, cmFind);
    EXPECT_EQ(Editor->SelStart, 11u);
}

TEST_F(FindReplaceTest, CancelledFindChangesNothing) {
    Load("abc");
    // The search text must come through the cancelled dialog unchanged, so it is set here and not
    // by an earlier find.
    TEditor::FindStr = "b";
    SendCommand(*Editor, cmFind);
    EXPECT_EQ(Dialog.Codes(), std::vector<int>{edFind});
    EXPECT_EQ(std::string_view(TEditor::FindStr), "b");
    EXPECT_FALSE(Editor->HasSelection());
}

TEST_F(FindReplaceTest, AMatchOffScreenIsBroughtToTheMiddle) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += i == 60 ? "needle\n" : "hay\n";
    Load(text);
    Dialog.Answer = [](int dialog) { return dialog == edFind ? cmOK : cmCancel; };
    Dialog.Find = {"needle", 0};
    SendCommand(*Editor, cmFind);
    EXPECT_EQ(Editor->CurPos.Y, 60);
    // The view is 10 rows high (3 to 13), so the match on row 60 gets half of them above it: 60 -
    // 5 = 55.
    EXPECT_EQ(Editor->Delta.Y, 55);
}

TEST_F(FindReplaceTest, PromptGetsTheCursorsScreenPositionForEachMatch) {
    Load("a x a x a\nsecond a");
    // Used up from the front, one for each prompt. No leaves the second match as it is, and Cancel
    // ends the search at the fourth.
    std::vector<TCommand> answers = {cmYes, cmNo, cmYes, cmCancel};
    Dialog.Answer = [&](int dialog) {
        if (dialog == edReplace)
            return cmOK;
        if (dialog != edReplacePrompt)
            return cmCancel;
        TCommand answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    Dialog.Replace = {"a", "bb", efPromptOnReplace | efReplaceAll};
    PressKey(*Editor, CtrlLetter('Q'));
    PressKey(*Editor, 'a');
    EXPECT_EQ(Text(), "bb x a x bb\nsecond a");
    // Positions count the replacements already made: the second "a" was at column 4, "bb" moved it
    // to 5, the cursor after it is at 6, and 6 + 5 gives 11.
    std::vector<TPoint> where;
    for (const DialogCall& c : Dialog.Calls) {
        if (c.Dialog == edReplacePrompt)
            where.push_back(c.Where);
    }
    // The cursor stands after each match: view column + 5, view row + 3.
    EXPECT_EQ(where, (std::vector<TPoint>{{6, 3}, {11, 3}, {15, 3}, {13, 4}}));
    EXPECT_EQ(Dialog.Codes().back(), edReplacePrompt);  // Cancel stopped it, no message
    EXPECT_EQ(std::string_view(Dialog.ReplaceShown[0].Find), "");
}

TEST_F(FindReplaceTest, ReplaceAllWithoutPromptReplacesEveryMatchQuietly) {
    Load("Xa xa XA");
    Dialog.Answer = [](int dialog) { return dialog == edReplace ? cmOK : cmCancel; };
    // The options leave out efPromptOnReplace, which SetUp had set. The replace dialog's choice
    // wins, so no prompt appears among the codes below.
    Dialog.Replace = {"xa", "y", efReplaceAll};
    SendCommand(*Editor, cmReplace);
    EXPECT_EQ(Text(), "y y y");
    EXPECT_EQ(Dialog.Codes(), std::vector<int>{edReplace});
    EXPECT_TRUE(Editor->Modified);
    // One undo takes all of it back.
    SendCommand(*Editor, cmUndo);
    EXPECT_EQ(Text(), "Xa xa XA");
}

TEST_F(FindReplaceTest, ReplaceOnceThenSearchAgainReplacesTheNext) {
    Load("a a a");
    Dialog.Answer = [](int dialog) { return dialog == edReplace ? cmOK : cmCancel; };
    Dialog.Replace = {"a", "b", 0};
    SendCommand(*Editor, cmReplace);
    EXPECT_EQ(Text(), "b a a");
    // Search again repeats the replacement too: from the cursor behind the first "b" it takes the
    // "a" at 2 and leaves the last one.
    PressKey(*Editor, CtrlLetter('L'));
    EXPECT_EQ(Text(), "b b a");
}

TEST_F(FindReplaceTest, NothingToReplaceIsReported) {
    Load("abc");
    Dialog.Answer = [](int dialog) { return dialog == edReplace ? cmOK : cmCancel; };
    Dialog.Replace = {"zz", "y", efReplaceAll};
    SendCommand(*Editor, cmReplace);
    EXPECT_EQ(Dialog.Codes(), (std::vector<int>{edReplace, edSearchFailed}));
    EXPECT_EQ(Text(), "abc");
}

TEST(EditorRecordTest, RecordsTravelAsDialogDataInControlOrder) {
    TReplaceDialogRec rec{"find", "replace", efCaseSensitive | efReplaceAll};
    const TDataRecord data = rec.ToData();
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(std::string_view(std::get<ShortString>(data[0])), "find");
    EXPECT_EQ(std::string_view(std::get<ShortString>(data[1])), "replace");
    EXPECT_EQ(std::get<std::uint32_t>(data[2]), efCaseSensitive | efReplaceAll);

    TReplaceDialogRec back;
    back.FromData(data);
    EXPECT_EQ(std::string_view(back.Replace), "replace");
    EXPECT_EQ(back.Options, rec.Options);

    TFindDialogRec find;
    // 100 characters are more than the search text may have; the surplus is cut off and the
    // options behind it still arrive.
    find.FromData({ShortString(std::string(100, 'x')), std::uint32_t{efWholeWordsOnly}});
    EXPECT_EQ(find.Find.size(), MaxFindLength);
    EXPECT_EQ(find.Options, efWholeWordsOnly);
    EXPECT_EQ(find.ToData().size(), 2u);
}

TEST(EditorDialogTest, TheDefaultHookCancelsEverything) {
    // Goes through the codes by number, so a code outside this range is not checked. The null info
    // shows that the hook answers without a record.
    for (int code = edOutOfMemory; code <= edReplacePrompt; ++code)
        EXPECT_EQ(DefaultEditorDialog(code, nullptr), cmCancel) << code;
}

}  // namespace
