// Redo through the editor's keys over typing runs, block operations and pastes, with a new edit
// ending the chain; go to line with its answers clamped; replace all stopped with Esc midway.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "framework/core/keys.h"
#include "framework/core/work_progress.h"
#include "framework/editor/core/text_search.h"

namespace {

class RedoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 80, 25));
        Editor =
            Root->Insert(std::make_unique<TEditor>(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr));
        ClipEditor = std::make_unique<TEditor>(TRect(0, 0, 20, 5), nullptr, nullptr, nullptr);
        ClipEditor->CanUndo = false;
        Clipboard = ClipEditor.get();
        Editor->SetText("Zeile eins\nZeile zwei\n");
        Editor->Select();
    }
    std::string Text() const { return Editor->Text().Text(); }

    ScriptedDialog Dialog;
    std::unique_ptr<TTestRoot> Root;
    TEditor* Editor = nullptr;
    std::unique_ptr<TEditor> ClipEditor;
};

// Each action leaves a text behind; F9 (through cmUndo) walks back over all of them and
// Shift-F9 forward again, with the cursor where it was after each action.
TEST_F(RedoTest, ShiftF9RedoesTypingRunsBlockOperationsAndPastes) {
    std::vector<std::string> texts{Text()};
    std::vector<TEditor::Pos> cursors{Editor->CurPtr};
    auto done = [&] {
        texts.push_back(Text());
        cursors.push_back(Editor->CurPtr);
    };
    TypeText(*Editor, "Neu: ");  // a typing run
    done();
    PressKey(*Editor, kbEnd);
    TypeText(*Editor, "!");  // another run after a movement
    done();
    // A block: ^K^B at the line start, ^K^K after "Neu", cut, paste twice.
    PressKey(*Editor, kbHome);
    PressKey(*Editor, CtrlLetter('K'));
    PressKey(*Editor, 'B');
    for (int i = 0; i < 3; ++i)
        PressKey(*Editor, kbRight);
    PressKey(*Editor, CtrlLetter('K'));
    PressKey(*Editor, 'K');
    PressKey(*Editor, kbShiftDel);
    done();
    PressKey(*Editor, kbDown);
    PressKey(*Editor, kbShiftIns);
    done();
    PressKey(*Editor, kbShiftIns);
    done();
    // A paste from the terminal, with line ends.
    TEvent paste = TEvent::Pasted("eingefügt\nzwei Zeilen");
    Editor->HandleEvent(paste);
    done();
    PressKey(*Editor, CtrlLetter('Y'));  // delete a line
    done();

    for (std::size_t i = texts.size() - 1; i > 0; --i) {
        SendCommand(*Editor, cmUndo);
        ASSERT_EQ(Text(), texts[i - 1]) << "undo to step " << i - 1;
    }
    EXPECT_FALSE(Editor->Modified);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        PressKey(*Editor, kbShiftF9);
        ASSERT_EQ(Text(), texts[i]) << "redo to step " << i;
        EXPECT_EQ(Editor->CurPtr, cursors[i]);
        EXPECT_TRUE(Editor->Modified);
    }
    PressKey(*Editor, kbShiftF9);  // nothing more to redo
    EXPECT_EQ(Text(), texts.back());
}

TEST_F(RedoTest, TypingAfterUndoEndsTheRedoChainAndDisablesRedo) {
    TypeText(*Editor, "abc");
    SendCommand(*Editor, cmUndo);
    EXPECT_TRUE(Editor->CommandEnabled(cmRedo));
    TypeText(*Editor, "x");
    EXPECT_FALSE(Editor->CommandEnabled(cmRedo));
    PressKey(*Editor, kbShiftF9);
    EXPECT_EQ(Text(), "xZeile eins\nZeile zwei\n");
}

TEST_F(RedoTest, AltGGoesToTheLineAskedForOrTheLastOne) {
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "Zeile " + std::to_string(i) + "\n";
    Editor->SetText(text);
    struct Case {
        std::size_t Asked;
        std::size_t Line;  // from 0
    };
    // Line 101 is the empty one after the last line end.
    const Case cases[] = {{50, 49}, {1, 0}, {0, 0}, {101, 100}, {5000, 100}, {100, 99}};
    for (const Case& c : cases) {
        std::size_t shown = 0;
        EditorDialog = [&](int dialog, void* info) -> TCommand {
            if (dialog != edGotoLine)
                return cmCancel;
            shown = RequestOf<edGotoLine>(info);
            RequestOf<edGotoLine>(info) = c.Asked;
            return cmOK;
        };
        const std::size_t before = static_cast<std::size_t>(Editor->CurPos.Y) + 1;
        PressKey(*Editor, kbAltG);
        EXPECT_EQ(shown, before) << "the dialog starts with the current line";
        EXPECT_EQ(Editor->CurPos.Y, static_cast<int>(c.Line)) << c.Asked;
        EXPECT_EQ(Editor->CurPos.X, 0);
        EXPECT_TRUE(Editor->CurPos.Y >= Editor->Delta.Y &&
                    Editor->CurPos.Y < Editor->Delta.Y + Editor->Size.Y);
    }
    EditorDialog = [](int, void*) { return cmCancel; };
    const int line = Editor->CurPos.Y;
    PressKey(*Editor, kbAltG);
    EXPECT_EQ(Editor->CurPos.Y, line) << "cancelled: the cursor stays";
    EXPECT_FALSE(Editor->Modified);
}

