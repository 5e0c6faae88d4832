// Edit windows in a real program on the headless driver: typing and saving through the event
// loop, the screen and cursor it shows, the editing commands following the focused editor,
// the question on quitting, a resize of the screen, and a big file shown from its start before
// the rest is read.
#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "framework/app/program.h"
#include "framework/core/text_mode.h"
#include "framework/drivers/headless/headless_driver.h"
#include "framework/editor/edit_window.h"
#include "framework/editor/encoding_indicator.h"
#include "framework/editor/files/file_io.h"
#include "framework/host/fake_host.h"
#include "framework/windows/desktop.h"

namespace {

// Lets a test look at the screen each time the program flushes it.
class TWatchedDriver : public THeadlessDriver {
  public:
    using THeadlessDriver::THeadlessDriver;
    // The base class runs first, so the callback already reads the new screen through Row and not
    // the one before it.
    void Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) override {
        THeadlessDriver::Flush(screen, cursor, shape);
        if (OnFlush)
            OnFlush();
    }
    // Empty unless a test sets it. The tests' callbacks hold references to locals, so they are
    // reset to nullptr right after the call under watch; a flush during TearDown would otherwise
    // reach variables that are gone.
    std::function<void()> OnFlush;
};

// Numbered lines up to at least `size` bytes, then `tail`.
std::string NumberedLines(std::size_t size, std::string_view tail = {}) {
    std::string text;
    // A line is 14 bytes, and the loop passes `size` by less than one line, so the 32 spare bytes
    // also cover a short tail. For size 100 it writes 8 lines, 112 bytes.
    text.reserve(size + 32);
    char line[32];
    for (int i = 0; text.size() < size; ++i) {
        std::snprintf(line, sizeof line, "Zeile %07d\n", i);
        text += line;
    }
    text += tail;
    return text;
}

const TCommandSet EditingCommands{cmCut,  cmCopy,   cmPaste, cmUndo,    cmClear,
                                  cmSave, cmSaveAs, cmFind,  cmReplace, cmSearchAgain};

class EditWindowAppTest : public ::testing::Test {
  protected:
    // The raw driver pointer has to be taken before the move, because afterwards the application
    // owns the driver and the local is null.
    void SetUp() override {
        Host.AddDirectory("/texte");
        auto driver = std::make_unique<TWatchedDriver>(80, 25);
        Driver = driver.get();
        App = std::make_unique<TApplication>(std::move(driver));
        App->InitViews();
        // As the application does at start: nothing to edit yet.
        TView::DisableCommands(EditingCommands);
    }
    // The application goes while the fake host and the scripted dialog still exist. Driver dangles
    // from here on.
    void TearDown() override { App.reset(); }
    // The desktop keeps the window and the caller gets a plain pointer to it. A null result passes
    // through the cast as null, which is why the tests assert on it before use.
    TEditWindow* Open(const std::string& name) {
        auto* window = App->InsertWindow(
            std::make_unique<TEditWindow>(Desktop->GetExtent(), name, wnNoNumber));
        return static_cast<TEditWindow*>(window);
    }

    static std::string File(const std::string& name) { return "/texte/" + name; }
    // A missing file reads as "", just like an empty one, so the tests compare against contents
    // that are not empty.
    std::string Read(const std::string& path) const { return Host.FileBytes(path).value_or(""); }

    // Declared before Installed, which takes a reference to it: members are built in this order
    // and destroyed in reverse.
    TFakeHost Host;
    TScopedHost Installed{Host};
    ScriptedDialog Dialog;
    TWatchedDriver* Driver = nullptr;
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
    // Idle is reached once the queued input is used up. The first idle sees the typed and saved
    // text and queues Ins; the second comes after Ins has acted and queues the quit.
    int idle = 0;
    Driver->OnIdle = [&](THeadlessDriver& d) {
        if (++idle == 1) {
            EXPECT_EQ(d.Row(2).substr(0, 12), "║Hallo Welt "_cp);
            // Column 0 is the window frame, and "Hallo Welt" fills columns 1 to 10, so the cursor
            // stands in column 11.
            EXPECT_EQ(d.CursorAt(), (TPoint{11, 2}));
            EXPECT_EQ(d.CursorShapeShown(), TCursorShape::Underline);
            d.PushKey(kbIns);
        } else if (idle == 2) {
            d.Push(TEvent::Command(cmQuit));
        }
    };
    App->Run();
    EXPECT_EQ(Read(path), "Hallo Welt\n");
    // The backup holds the contents from before the save, under a name whose extension is
    // replaced, not appended.
    EXPECT_EQ(Read(File("gruss.BAK")), "Hallo\n");
    EXPECT_EQ(Driver->CursorShapeShown(), TCursorShape::Block);
    // Saving cleared the modified state and Ins changes no text, so quitting had nothing to ask.
    EXPECT_TRUE(Dialog.Calls.empty());
}

