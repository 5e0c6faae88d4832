// Copies handed on to the system's clipboard through the driver: every way a block enters KE's
// clipboard (keys and menus), KE's own clipboard as before, KE_CLIPBOARD turning it off, and
// the message when a block stays in KE's clipboard only.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/editor/edit_window.h"
#include "framework/editor/editor.h"
#include "tests/app/app_fixture.h"

namespace {

// Two CR LF lines of a code page 437 text, and what the system's clipboard gets of them.
const std::string Block =
    "Gr\x81\xE1"
    "e\r\naus K\x94ln";
const std::string Sent = "Grüße\naus Köln";

// An editor window holding Block, all of it selected.
TEditor* OpenSelected(AppFixture& f) {
    TEditWindow* window = f.App->OpenEditorWindow("", true);
    EXPECT_NE(window, nullptr);
    if (window == nullptr)
        return nullptr;
    window->Editor->InsertText(Block, true);
    return window->Editor;
}

// Hands the events to the program one by one as its loop does, with what they put back.
void Handle(AppFixture& f, const std::vector<TEvent>& events) {
    for (const TEvent& e : events)
        f.Driver->Push(e);
    for (std::size_t i = 0; i < events.size() + 2; ++i) {
        TEvent e;
        f.App->GetEvent(e);
        if (e.What != evNothing)
            f.App->HandleEvent(e);
    }
}

std::string KesClipboard() {
    return ClipboardWindow->Editor->SelectedText();
}

}  // namespace

TEST(SystemClipboard, EveryCopyAndCutGoesOutAndKesClipboardIsAsBefore) {
    struct TCase {
        const char* Name;
        std::vector<TEvent> Keys;
        bool Cut;
    };
    const TCase cases[] = {
        {"Ctrl-Ins", {TEvent::Key(kbCtrlIns)}, false},
        {"Shift-Del", {TEvent::Key(kbShiftDel)}, true},
        {"^K^Y", {TEvent::Key('K' - '@'), TEvent::Key('y')}, true},
        {"menu In's Clipboard Kopieren", {TEvent::Key(AltLetter('E')), TEvent::Key('k')}, false},
        {"menu Kopieren und Löschen", {TEvent::Key(AltLetter('E')), TEvent::Key('l')}, true},
    };
    for (const TCase& c : cases) {
        AppFixture f;
        TEditor* editor = OpenSelected(f);
        ASSERT_NE(editor, nullptr);
        Handle(f, c.Keys);
        EXPECT_EQ(f.Driver->ClipboardCopies, std::vector<std::string>{Sent}) << c.Name;
        EXPECT_EQ(KesClipboard(), Block) << c.Name;
        EXPECT_EQ(editor->Text().Text(), c.Cut ? "" : Block) << c.Name;

        // Pasting at the end takes from KE's clipboard and sends nothing.
        Handle(f, {TEvent::Key(kbCtrlPgDn), TEvent::Key(kbShiftIns)});
        EXPECT_EQ(editor->Text().Text(), c.Cut ? Block : Block + Block) << c.Name;
        EXPECT_EQ(f.Driver->ClipboardCopies.size(), 1u) << c.Name;
    }
}

TEST(SystemClipboard, KeClipboardAusKeepsCopiesInKesClipboard) {
    const std::pair<std::string, bool> values[] = {
        {"aus", false}, {"AUS", false}, {"nein", false}, {"off", false},
        {"0", false},   {"an", true},   {"", true},
    };
    for (const auto& [value, sent] : values) {
        AppFixture f(80, 25, {}, {{"KE_CLIPBOARD", value}});
        ASSERT_NE(OpenSelected(f), nullptr);
        Handle(f, {TEvent::Key(kbCtrlIns)});
        EXPECT_EQ(f.Driver->ClipboardCopies.size(), sent ? 1u : 0u) << value;
        EXPECT_EQ(KesClipboard(), Block) << value;
    }
}

TEST(SystemClipboard, ABlockThatDidNotGoOutIsReported) {
    struct TCase {
        TClipboardCopy Answer;
        const char* Message;
    };
    const TCase cases[] = {
        {TClipboardCopy::TooLarge, "Block zu groß für das Terminal: Er steht"},
        {TClipboardCopy::Failed, "Zwischenablage nicht erreichbar:"},
    };
    for (const TCase& c : cases) {
        AppFixture f;
        TEditor* editor = OpenSelected(f);
        ASSERT_NE(editor, nullptr);
        f.Driver->ClipboardAnswer = c.Answer;
        f.Modal(
            [&] {
                Handle(f, {TEvent::Key(kbShiftDel)});
                return 0;
            },
            {}, {TEvent::Key(kbEnter)});
        EXPECT_GE(f.FindRow(c.Message), 0) << c.Message;
        EXPECT_GE(f.FindRow("Clipboard von KE."), 0);
        EXPECT_EQ(KesClipboard(), Block);
        EXPECT_EQ(editor->Text().Text(), "") << "the cut happens all the same";
    }
}
