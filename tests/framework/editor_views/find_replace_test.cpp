// Find and replace through a scripted EditorDialog: the records shown and read back, ^Q^F,
// ^Q^A and ^L, the replace prompt with the cursor's screen position, replace all, and the
// not-found message.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "editor_test_support.h"
#include "framework/core/code_page_437.h"
#include "framework/core/keys.h"
#include "framework/editor/core/text_search.h"

namespace {

// Each test puts text into a real TEditor, scripts the answers in Dialog and then drives the
// editor by keys or commands. What is checked afterwards is the text, the selection and the list
// of dialogs that the editor asked for.
class FindReplaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Root must exist before Editor, since it takes ownership of the inserted view and hands
        // back the raw pointer that the tests use. The editor is 40 columns wide and 10 rows high.
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 80, 25));
        // Away from the root's corner, so that screen and view coordinates differ.
        Editor =
            Root->Insert(std::make_unique<TEditor>(TRect(5, 3, 45, 13), nullptr, nullptr, nullptr));
    }
    void Load(std::string_view text) {
        Editor->SetText(text);
        // Only the call list is emptied. The table tests load once per case and rely on this, so
        // that codes and counts belong to the current case alone.
        Dialog.Calls.clear();
    }
    std::string Text() const { return Editor->Text().Text(); }

    // Declared before Root, so it is destroyed after the editor, which therefore never outlives
    // its scripted dialog.
    ScriptedDialog Dialog;
    std::unique_ptr<TTestRoot> Root;
    TEditor* Editor = nullptr;
};

TEST_F(FindReplaceTest, FindSelectsMatchesAndSearchAgainRepeats) {
    Load("one two One one");
    Dialog.Answer = [](int dialog) { return dialog == edFind ? cmOK : cmCancel; };
    Dialog.Find = {"one", efCaseSensitive};
    PressKey(*Editor, CtrlLetter('Q'));
    PressKey(*Editor, CtrlLetter('F'));
    EXPECT_EQ(Editor->SelStart, 0_at);
    EXPECT_EQ(Editor->SelEnd, 3_at);
    // ^L searches from the end of the last match without opening the dialog again. The match at 8
    // is "One", which the case-sensitive search passes over, so the next one is 12 to 15.
    PressKey(*Editor, CtrlLetter('L'));
    EXPECT_EQ(Editor->SelStart, 12_at);
    EXPECT_EQ(Editor->CurPtr, 15_at);
    // The cursor is now at 15, the end of the text. The search does not wrap to the match at 0 but
    // reports edSearchFailed.
    PressKey(*Editor, CtrlLetter('L'));
    EXPECT_EQ(Dialog.Codes(), (std::vector<int>{edFind, edSearchFailed}));
    EXPECT_EQ(Editor->SelStart, 12_at);  // the last match stays selected

    // The dialog opens with the last settings.
    Dialog.Find = {"ONE", 0};
    // Searches run from the cursor, so without this step the new search would start at 15 and find
    // nothing.
    SendCommand(*Editor, cmTextStart);
    SendCommand(*Editor, cmFind);
    ASSERT_EQ(Dialog.FindShown.size(), 2u);
    EXPECT_EQ(std::string_view(Dialog.FindShown[1].Find), "one");
    // The script answered with efCaseSensitive alone, so the prompt flag shown here comes from the
    // editor's own options and not from that answer.
    EXPECT_EQ(Dialog.FindShown[1].Options, efCaseSensitive | efPromptOnReplace);
    EXPECT_EQ(Editor->SelStart, 0_at);
    SendCommand(*Editor, cmSearchAgain);
    EXPECT_EQ(Editor->SelStart, 8_at);
}

TEST_F(FindReplaceTest, WholeWordsOnlySkipsPartsOfWords) {
    Load("cat concat cat");
    // From 1 the match at 0 already lies behind the cursor. The one at 7 is the tail of "concat"
    // and is skipped, which leaves 11.
    Editor->SetCurPtr(1_at, smNone);
    Dialog.Answer = [](int dialog) { return dialog == edFind ? cmOK : cmCancel; };
    Dialog.Find = {"cat", efWholeWordsOnly};
    SendCommand(*Editor, cmFind);
    EXPECT_EQ(Editor->SelStart, 11_at);
}

TEST_F(FindReplaceTest, CancelledFindChangesNothing) {
    Load("abc");
    // FindStr is a static member, not part of one editor. The lone edFind call below shows that
    // cancelling starts no search, as a search would have selected the "b" at 1.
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
    EXPECT_EQ(Editor->Delta.Y, 55);
}