TEST_F(EditWindowAppTest, EditingCommandsFollowTheFocusedEditor) {
    TEditWindow* window = Open("");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(TView::CommandEnabled(cmSave));
    EXPECT_TRUE(TView::CommandEnabled(cmSaveAs));
    EXPECT_TRUE(TView::CommandEnabled(cmFind));
    EXPECT_FALSE(TView::CommandEnabled(cmCut));
    // The second argument leaves the inserted text selected, which is what turns cmCut on; the
    // insertion itself turns cmUndo on.
    window->Editor->InsertText("abc", true);
    EXPECT_TRUE(TView::CommandEnabled(cmCut));
    EXPECT_TRUE(TView::CommandEnabled(cmUndo));
    // Cleared by hand so that Close does not stop to ask about saving.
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
    // One answer for each quit below: Cancel keeps the program running, so that the second quit is
    // handled at all, and No leaves without saving.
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
    // Two identical calls show that the cancelled quit left the text modified and the question was
    // put again.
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
        // The counter is raised by the test itself, so it is 1 after the first idle and 2 when the
        // second one reaches the other branch.
        if (round++ == 0) {
            d.Resize(40, 12);
            d.PushText("!");
        } else if (round == 2) {
            d.Push(TEvent::Command(cmQuit));
            // The typed "!" left the text modified, so the quit will ask; No lets the loop end.
            Dialog.Answer = [](int) { return cmNo; };
        }
    };
    App->Run();
    EXPECT_EQ(Driver->Screen().GetWidth(), 40);
    // Row 11 is the last of the 12 rows and belongs to the status line, so a cursor in the text
    // has to be above it.
    EXPECT_LT(Driver->CursorAt().Y, 11);
    EXPECT_NE(Driver->CursorShapeShown(), TCursorShape::Hidden);
    EXPECT_EQ(Driver->Row(Driver->CursorAt().Y).substr(1, 8), "!line 99");
}

// The line of long work over the status line: "Loading ... 12 %".
int LoadingPercent(const std::string& bottomRow) {
    int percent = -1;
    // sscanf returns 1 when the number was read: " Loading ... 12 %" gives 12, while an ordinary
    // status line fails on the literal text and gives -1.
    return std::sscanf(bottomRow.c_str(), " Loading ... %d %%", &percent) == 1 ? percent : -1;
}

// The first screen comes as soon as the start is read; from then on the status line says that
// the rest is being read and how far it is, until it is all in.
TEST_F(EditWindowAppTest, ABigFileShowsItsStartWhileTheRestIsRead) {
    const std::string path = File("gross.txt");
    const std::string text = NumberedLines(TLoadPreview::PreviewFrom + 1000);
    Host.WriteFile(path, text);
    // This window is in front before the big file is opened, so the callback can tell screens of
    // the old state from those of the new window.
    TEditWindow* other = Open(File("klein.txt"));
    ASSERT_NE(other, nullptr);
    App->Repaint();
    // Screens flushed while the file is read: its first row, the bottom row and how much of the
    // text was in.
    struct TShown {
        std::string Row;
        std::string Bottom;
        std::size_t Read;
    };
    std::vector<TShown> shown;
    Driver->OnFlush = [&] {
        // The cast also gives null when nothing is current or the current view is no edit window;
        // such flushes are skipped.
        auto* front = dynamic_cast<TEditWindow*>(Desktop->Current);
        if (front != nullptr && front != other)
            shown.push_back({Driver->Row(2).substr(0, 14), Driver->Row(24),
                             front->Editor->Text().Size().Count()});
    };
    TEditWindow* window = OpenEditWindow(*Desktop, path, wnNoNumber, true);
    Driver->OnFlush = nullptr;
    ASSERT_NE(window, nullptr);
    ASSERT_GE(shown.size(), 2u) << "the start, then the reading shown";
    // The first screen is the start of the text alone; the loading line appears from the second
    // flush on.
    EXPECT_EQ(LoadingPercent(shown[0].Bottom), -1) << shown[0].Bottom;
    for (const TShown& s : shown) {
        EXPECT_EQ(s.Row, "║Zeile 0000000"_cp);
        // Less than the whole text was in at the flush, so the screen really came before the end
        // of the reading.
        EXPECT_LT(s.Read, text.size());
    }
    for (std::size_t i = 1; i < shown.size(); ++i) {
        const int percent = LoadingPercent(shown[i].Bottom);
        EXPECT_GE(percent, 0) << shown[i].Bottom;
        EXPECT_LT(percent, 100) << shown[i].Bottom;
        // The division rounds down, so a part short of the whole gives at most 99.
        EXPECT_EQ(percent, static_cast<int>(shown[i].Read * 100 / text.size()));
    }
    EXPECT_EQ(window->Editor->Text().Text(), text);
    EXPECT_EQ(Desktop->Current, window);
    EXPECT_TRUE(window->GetState(sfVisible));
    App->Repaint();
    EXPECT_EQ(Driver->Row(2).substr(0, 14), "║Zeile 0000000"_cp);
    EXPECT_EQ(LoadingPercent(Driver->Row(24)), -1) << "the line goes when the text is whole";
}

