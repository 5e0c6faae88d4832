// TFileEditor and TEditWindow on the fake host's files: saving with a .BAK, save as, failed
// saves (missing directory, file-size limit), line ends per build, loading errors, binary bytes,
// the close question, and the window's title, indicator and clipboard.
#include <gtest/gtest.h>

#include "build_rules/build.h"
#include "editor_test_support.h"
#include "framework/editor/edit_window.h"
#include "framework/editor/file_editor.h"
#include "framework/editor/indicator.h"
#include "framework/host/fake_host.h"

namespace {

// Each test opens an edit window on the fake host, drives it with key and command events, then
// checks three places: the bytes on the host, the calls the scripted dialog recorded, and the
// editor's own state. Files and directories go onto the host before the window is made, because
// loading and its errors happen during construction. Limits and breaks meant for a save are set
// after that and before cmSave. The dialog answers cmCancel unless a test replaces Answer, so an
// empty call list shows that nothing was asked.
class FileEditorTest : public ::testing::Test {
  protected:
    // The command set is set through a static call and so outlives a single test; setting it here
    // gives each test the same start. /texte is the only directory made, which is what makes a
    // path such as /texte/missing/x.txt fail on save.
    void SetUp() override {
        TView::SetCommands(TCommandSet());
        Root = std::make_unique<TTestRoot>(TRect(0, 0, 80, 25));
        Host.AddDirectory("/texte");
    }

    static std::string File(const std::string& name) { return "/texte/" + name; }
    // The bytes of a file, "" when there is none.
    std::string Read(const std::string& path) const { return Host.FileBytes(path).value_or(""); }

    // An empty name opens an untitled text. The root owns the window, so the returned pointer is
    // good only while the window stays in the root. At 60 by 20 the frame takes rows 0 and 19,
    // leaving 18 rows of text.
    TEditWindow* Open(const std::string& name) {
        return Root->Insert(std::make_unique<TEditWindow>(TRect(0, 0, 60, 20), name, wnNoNumber));
    }
    // The window's rows as code page 437 text.
    std::vector<std::string> Picture() {
        // Paint broadcasts cmUpdateShown first, so the title, indicator and scroll bars are up to
        // date in the picture without a separate call.
        const TScreenBuffer screen = Root->Paint();
        std::vector<std::string> rows;
        // The root is 80 by 25; only the window's 20 rows and 60 columns are kept. Code page 437
        // has one byte per cell, so substr counts cells.
        for (int y = 0; y < 20; ++y)
            rows.push_back(screen.RowText(y).substr(0, 60));
        return rows;
    }