TEST_F(FindReplaceTest, PromptGetsTheCursorsScreenPositionForEachMatch) {
    Load("a x a x a\nsecond a");
    // One answer for each expected prompt, taken in order. A text with more matches needs more
    // entries, because front() requires a non-empty vector.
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
    // Replacements shift the later matches. After the first Yes the line is "bb x a x a", so the
    // second match ends at column 6 and is reported at 11. The No leaves the length alone, and the
    // third match ends at column 10, reported at 15.
    std::vector<TPoint> where;
    for (const DialogCall& c : Dialog.Calls) {
        if (c.Dialog == edReplacePrompt)
            where.push_back(c.Where);
    }
    // The cursor stands after each match: view column + 5, view row + 3.
    EXPECT_EQ(where, (std::vector<TPoint>{{6, 3}, {11, 3}, {15, 3}, {13, 4}}));
    // Cancel stopped it, saying what was replaced.
    EXPECT_EQ(Dialog.Codes().back(), edReplacedCount);
    // The first and third matches were answered Yes. Cancel at the fourth ends the loop but keeps
    // those two replacements.
    EXPECT_EQ(Dialog.Calls.back().Count, 2u);
    // ReplaceShown holds the record as the editor offered it, before the script's "a" was filled
    // in.
    EXPECT_EQ(std::string_view(Dialog.ReplaceShown[0].Find), "");
}

TEST_F(FindReplaceTest, ReplaceAllWithoutPromptReplacesEveryMatchAndSaysHowMany) {
    Load("Xa xa XA");
    Dialog.Answer = [](int dialog) { return dialog == edReplace ? cmOK : cmCancel; };
    // Without efCaseSensitive all three spellings match, and without efPromptOnReplace no
    // edReplacePrompt appears among the codes.
    Dialog.Replace = {"xa", "y", efReplaceAll};
    SendCommand(*Editor, cmReplace);
    EXPECT_EQ(Text(), "y y y");
    EXPECT_EQ(Dialog.Codes(), (std::vector<int>{edReplace, edReplacedCount}));
    EXPECT_EQ(Dialog.Calls.back().Count, 3u);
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
    // Search again repeats the whole last operation, so after a replace it replaces too. The
    // cursor stands behind the first "b", and the "a" at 2 is next.
    PressKey(*Editor, CtrlLetter('L'));
    EXPECT_EQ(Text(), "b b a");
}

TEST_F(FindReplaceTest, NothingToReplaceIsReported) {
    Load("abc");
    Dialog.Answer = [](int dialog) { return dialog == edReplace ? cmOK : cmCancel; };
    Dialog.Replace = {"zz", "y", efReplaceAll};
    SendCommand(*Editor, cmReplace);
    // With no match at all, edSearchFailed takes the place of a count of zero.
    EXPECT_EQ(Dialog.Codes(), (std::vector<int>{edReplace, edSearchFailed}));
    EXPECT_EQ(Text(), "abc");
}

TEST(EditorRecordTest, RecordsTravelAsDialogDataInControlOrder) {
    TReplaceDialogRec rec{"find", "replace", efCaseSensitive | efReplaceAll};
    // The record becomes a list read by position: search text, replacement, then options. ToData
    // and FromData must keep the same order and types, since std::get throws on an entry of
    // another type.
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
    // However long the incoming string is, the field ends up no longer than MaxFindLength. A find
    // record has no replacement, so its options are entry 1 and not 2.
    find.FromData({ShortString(std::string(100, 'x')), std::uint32_t{efWholeWordsOnly}});
    EXPECT_EQ(find.Find.size(), MaxFindLength);
    EXPECT_EQ(find.Options, efWholeWordsOnly);
    EXPECT_EQ(find.ToData().size(), 2u);
}

// A record is handed to its own code only, and one the dialog fills never as const.
static_assert(DialogInfoFor<TFindDialogRec, edFind>);
static_assert(!DialogInfoFor<TReplaceDialogRec, edFind>);
static_assert(!DialogInfoFor<const TFindDialogRec, edFind>);
static_assert(DialogInfoFor<ShortString, edReadError> &&
              DialogInfoFor<const ShortString, edReadError>);
// The type has to match exactly; being convertible to ShortString is not enough.
static_assert(!DialogInfoFor<std::string, edReadError>);
static_assert(!DialogInfoFor<int, edReplacedCount>);
static_assert(!DialogInfoFor<ShortString, edSaveUntitled>);

TEST(EditorDialogTest, TheDefaultHookCancelsEverything) {
    // The loop relies on the codes being consecutive, and a code numbered after edReplacePrompt is
    // not covered. The null argument means that the default hook has to answer without any record.
    for (int code = edOutOfMemory; code <= edReplacePrompt; ++code)
        EXPECT_EQ(DefaultEditorDialog(code, nullptr), cmCancel) << code;
}

