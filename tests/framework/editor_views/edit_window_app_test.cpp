// Edit windows in a real program on the headless driver: typing and saving through the event
// loop, the screen and cursor it shows, the editing commands following the focused editor,
// the question on quitting, and a resize of the screen.
#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "framework/app/program.h"
#include "framework/drivers/headless/headless_driver.h"
#include "framework/editor/edit_window.h"
#include "framework/host/fake_host.h"
#include "framework/windows/desktop.h"

namespace {

const TCommandSet EditingCommands{cmCut,  cmCopy,   cmPaste, cmUndo,    cmClear,
                                  cmSave, cmSaveAs, cmFind,  cmReplace, cmSearchAgain};

class EditWindowAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Host.AddDirectory("/texte");
        auto driver = std::make_unique<THeadlessDriver>(80, 25);
        Driver = driver.get();
        App = std::make_unique<TApplication>(std::move(driver));
        App->InitViews();
        // As the application does at start: nothing to edit yet.
        TView::DisableCommands(EditingCommands);
    }
    void TearDown() override {
        App.reset();
        Clipboard = nullptr;
    }
    TEditWindow* Open(const std::string& name) {
        auto* window = App->InsertWindow(
            std::make_unique<TEditWindow>(Desktop->GetExtent(), name, wnNoNumber));
        return static_cast<TEditWindow*>(window);
    }

    static std::string File(const std::string& name) { return "/texte/" + name; }
    std::string Read(const std::string& path) const { return Host.FileBytes(path).value_or(""); }

    TFakeHost Host;
    TScopedHost Installed{Host};
    ScriptedDialog Dialog;
    THeadlessDriver* Driver = nullptr;
    std::unique_ptr<TApplication> App;
};

TEST_F(EditWindowAppTest, TypeAndSaveThroughTheEventLoop) {
    const std::string path = File("gruss.txt");
    Host.WriteFile(path, "Hallo\n");
    TEditWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    Driver->PushKey(kbEnd);
    Driver->PushText(" Welt");
    Driver->Push(TEvent::Command(cmSave));
    int idle = 0;
    Driver->OnIdle = [&](THeadlessDriver& d) {
        if (++idle == 1) {
            EXPECT_EQ(d.Row(2).substr(0, 12), "║Hallo Welt "_cp);
            EXPECT_EQ(d.CursorAt(), (TPoint{11, 2}));
            EXPECT_EQ(d.CursorShapeShown(), TCursorShape::Underline);
            d.PushKey(kbIns);
        } else if (idle == 2) {
            d.Push(TEvent::Command(cmQuit));
        }
    };
    App->Run();
    EXPECT_EQ(Read(path), "Hallo Welt\n");
    EXPECT_EQ(Read(File("gruss.BAK")), "Hallo\n");
    EXPECT_EQ(Driver->CursorShapeShown(), TCursorShape::Block);
    EXPECT_TRUE(Dialog.Calls.empty());
}

TEST_F(EditWindowAppTest, EditingCommandsFollowTheFocusedEditor) {
    TEditWindow* window = Open("");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(TView::CommandEnabled(cmSave));
    EXPECT_TRUE(TView::CommandEnabled(cmSaveAs));
    EXPECT_TRUE(TView::CommandEnabled(cmFind));
    EXPECT_FALSE(TView::CommandEnabled(cmCut));
    window->Editor->InsertText("abc", true);
    EXPECT_TRUE(TView::CommandEnabled(cmCut));
    EXPECT_TRUE(TView::CommandEnabled(cmUndo));
    window->Editor->Modified = false;
    window->Close();
    for (TCommand command : {cmCut, cmCopy, cmPaste, cmUndo, cmClear, cmSave, cmSaveAs, cmFind,
                             cmReplace, cmSearchAgain})
        EXPECT_FALSE(TView::CommandEnabled(command)) << command;
}

TEST_F(EditWindowAppTest, QuittingAsksForTheModifiedFileUntilAnswered) {
    const std::string path = File("brief.txt");
    Host.WriteFile(path, "text");
    ASSERT_NE(Open(path), nullptr);
    std::vector<TCommand> answers = {cmCancel, cmNo};
    Dialog.Answer = [&](int) {
        TCommand answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    Driver->PushText("x");
    Driver->Push(TEvent::Command(cmQuit));
    Driver->Push(TEvent::Command(cmQuit));
    App->Run();
    EXPECT_EQ(Dialog.Calls,
              (std::vector<DialogCall>{{edSaveModify, path, {}}, {edSaveModify, path, {}}}));
    EXPECT_EQ(Read(path), "text");
}

TEST_F(EditWindowAppTest, AfterAResizeTheCursorIsStillOnTheScreen) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string path = File("lines.txt");
    Host.WriteFile(path, text);
    TEditWindow* window = Open(path);
    ASSERT_NE(window, nullptr);
    Driver->PushKey(kbCtrlPgDn);
    Driver->PushKey(kbUp);
    int round = 0;
    Driver->OnIdle = [&](THeadlessDriver& d) {
        if (round++ == 0) {
            d.Resize(40, 12);
            d.PushText("!");
        } else if (round == 2) {
            d.Push(TEvent::Command(cmQuit));
            Dialog.Answer = [](int) { return cmNo; };
        }
    };
    App->Run();
    EXPECT_EQ(Driver->Screen().GetWidth(), 40);
    EXPECT_LT(Driver->CursorAt().Y, 11);
    EXPECT_NE(Driver->CursorShapeShown(), TCursorShape::Hidden);
    EXPECT_EQ(Driver->Row(Driver->CursorAt().Y).substr(1, 8), "!line 99");
}

}  // namespace