    TFakeHost Host;
    // Declared after Host because it refers to it: it is built later and destroyed earlier.
    TScopedHost Installed{Host};
    ScriptedDialog Dialog;
    // Declared last so that it is destroyed first: the windows go while the fake host and the
    // dialog hook are still in place.
    std::unique_ptr<TTestRoot> Root;
};

// Expected in a file that is new, where there are no line ends to take over.
const std::string NewLineEnd = IsLinux ? "\n" : "\r\n";

TEST_F(FileEditorTest, SaveWritesTheTextAndKeepsTheOldFileAsBak) {
    const std::string path = File("brief.txt");
    Host.WriteFile(path, "alt\n");
    TEditWindow* window = Open(path);
    // A freshly opened text has its cursor at the start, so typed text lands in front of the old.
    TypeText(*window->Editor, "neu ");
    EXPECT_TRUE(window->Editor->Modified);
    SendCommand(*window, cmSave);
    EXPECT_EQ(Read(path), "neu alt\n");
    EXPECT_EQ(Read(File("brief.BAK")), "alt\n");
    EXPECT_FALSE(window->Editor->Modified);
    EXPECT_TRUE(Dialog.Calls.empty());
    // A second save keeps the previous saved state as the backup.
    TypeText(*window->Editor, "x");
    SendCommand(*window, cmSave);
    // The save left the cursor at position 4, behind "neu ", so the x lands between "neu " and
    // "alt".
    EXPECT_EQ(Read(path), "neu xalt\n");
    EXPECT_EQ(Read(File("brief.BAK")), "neu alt\n");
}

TEST_F(FileEditorTest, AMissingFileIsCreatedOnSaveWithTheBuildsLineEnds) {
    const std::string path = File("neu.txt");
    TEditWindow* window = Open(path);
    // A missing file is no loading error: the editor is valid, empty and already carries the name.
    EXPECT_TRUE(window->Editor->Valid(cmValid));
    EXPECT_EQ(std::string_view(window->Editor->FileName), path);
    TypeText(*window->Editor, "eins");
    PressKey(*window->Editor, kbEnter);
    TypeText(*window->Editor, "zwei");
    SendCommand(*window, cmSave);
    EXPECT_EQ(Read(path), "eins" + NewLineEnd + "zwei");
    // Asks the host directly, since Read gives "" both for a missing file and for an empty one.
    // With no earlier file there is nothing to back up.
    EXPECT_FALSE(Host.FileBytes(File("neu.BAK")));
}

TEST_F(FileEditorTest, ACrLfFileKeepsCrLfInEveryBuild) {
    const std::string path = File("dos.txt");
    Host.WriteFile(path, "a\r\nb\r\n");
    TEditWindow* window = Open(path);
    PressKey(*window->Editor, kbCtrlPgDn);
    TypeText(*window->Editor, "c");
    // This new line end follows the file's own CR LF, even in a build where a new file would get a
    // bare LF.
    PressKey(*window->Editor, kbEnter);
    SendCommand(*window, cmSave);
    EXPECT_EQ(Read(path), "a\r\nb\r\nc\r\n");
}

TEST_F(FileEditorTest, BinaryBytesRoundTripUnchanged) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    // The length of 7 is needed: without it the string would stop at the \0 and lose the last
    // three bytes. The run mixes lone and doubled line-end characters, which a conversion on load
    // or save would alter.
    bytes += std::string("\r\r\n\n\0\x1A\xFF", 7);
    const std::string path = File("data.bin");
    Host.WriteFile(path, bytes);
    TEditWindow* window = Open(path);
    Picture();  // drawing must not disturb anything
    // The x goes in at the start and Backspace takes it out again, so the text has been through an
    // edit but must equal the loaded bytes.
    TypeText(*window->Editor, "x");
    PressKey(*window->Editor, kbBack);
    SendCommand(*window, cmSave);
    EXPECT_EQ(Read(path), bytes);
}

TEST_F(FileEditorTest, UntitledSaveAsksForANameAndRetitles) {
    TEditWindow* window = Open("");
    EXPECT_EQ(std::string_view(window->GetTitle(80)), "Untitled");
    TypeText(*window->Editor, "text");
    // The hook copies SaveAsName into the request only when the answer is not cmCancel, so both
    // have to be set.
    Dialog.Answer = [](int dialog) { return dialog == edSaveAs ? cmOK : cmCancel; };
    // The name comes back with "sub/.." folded away, although no directory sub exists on the host.
    Dialog.SaveAsName = File("sub/../named.txt");
    SendCommand(*window, cmSave);
    ASSERT_EQ(Dialog.Codes(), std::vector<int>{edSaveAs});
    EXPECT_EQ(Dialog.Calls[0].Name, "");
    EXPECT_EQ(std::string_view(window->Editor->FileName), File("named.txt"));
    EXPECT_EQ(std::string_view(window->GetTitle(80)), File("named.txt"));
    EXPECT_EQ(Read(File("named.txt")), "text");
    EXPECT_FALSE(window->Editor->Modified);
}

TEST_F(FileEditorTest, SaveAsCancelledChangesNothing) {
    const std::string path = File("a.txt");
    Host.WriteFile(path, "a");
    TEditWindow* window = Open(path);
    TypeText(*window->Editor, "b");
    // Answer is left at its default, so the dialog is cancelled; it was opened with the current
    // name as its proposal.
    SendCommand(*window, cmSaveAs);
    ASSERT_EQ(Dialog.Codes(), std::vector<int>{edSaveAs});
    EXPECT_EQ(Dialog.Calls[0].Name, path);
    EXPECT_EQ(std::string_view(window->Editor->FileName), path);
    EXPECT_TRUE(window->Editor->Modified);
    EXPECT_EQ(Read(path), "a");
}