// Keys, a paste and a click that come while a big file is read wait, and act afterwards on the
// whole text in the order they came.
TEST_F(EditWindowAppTest, InputDuringABigFilesReadActsAfterwardsInOrder) {
    const std::string path = File("gross.txt");
    const std::string text = NumberedLines(TLoadPreview::PreviewFrom + 1000);
    Host.WriteFile(path, text);
    // All input is queued before the file is opened, so it is already waiting while the file is
    // read. Run handles it later.
    Driver->PushText("a");
    Driver->PushPaste("P");
    // Esc in the middle must neither break off the reading nor change the text, as the expected
    // result shows.
    Driver->PushKey(kbEsc);
    // The first row of the text, after "aPZeile".
    Driver->PushClick({8, 2});
    Driver->PushText("m");
    Driver->PushKey(kbCtrlPgDn);
    Driver->PushText("z");
    TEditWindow* window = OpenEditWindow(*Desktop, path, wnNoNumber, true);
    ASSERT_NE(window, nullptr);
    Driver->OnIdle = [&](THeadlessDriver& d) { d.Push(TEvent::Command(cmQuit)); };
    Dialog.Answer = [](int) { return cmNo; };
    App->Run();
    // The click in screen column 8 is text column 7 behind the frame, just after "aPZeile". That
    // holds only if "a" and the paste went in first. substr(5) drops the "Zeile" already written
    // out.
    const std::string expected = "aPZeilem" + text.substr(5) + "z";
    const std::string got = window->Editor->Text().Text();
    // Compared piecewise: a failure prints the ends, not megabytes.
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_EQ(got.substr(0, 40), expected.substr(0, 40));
    // The size check above does not stop the test, so a result shorter than 40 bytes must not make
    // the offset wrap around.
    EXPECT_EQ(got.substr(got.size() - std::min<std::size_t>(got.size(), 40)),
              expected.substr(expected.size() - 40));
    EXPECT_TRUE(got == expected);
}

TEST_F(EditWindowAppTest, OpeningShowsNothingEarlyUnlessTheFileIsBigAndShown) {
    const std::string small = File("klein.txt");
    const std::string big = File("gross.txt");
    Host.WriteFile(small, NumberedLines(100 * 1000));
    Host.WriteFile(big, NumberedLines(TLoadPreview::PreviewFrom + 1000));
    struct Case {
        std::string Path;
        bool Visible;
    };
    // Each case lacks one of the two conditions: the first file is shown but small, the second is
    // big but hidden.
    for (const Case& c : {Case{small, true}, Case{big, false}}) {
        SCOPED_TRACE(c.Path + (c.Visible ? " shown" : " hidden"));
        const int flushes = Driver->FlushCount;
        TEditWindow* window = OpenEditWindow(*Desktop, c.Path, wnNoNumber, c.Visible);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Driver->FlushCount, flushes);
        EXPECT_EQ(window->GetState(sfVisible), c.Visible);
        // The whole file is in when the call returns, whether or not it was shown.
        EXPECT_EQ(window->Editor->Text().Size().Count(), Host.FileBytes(c.Path)->size());
    }
}

TEST_F(EditWindowAppTest, AFileThatCannotBeReadLeavesNoWindow) {
    const std::string path = File("gesperrt.txt");
    Host.WriteFile(path, "geheim\n");
    Host.OpenErrors[path] = EACCES;
    // Counted beforehand, so that a window inserted and then left behind would show.
    const std::size_t before = Desktop->Subviews().size();
    EXPECT_EQ(OpenEditWindow(*Desktop, path, wnNoNumber, true), nullptr);
    EXPECT_EQ(Desktop->Subviews().size(), before);
    ASSERT_EQ(Dialog.Calls.size(), 1u);
    EXPECT_EQ(Dialog.Calls[0].Dialog, edReadError);
}

TEST_F(EditWindowAppTest, AnEarlyScreenOfUtf8GivesWayToCodePage437WhenALaterByteIsNot) {
    // The setting outlives the test, so it is switched back before the first ASSERT, which could
    // return early.
    SetUnicodeScreen(true);
    const std::string path = File("gemischt.txt");
    // The numbered lines are ASCII and so valid UTF-8; the byte 0xFF near the end never occurs in
    // UTF-8.
    Host.WriteFile(path, NumberedLines(TLoadPreview::PreviewFrom + 1000, "Ende \xFF\r\n"));
    std::vector<TTextEncoding> early;
    Driver->OnFlush = [&] {
        if (auto* front = dynamic_cast<TEditWindow*>(Desktop->Current))
            early.push_back(front->Editor->Encoding());
    };
    TEditWindow* window = OpenEditWindow(*Desktop, path, wnNoNumber, true);
    Driver->OnFlush = nullptr;
    SetUnicodeScreen(false);
    ASSERT_NE(window, nullptr);
    // Without a recorded flush the loop below would check nothing and pass.
    ASSERT_FALSE(early.empty());
    for (TTextEncoding shown : early)
        EXPECT_EQ(shown, TTextEncoding::Utf8);
    EXPECT_EQ(window->Editor->Encoding(), TTextEncoding::Cp437);
    ASSERT_NE(window->EncodingIndicator, nullptr);
    EXPECT_EQ(window->EncodingIndicator->Text,
              TEncodingIndicator::Label(TTextEncoding::Cp437, false, false));
}

}  // namespace