// Replace all starts at the cursor; with matches before it, it asks whether to go on from the
// text's start, with a prompt for each match or without.
TEST_F(FindReplaceTest, ReplaceAllAsksToGoOnFromTheStart) {
    struct TCase {
        const char* Name;
        std::uint32_t Prompt;
        TCommand FromStart;
        std::size_t Cursor;
        const char* After;
        std::size_t Count;
        bool Asked;
    };
    // The matches are at 0, 4 and 8. From cursor 4, the match at the cursor itself counts as
    // ahead, so the first pass replaces two. Yes to the question adds the one at 0 and makes
    // three. From cursor 0 nothing lies before, so the question must not come.
    const TCase cases[] = {
        {"AllYes", 0, cmYes, 4, "bb x bb x bb", 3, true},
        {"AllNo", 0, cmNo, 4, "a x bb x bb", 2, true},
        {"AtTheStartNoQuestion", 0, cmYes, 0, "bb x bb x bb", 3, false},
        {"PromptedYes", efPromptOnReplace, cmYes, 4, "bb x bb x bb", 3, true},
        {"PromptedNo", efPromptOnReplace, cmNo, 4, "a x bb x bb", 2, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Load("a x a x a");
        Editor->SetCurPtr(TByteOffset(c.Cursor), smNone);
        Dialog.Answer = [&](int dialog) {
            if (dialog == edReplace || dialog == edReplacePrompt)
                return dialog == edReplace ? cmOK : cmYes;
            return dialog == edReplaceFromStart ? c.FromStart : cmCancel;
        };
        Dialog.Replace = {"a", "bb", efReplaceAll | c.Prompt};
        SendCommand(*Editor, cmReplace);
        EXPECT_EQ(Text(), c.After);
        const std::vector<int> codes = Dialog.Codes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), edReplaceFromStart), c.Asked ? 1 : 0);
        ASSERT_EQ(codes.back(), edReplacedCount);
        EXPECT_EQ(Dialog.Calls.back().Count, c.Count);
        SendCommand(*Editor, cmUndo);
        EXPECT_EQ(Text(), "a x a x a") << "one undo takes both passes back";
    }
}

// Adds the pattern search to the fixture. The button picks the action: cmOK finds the next match,
// cmYes replaces.
class PatternSearchTest : public FindReplaceTest {
  protected:
    // F7 with the pattern dialog answered `button`.
    void Run(std::string_view pattern, std::string_view replacement, std::uint32_t options,
             TCommand button) {
        Dialog.Pattern = {ShortString(pattern), ShortString(replacement), options};
        Dialog.Answer = [button](int dialog) {
            if (dialog == edPatternSearch)
                return button;
            return dialog == edReplacePrompt ? cmYes : cmCancel;
        };
        PressKey(*Editor, kbF7);
    }
};

TEST_F(PatternSearchTest, FindsAndSearchAgainRepeatsThePattern) {
    Load("a 12-34 b 5-6");
    // The match covers "12-34", offsets 2 to 7, and ^L then finds "5-6" at 10 to 13 with the same
    // pattern and no second dialog.
    Run("(\\d+)-(\\d+)", "", 0, cmOK);
    EXPECT_EQ(Editor->SelStart, 2_at);
    EXPECT_EQ(Editor->SelEnd, 7_at);
    PressKey(*Editor, CtrlLetter('L'));
    EXPECT_EQ(Editor->SelStart, 10_at);
    EXPECT_EQ(Editor->SelEnd, 13_at);
    PressKey(*Editor, CtrlLetter('L'));
    EXPECT_EQ(Dialog.Codes(), (std::vector<int>{edPatternSearch, edSearchFailed}));
}