TEST_F(FileEditorTest, SaveIntoAMissingDirectoryReportsACreateError) {
    const std::string path = File("missing/x.txt");
    TEditWindow* window = Open(path);
    TypeText(*window->Editor, "text");
    SendCommand(*window, cmSave);
    ASSERT_EQ(Dialog.Calls.size(), 1u);
    // DialogCall compares all its fields, so this also checks that no position, count, pattern
    // problem or kept file was recorded.
    EXPECT_EQ(Dialog.Calls[0], (DialogCall{edCreateError, path, {}}));
    EXPECT_TRUE(window->Editor->Modified);
    EXPECT_EQ(window->Editor->Text().Text(), "text");
}

TEST_F(FileEditorTest, SaveBeyondTheFileSizeLimitReportsAWriteErrorAndKeepsTheFiles) {
    const std::string path = File("big.txt");
    Host.WriteFile(path, "old");
    Host.WriteFile(File("big.BAK"), "older");
    TEditWindow* window = Open(path);
    // Inserted in one piece: 65536 bytes plus the 3 of "old", far above the limit of 4096 set
    // next. The limit comes after the setup so that it concerns only the save.
    window->Editor->InsertText(std::string(64 * 1024, 'x'), false);
    Host.FileSizeLimit = 4096;
    SendCommand(*window, cmSave);

    ASSERT_EQ(Dialog.Calls.size(), 1u);
    EXPECT_EQ(Dialog.Calls[0], (DialogCall{edWriteError, path, {}}));
    EXPECT_TRUE(window->Editor->Modified);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Read(File("big.BAK")), "older");
}

// A save that fails in one of the ways a host reports: the message tells what became of the
// file; the next save asks nothing about what the failed one did to it, and a file the failed
// save damaged never becomes the backup.
struct FailedSaveCase {
    const char* Name;
    bool SizeLimit;  // else the write into the file breaks off, leaving `Left`
    // Read only when SizeLimit is false.
    TWriteResult::TLeft Left;
    // The single dialog call expected from the failed save, compared whole.
    DialogCall Told;
    const char* File;  // on disk after the failed save
    const char* Bak;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const FailedSaveCase& c, std::ostream* out) {
    *out << c.Name;
}

class FailedSave : public FileEditorTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSave, TellsWhatBecameOfTheFileAndTheNextSaveKeepsTheOldText) {
    const FailedSaveCase& c = GetParam();
    const std::string path = File("brief.txt");
    Host.WriteFile(path, "alt\n");
    Host.WriteFile(File("brief.BAK"), "older\n");
    // Set before Open, so that the text is loaded from a file with a present identity. Only
    // against such a base can a later difference count as a change, which gives the check for no
    // question after the second save its meaning.
    Host.Identities[path] = {TFileIdentity::TState::Present, 4, 1000, 5, 1000, 5, 8, 77};
    TEditWindow* window = Open(path);
    TypeText(*window->Editor, "ganz neu ");
    // The text to save, "ganz neu alt\n", is 13 bytes, so a limit of 4 is enough to stop it. The
    // other cases fail while the file itself is being written.
    if (c.SizeLimit)
        Host.FileSizeLimit = 4;
    else
        Host.InPlaceBreaks[path] = c.Left;
    SendCommand(*window, cmSave);
    EXPECT_EQ(Dialog.Calls, std::vector<DialogCall>{c.Told});
    EXPECT_TRUE(window->Editor->Modified);
    EXPECT_EQ(Read(path), c.File);
    EXPECT_EQ(Read(File("brief.BAK")), c.Bak);

    // Both faults are lifted whichever was set; -1 as an unsigned 64-bit number is the largest
    // value, so no size reaches the limit. The recorded calls are cleared so that the next check
    // sees the second save alone.
    Host.FileSizeLimit = static_cast<std::uint64_t>(-1);
    Host.InPlaceBreaks.clear();
    Dialog.Calls.clear();
    SendCommand(*window, cmSave);
    // Calls[0] in the message is evaluated only when the check fails, that is when there is at
    // least one call, so the empty list is not indexed.
    EXPECT_TRUE(Dialog.Calls.empty()) << "asked " << Dialog.Calls[0].Dialog;
    EXPECT_FALSE(window->Editor->Modified);
    EXPECT_EQ(Read(path), "ganz neu alt\n");
    // In the damaged case the disk held "ganz n" before this save, and backing that up would have
    // lost the old text. In the other two cases "older\n" now gives way to "alt\n".
    EXPECT_EQ(Read(File("brief.BAK")), "alt\n") << "the backup holds the text as it was";
}