// Stops at the third look at the keys.
class StopLater : public TWorkProgress {
  public:
    bool Poll(std::string_view, bool) override { return ++Polls >= 3; }
    void Finished() override { ++Finishes; }
    int Polls = 0;
    int Finishes = 0;
};

TEST_F(RedoTest, ReplaceAllStoppedMidwayKeepsWhatWasDoneAsOneUndoStep) {
    // 6 MB: several pieces of the replacement, each line holding the word twice.
    std::string text;
    while (text.size() < 6 * 1024 * 1024)
        text += "ein wort und noch ein wort in der Zeile\n";
    Editor->SetText(text);
    StopLater stop;
    TWorkProgress* before = SetWorkProgress(&stop);
    SetWorkPollInterval(std::chrono::milliseconds(0));
    TEditor::FindStr = "wort";
    TEditor::ReplaceStr = "Begriff";
    TEditor::EditorFlags = efDoReplace | efReplaceAll;
    Editor->DoSearchReplace();
    SetWorkPollInterval(std::chrono::milliseconds(40));
    SetWorkProgress(before);

    EXPECT_EQ(stop.Polls, 3);
    EXPECT_EQ(stop.Finishes, 1);
    const std::string after = Text();
    const std::size_t replaced = [&] {
        std::size_t n = 0;
        for (std::size_t at = after.find("Begriff"); at != std::string::npos;
             at = after.find("Begriff", at + 1))
            ++n;
        return n;
    }();
    EXPECT_GT(replaced, 0u);
    EXPECT_LT(replaced, 2 * (text.size() / 40)) << "stopped before the end";
    // Every replacement is whole: before the cursor every word is replaced, after it the text
    // is the original's tail.
    const std::size_t cut = Editor->CurPtr.Bytes();
    const std::size_t tail = after.size() - cut;
    EXPECT_EQ(after.substr(cut), text.substr(text.size() - tail));
    const std::string done = after.substr(0, cut);
    EXPECT_EQ(done.find("wort"), std::string::npos);
    std::string back;
    back.reserve(done.size());
    for (std::size_t from = 0;;) {
        const std::size_t w = done.find("Begriff", from);
        back.append(done, from, w == std::string::npos ? std::string::npos : w - from);
        if (w == std::string::npos)
            break;
        back += "wort";
        from = w + 7;
    }
    EXPECT_TRUE(back == text.substr(0, text.size() - tail));
    // A stop is no failed search: it says what was replaced.
    ASSERT_EQ(Dialog.Codes(), std::vector<int>{edReplacedCount});
    EXPECT_EQ(Dialog.Calls.back().Count, replaced);

    SendCommand(*Editor, cmUndo);
    EXPECT_TRUE(Text() == text) << "one undo takes all of it back";
    EXPECT_FALSE(Editor->Modified);
    PressKey(*Editor, kbShiftF9);
    EXPECT_TRUE(Text() == after);
}

// Replace all without prompting gives the text that answering Yes to every prompt gives, also
// where matches touch and a replacement changes what counts as a whole word.
TEST_F(RedoTest, ReplaceAllAtOnceMatchesReplacingOneByOne) {
    struct Case {
        const char* Text;
        const char* Find;
        const char* Replacement;
        std::uint32_t Options;
    };
    const Case cases[] = {
        {"--", "-", "x", efWholeWordsOnly},
        {"- - --", "-", "", efWholeWordsOnly},
        {"ab ab abab", "ab", "x", efWholeWordsOnly},
        {"Wort wort WORT", "wort", "Satz", 0},
        {"Wort wort WORT", "wort", "Satz", efCaseSensitive},
        {"aaaa", "aa", "a", 0},
        {"x.x.x", ".", "..", 0},
    };
    for (const Case& c : cases) {
        std::string results[2];
        for (int prompted = 0; prompted < 2; ++prompted) {
            Editor->SetText(c.Text);
            TEditor::FindStr = c.Find;
            TEditor::ReplaceStr = c.Replacement;
            TEditor::EditorFlags =
                efDoReplace | efReplaceAll | c.Options | (prompted ? efPromptOnReplace : 0);
            EditorDialog = [](int dialog, void*) {
                return dialog == edReplacePrompt ? cmYes : cmOK;
            };
            Editor->DoSearchReplace();
            results[prompted] = Text();
        }
        EXPECT_EQ(results[0], results[1]) << c.Text << " / " << c.Find;
    }
}

}  // namespace