// Replace all with groups, an empty match at every place, case and whole words: each replaced
// as sed -E would, said how many, taken back in one step.
TEST_F(PatternSearchTest, ReplaceAllPutsTheGroupsIntoTheReplacement) {
    struct TCase {
        const char* Name;
        const char* Text;
        std::string_view Pattern;  // as the input line gives it: code page 437 here
        const char* Replacement;
        std::uint32_t Options;
        const char* After;
        std::size_t Count;
    };
    // In EmptyMatches, x* matches nothing before a, b and c and once more at the end, which gives
    // four. In LineEndsBeforeCrLf, $ matches before each CR and also on the empty last line, which
    // gives three.
    const TCase cases[] = {
        {"SwapGroups", "a=1 bb=22\nc=3", "(\\w+)=(\\w+)", "\\2=\\1", 0, "1=a 22=bb\n3=c", 3},
        {"WholeMatch", "x1 y22", "\\d+", "<\\0>", 0, "x<1> y<22>", 2},
        {"EmptyMatches", "abc", "x*", "-", 0, "-a-b-c-", 4},
        {"LineStarts", "eins\nzwei", "^", "> ", 0, "> eins\n> zwei", 2},
        {"LineEndsBeforeCrLf", "a\r\nb\r\n", "$", ";", 0, "a;\r\nb;\r\n;", 3},
        {"CaseCounts", "Ab ab AB", "ab", "-", efCaseSensitive, "Ab - AB", 1},
        {"CaseIgnored", "Ab ab AB", "ab", "-", 0, "- - -", 3},
        {"WholeWords", "in inn Kin in", "in", "IN", efWholeWordsOnly, "IN inn Kin IN", 2},
        {"Umlauts", "Größe Maße", "(\\w)ß"_cp, "\\1ss", 0, "Grösse Masse", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(c.Text);
        // The pattern arrives in code page 437 while the text is UTF-8, so the Umlauts case passes
        // only if the two are brought together and "ö" counts as a word character.
        Editor->SetEncoding(TTextEncoding::Utf8);
        Run(c.Pattern, c.Replacement, efReplaceAll | c.Options, cmYes);
        EXPECT_EQ(Text(), c.After);
        ASSERT_EQ(Dialog.Codes().back(), edReplacedCount);
        EXPECT_EQ(Dialog.Calls.back().Count, c.Count);
        SendCommand(*Editor, cmUndo);
        EXPECT_EQ(Text(), c.Text);
        // Shift+F9 redoes what the undo took back, again in one step for all matches.
        PressKey(*Editor, kbShiftF9);
        EXPECT_EQ(Text(), c.After);
    }
}

TEST_F(PatternSearchTest, ReplaceWithAPromptAsksAtEachMatch) {
    Load("k1 k2 k3");
    std::vector<TCommand> answers = {cmYes, cmNo, cmYes};
    Dialog.Pattern = {"k(\\d)", "K\\1\\1", efReplaceAll | efPromptOnReplace};
    // Set by hand instead of through Run, whose script says Yes to every prompt.
    Dialog.Answer = [&](int dialog) {
        if (dialog == edPatternSearch)
            return cmYes;
        if (dialog != edReplacePrompt)
            return cmCancel;
        const TCommand answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    PressKey(*Editor, kbF7);
    EXPECT_EQ(Text(), "K11 k2 K33");
    EXPECT_EQ(Dialog.Calls.back().Count, 2u);
    SendCommand(*Editor, cmUndo);
    EXPECT_EQ(Text(), "k1 k2 k3");
}

TEST_F(PatternSearchTest, AFaultyPatternOrReplacementIsNamedAndChangesNothing) {
    Load("abc");
    Run("a(b", "", 0, cmOK);
    ASSERT_EQ(Dialog.Codes().back(), edPatternError);
    // The position counts from 0 within the faulty string: the open parenthesis in "a(b" is at 1.
    // The last field is false for a fault in the pattern and true for one in the replacement.
    EXPECT_EQ(Dialog.Calls.back().Problem,
              (TPatternErrorInfo{{TPatternProblem::MissingParen, TCharCount(1)}, false}));
    // The pattern would match the "b", but it has a single group, so \2 refers to nothing. The
    // replacement is rejected before any text is changed.
    Run("(b)", "x\\2", efReplaceAll, cmYes);
    ASSERT_EQ(Dialog.Codes().back(), edPatternError);
    EXPECT_EQ(Dialog.Calls.back().Problem,
              (TPatternErrorInfo{{TPatternProblem::BadGroupReference, TCharCount(1)}, true}));
    EXPECT_EQ(Text(), "abc");
    EXPECT_FALSE(Editor->Modified);
}

// A text of several pieces of the replace loop, against the standard library's replacement.
TEST_F(PatternSearchTest, ReplaceAllAcrossPiecesAgreesWithTheStandardReplacement) {
    std::string text;
    for (int i = 0; i < 120000; ++i)
        text += "Zeile " + std::to_string(i) + " mit wort" + std::to_string(i % 7) + "\n";
    Load(text);
    Run("(wort)([0-6])$", "\\2\\1", efReplaceAll, cmYes);
    // The standard pattern matches the newline and puts it back instead of using $, so it does not
    // depend on $ matching at each line end. Both agree because every line ends in a newline and i
    // % 7 stays within 0 to 6.
    const std::string expected = std::regex_replace(text, std::regex("(wort)([0-6])\n"), "$2$1\n");
    // Compared inside EXPECT_TRUE, so that a failure does not print two strings of over 2.6
    // million characters.
    EXPECT_TRUE(Text() == expected);
    EXPECT_EQ(Dialog.Calls.back().Count, 120000u);
    SendCommand(*Editor, cmUndo);
    EXPECT_TRUE(Text() == text);
}

}  // namespace