// In the first two cases the file and its backup stay as they were. In the damaged case the first
// 6 of 13 bytes, "ganz n", are left in the file, and the backup, named in the message, has become
// the place where "alt\n" survives.
INSTANTIATE_TEST_SUITE_P(
    Hosts, FailedSave,
    ::testing::Values(FailedSaveCase{"SizeLimit",
                                     true,
                                     TWriteResult::TLeft::AsItWas,
                                     {edWriteError, "/texte/brief.txt", {}},
                                     "alt\n",
                                     "older\n"},
                      FailedSaveCase{"BreaksOffAndIsPutBack",
                                     false,
                                     TWriteResult::TLeft::PutBack,
                                     {edWriteErrorPutBack, "/texte/brief.txt", {}},
                                     "alt\n",
                                     "older\n"},
                      FailedSaveCase{
                          "BreaksOffDamaged",
                          false,
                          TWriteResult::TLeft::Damaged,
                          {edWriteErrorDamaged, "/texte/brief.txt", {}, 0, {}, "/texte/brief.BAK"},
                          "ganz n",
                          "alt\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Save As onto another file that exists asks first; only Yes replaces it.
TEST_F(FileEditorTest, SaveAsOntoAnExistingFileAsksFirst) {
    const std::string path = File("a.txt");
    const std::string other = File("b.txt");
    Host.WriteFile(path, "a");
    Host.WriteFile(other, "b");
    Host.Identities[other] = {TFileIdentity::TState::Present, 1, 1000, 5, 1000, 5, 8, 78};
    TEditWindow* window = Open(path);
    TypeText(*window->Editor, "neu ");
    Dialog.SaveAsName = other;
    // The name is accepted but the question about replacing gets cmCancel, so the whole Save As is
    // dropped.
    Dialog.Answer = [](int dialog) { return dialog == edSaveAs ? cmOK : cmCancel; };
    SendCommand(*window, cmSaveAs);
    EXPECT_EQ(Dialog.Codes(), (std::vector<int>{edSaveAs, edReplaceFile}));
    EXPECT_EQ(Dialog.Calls[1].Name, other);
    EXPECT_EQ(std::string_view(window->Editor->FileName), path) << "the name stays";
    EXPECT_EQ(Read(other), "b");
    EXPECT_TRUE(window->Editor->Modified);

    Dialog.Calls.clear();
    // Any question other than edSaveAs now gets cmYes, which lets the replacement go ahead.
    Dialog.Answer = [](int dialog) { return dialog == edSaveAs ? cmOK : cmYes; };
    SendCommand(*window, cmSaveAs);
    EXPECT_EQ(Dialog.Codes(), (std::vector<int>{edSaveAs, edReplaceFile}));
    EXPECT_EQ(std::string_view(window->Editor->FileName), other);
    EXPECT_EQ(Read(other), "neu a");
    // The backup belongs to the file that was replaced: it holds the old bytes of b.txt, not those
    // of a.txt.
    EXPECT_EQ(Read(File("b.BAK")), "b");

    // Saving under its own name again is no replacing of another file.
    Dialog.Calls.clear();
    TypeText(*window->Editor, "x");
    // SaveAsName still holds b.txt, which has meanwhile become the editor's own name, so
    // edReplaceFile does not come up.
    SendCommand(*window, cmSaveAs);
    EXPECT_EQ(Dialog.Codes(), std::vector<int>{edSaveAs});
    EXPECT_EQ(Read(other), "neu xa");
}

TEST_F(FileEditorTest, ADirectoryGivesAReadErrorAndAnInvalidEditor) {
    const std::string path = File("folder");
    Host.AddDirectory(path);
    // Built without inserting it into the root: the error is reported from within the constructor,
    // and Valid(cmValid) then tells the caller not to use the window.
    auto window = std::make_unique<TEditWindow>(TRect(0, 0, 60, 20), path, wnNoNumber);
    EXPECT_EQ(Dialog.Calls, (std::vector<DialogCall>{{edReadError, path, {}}}));
    EXPECT_FALSE(window->Valid(cmValid));
}

TEST_F(FileEditorTest, AFileTooLargeForMemoryGivesOutOfMemoryAndAnInvalidEditor) {
    const std::string path = File("huge.txt");
    Host.WriteFile(path, std::string(5000, 'x'));
    // Less than the 5000 bytes of the file, so loading has to give up. Only the code is compared
    // afterwards, as the hook records no name for edOutOfMemory.
    Host.Physical = 4096;
    auto window = std::make_unique<TEditWindow>(TRect(0, 0, 60, 20), path, wnNoNumber);
    EXPECT_EQ(Dialog.Codes(), std::vector<int>{edOutOfMemory});
    EXPECT_FALSE(window->Valid(cmValid));
}

// One way of closing a modified window. Answer goes to the first question, whether edSaveModify or
// edSaveUntitled; Codes lists the expected dialogs in order.
struct CloseCase {
    const char* Name;
    bool Untitled;
    TCommand Answer;
    bool Closes;
    std::vector<int> Codes;
};

class CloseTest : public FileEditorTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, AModifiedTextIsOfferedForSaving) {
    const CloseCase& c = GetParam();
    const std::string path = File("doc.txt");
    Host.WriteFile(path, "doc");
    TEditWindow* window = Open(c.Untitled ? "" : path);
    TypeText(*window->Editor, "!");
    // Only the save question gets the case's answer. The name dialog is accepted each time, so an
    // untitled text answered with Yes runs on to new.txt.
    Dialog.Answer = [&](int dialog) {
        if (dialog == edSaveModify || dialog == edSaveUntitled)
            return c.Answer;
        return dialog == edSaveAs ? cmOK : cmCancel;
    };
    Dialog.SaveAsName = File("new.txt");
    EXPECT_EQ(window->Valid(cmClose), c.Closes);
    EXPECT_EQ(Dialog.Codes(), c.Codes);
    if (!c.Untitled) {
        // Stops the test before Calls[0] is read from an empty list.
        ASSERT_FALSE(Dialog.Calls.empty());
        EXPECT_EQ(Dialog.Calls[0].Name, path);
    }
    if (c.Answer == cmYes) {
        // The "!" was typed at the start: alone in the untitled text, in front of "doc" in the
        // named one.
        EXPECT_EQ(Read(c.Untitled ? File("new.txt") : path), c.Untitled ? "!" : "!doc");
    } else {
        EXPECT_EQ(Read(path), "doc");
    }
}

// No and Cancel both leave the disk alone and differ in whether the window may close. An untitled
// text answered with Yes needs a second dialog for its name.
INSTANTIATE_TEST_SUITE_P(
    Valid, CloseTest,
    ::testing::Values(
        CloseCase{"named_yes_saves", false, cmYes, true, {edSaveModify}},
        CloseCase{"named_no_discards", false, cmNo, true, {edSaveModify}},
        CloseCase{"named_cancel_keeps", false, cmCancel, false, {edSaveModify}},
        CloseCase{"untitled_yes_asks_a_name", true, cmYes, true, {edSaveUntitled, edSaveAs}},
        CloseCase{"untitled_cancel_keeps", true, cmCancel, false, {edSaveUntitled}}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.Name); });

TEST_F(FileEditorTest, AFailedSaveOnCloseKeepsTheWindow) {
    TEditWindow* window = Open(File("missing/x.txt"));
    TypeText(*window->Editor, "x");
    // The text has a name, so the question is edSaveModify even though no such file exists. Yes
    // leads to a save that fails in the missing directory, and Valid must then refuse, or the text
    // would be lost.
    Dialog.Answer = [](int dialog) { return dialog == edSaveModify ? cmYes : cmOK; };
    EXPECT_FALSE(window->Valid(cmQuit));
    EXPECT_EQ(Dialog.Codes(), (std::vector<int>{edSaveModify, edCreateError}));
}

TEST_F(FileEditorTest, AnUnmodifiedTextClosesWithoutAQuestion) {
    Host.WriteFile(File("a.txt"), "a");
    TEditWindow* window = Open(File("a.txt"));
    TypeText(*window->Editor, "b");
    // Undo brings the text back to its loaded state, and with that the editor no longer counts as
    // modified.
    SendCommand(*window->Editor, cmUndo);
    EXPECT_TRUE(window->Valid(cmClose));
    EXPECT_TRUE(Dialog.Calls.empty());
}

TEST_F(FileEditorTest, TheClipboardWindowHidesOnCloseAndIsNeverAsked) {
    TEditWindow* clip = Open("");
    // Clipboard is a global pointer; setting it makes this window's editor the target of cmCopy
    // and changes the window's title and the way it closes.
    Clipboard = clip->Editor;
    TEditWindow* doc = Open(File("doc.txt"));
    TypeText(*doc->Editor, "word");
    doc->Editor->SetSelect(0_at, 4_at, false);
    SendCommand(*doc, cmCopy);
    // Without this the later checks would prove little: an unmodified text closes without a
    // question anyway.
    EXPECT_TRUE(Clipboard->Modified);
    EXPECT_EQ(std::string_view(clip->GetTitle(80)), "Clipboard");

    Root->SetCurrent(clip, TSelectMode::Normal);
    clip->MakeFirst();
    SendCommand(*clip, cmClose);
    EXPECT_FALSE(clip->GetState(sfVisible));
    // IndexOf is negative for a view that is not in the group, so the window is hidden but still
    // there.
    EXPECT_GE(Root->IndexOf(clip), 0);
    EXPECT_TRUE(clip->Valid(cmQuit));
    EXPECT_TRUE(Dialog.Calls.empty());

    Dialog.Answer = [](int) { return cmNo; };
    // The document is modified as well, but it is an ordinary window: answered with No, it leaves
    // the root. From here doc serves only as a value to look up.
    SendCommand(*doc, cmClose);
    EXPECT_LT(Root->IndexOf(doc), 0);
}

TEST_F(FileEditorTest, WindowShowsTitleIndicatorAndModifiedMark) {
    const std::string path = File("t.txt");
    Host.WriteFile(path, "ab\ncd\n");
    TEditWindow* window = Open(path);
    PressKey(*window->Editor, kbDown);
    PressKey(*window->Editor, kbEnd);
    std::vector<std::string> rows = Picture();
    EXPECT_NE(rows[0].find(path), std::string::npos) << cp437::ToUtf8(rows[0], false);
    EXPECT_EQ(rows[19].substr(0, 16), "╚═══════ 2:3 ═══"_cp);
    EXPECT_EQ(rows[2].substr(0, 4), "║cd "_cp);
    TypeText(*window->Editor, "e");
    rows = Picture();
    EXPECT_EQ(rows[19].substr(0, 16), "╚═☼═════ 2:4 ═══"_cp);
    // Screen positions count from 0 and include the frame: 3 characters plus the left edge give 4,
    // line index 1 plus the title row gives 2.
    EXPECT_EQ(window->Editor->CursorOnScreen(), (TPoint{4, 2}));
}

// Long numbers are never cut: they move left, and past the indicator's width it widens.
TEST_F(FileEditorTest, TheIndicatorShowsLargeNumbersWhole) {
    const std::string path = File("lang.txt");
    // The line feeds add up to 1 + 1234565 = 1234566, so the last line is number 1234567. Behind
    // its 100000 characters the cursor is in column 100001.
    Host.WriteFile(path, std::string(100000, 'x') + "\n" + std::string(1234565, '\n') +
                             std::string(100000, 'y'));
    TEditWindow* window = Open(path);
    PressKey(*window->Editor, kbEnd);
    EXPECT_NE(Picture()[19].find(" 1:100001 "), std::string::npos)
        << cp437::ToUtf8(Picture()[19], false);
    PressKey(*window->Editor, kbCtrlPgDn);
    EXPECT_NE(Picture()[19].find(" 1234567:100001 "), std::string::npos)
        << cp437::ToUtf8(Picture()[19], false);
    PressKey(*window->Editor, kbCtrlPgUp);
    EXPECT_EQ(Picture()[19].substr(0, 16), "╚═══════ 1:1 ═══"_cp) << "narrow again";
}

// The modified mark keeps its cell however long the line number; where the window leaves no
// room for both numbers beside it, the column goes and the line stays whole.
TEST_F(FileEditorTest, TheModifiedMarkStaysBesideLongNumbers) {
    const std::string path = File("lang.txt");
    Host.WriteFile(path, std::string(1234566, '\n') + std::string(100000, 'y'));
    // Width is the window's. At 19 cells the saved form, 18 cells long, just fits beside the right
    // corner. The mark makes it 19, one too many, so the column is dropped and the frame fills the
    // gap.
    struct TCase {
        int Width;
        std::string Saved;
        std::string Modified;
    } cases[] = {
        {60, "╚═ 1234567:100001 ", "╚═☼ 1234567:100002 "},
        {19, "╚═ 1234567:100001 ", "╚═☼ 1234567 ══════"},
    };
    for (const TCase& c : cases) {
        TEditWindow* window =
            Root->Insert(std::make_unique<TEditWindow>(TRect(0, 0, c.Width, 20), path, wnNoNumber));
        // Takes the expected text in code page 437, where its size is the number of cells; the
        // UTF-8 form would count up to three bytes for a frame character. The result is turned
        // into UTF-8 to be readable in a failure.
        const auto bottom = [&](const std::string& expected) {
            return cp437::ToUtf8(Root->Paint().RowText(19).substr(0, expected.size()), false);
        };
        PressKey(*window->Editor, kbCtrlPgDn);
        EXPECT_EQ(bottom(cp437::FromUtf8(c.Saved)), c.Saved) << c.Width;
        TypeText(*window->Editor, "z");
        EXPECT_EQ(bottom(cp437::FromUtf8(c.Modified)), c.Modified) << c.Width;
        // Removes the window so that the next width is painted on its own.
        Root->Destroy(window);
    }
}

TEST_F(FileEditorTest, ALongPathKeepsTheFileNameInTheTitle) {
    // 77 characters in all: 7 for "/texte/", 60 for the directory and 10 for "/brief.txt". That
    // fits into 200, while a width of 30 leaves the three dots and the last 27 characters.
    const std::string path = File(std::string(60, 'd') + "/brief.txt");
    TEditWindow* window = Open(path);
    EXPECT_EQ(std::string_view(window->GetTitle(200)), path);
    const std::string shortened(std::string_view(window->GetTitle(30)));
    EXPECT_EQ(shortened.size(), 30u);
    EXPECT_EQ(shortened, "..." + path.substr(path.size() - 27));
    EXPECT_NE(Picture()[0].find("/brief.txt"), std::string::npos);
}

TEST_F(FileEditorTest, ScrollBarsAndTheWheelScrollTheText) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string path = File("long.txt");
    Host.WriteFile(path, text);
    TEditWindow* window = Open(path);
    TEditor& editor = *window->Editor;
    ASSERT_NE(editor.VScrollBar, nullptr);
    Root->UpdateShown();
    // 100 line ends make 101 lines, the last one empty. With 18 rows visible the top line can go
    // as far as 83.
    EXPECT_EQ(editor.VScrollBar->Max, 101 - 18);
    editor.VScrollBar->SetValue(40);
    EXPECT_EQ(editor.Delta.Y, 40);
    EXPECT_EQ(Picture()[1].substr(0, 9), "║line 40 "_cp);
    EXPECT_EQ(editor.CurPtr, 0_at);  // the cursor stays in the text where it was

    TEvent wheel = TEvent::MouseAt(evMouseWheel, {10, 5}, 0);
    wheel.Mouse.Wheel = mwDown;
    Root->HandleEvent(wheel);
    EXPECT_GT(editor.Delta.Y, 40);

    // Moving the cursor brings the text back to it, and the bar follows.
    PressKey(editor, kbDown);
    EXPECT_EQ(editor.Delta.Y, 1);
    Root->UpdateShown();
    EXPECT_EQ(editor.VScrollBar->Value, 1);
    PressKey(editor, kbEnd);
    for (int i = 0; i < 80; ++i)
        TypeText(editor, "x");
    // The bars take over the editor's position on this update, so it has to come before their
    // values are compared.
    Root->UpdateShown();
    EXPECT_EQ(editor.HScrollBar->Value, editor.Delta.X);
    EXPECT_GT(editor.Delta.X, 0);
}

}  // namespace
