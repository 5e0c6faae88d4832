// An editor window under the menus and boxes: its commands stay enabled while its window is the
// active one whatever is opened above it, every editing item of the menus does what its key
// does, and clicks reach the windows after any number of menus and boxes.
#include <gtest/gtest.h>

#include "app/app_commands.h"
#include "build_rules/texts/app_texts.h"
#include "framework/core/keys.h"
#include "framework/editor/edit_window.h"
#include "framework/editor/editor.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_line.h"
#include "framework/windows/desktop.h"
#include "tests/app/app_fixture.h"

namespace {

std::vector<TEvent> Typed(std::string_view text) {
    std::vector<TEvent> events;
    for (char c : text)
        events.push_back(c == '\n' ? TEvent::Key(kbEnter) : TEvent::Key(static_cast<TKeyCode>(c)));
    return events;
}

void Append(std::vector<TEvent>& to, const std::vector<TEvent>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

TEvent Click(std::uint16_t what, int x, int y) {
    return TEvent::MouseAt(what, {x, y}, what == evMouseUp ? 0 : mbLeftButton);
}

// Plays the events, then closes the menus and ends the program without saving the texts.
void PlayUnsaved(AppFixture& f, const std::vector<TEvent>& events) {
    std::vector<TEvent> close(4, TEvent::Key(kbEsc));
    close.push_back(TEvent::Command(cmQuit));
    close.push_back(TEvent::Key('n'));
    f.Modal(
        [&] {
            f.App->Run();
            return 0;
        },
        events, close);
}

}  // namespace

// What each item does when chosen from its menu with the editor's window active: the screen
// shows its box, or the text shows its effect.
struct TMenuCase {
    const char* Name;
    std::vector<TEvent> Keys;
    const char* Shown;     // a text on screen afterwards, or nullptr
    const char* TextLeft;  // the editor's text afterwards, or nullptr
};

class MenuItems : public ::testing::TestWithParam<TMenuCase> {};

TEST_P(MenuItems, ActAsTheirKeysDo) {
    const TMenuCase& c = GetParam();
    AppFixture f;
    TEditWindow* w = f.App->OpenEditorWindow("", true);
    ASSERT_NE(w, nullptr);
    std::vector<TEvent> events = Typed("abc");
    // Shift-Home selects the line for the clipboard items.
    events.push_back(TEvent::Key(kbHome, kbLeftShift));
    Append(events, c.Keys);
    PlayUnsaved(f, events);
    if (c.Shown != nullptr) {
        EXPECT_GE(f.FindRow(c.Shown), 0) << c.Shown;
    }
    if (c.TextLeft != nullptr) {
        EXPECT_EQ(w->Editor->Text().Text(), c.TextLeft);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuItems,
    ::testing::Values(
        TMenuCase{
            "SaveAs", {TEvent::Key(AltLetter('D')), TEvent::Key('p')}, "Speichern als", nullptr},
        TMenuCase{
            "Save", {TEvent::Key(AltLetter('D')), TEvent::Key('s')}, "Speichern als", nullptr},
        TMenuCase{"Find", {TEvent::Key(AltLetter('S')), TEvent::Key('s')}, "Suchbegriff", nullptr},
        TMenuCase{
            "Replace", {TEvent::Key(AltLetter('S')), TEvent::Key('e')}, "Neuer Text", nullptr},
        TMenuCase{"Cut", {TEvent::Key(AltLetter('E')), TEvent::Key('l')}, nullptr, ""},
        TMenuCase{"Clear",
                  {TEvent::Key(AltLetter('E')), TEvent::Key(kbEnd), TEvent::Key(kbUp),
                   TEvent::Key(kbEnter)},
                  nullptr,
                  ""},
        TMenuCase{"CopyThenPaste",
                  {TEvent::Key(AltLetter('E')), TEvent::Key('k'), TEvent::Key(kbEnd),
                   TEvent::Key(AltLetter('E')), TEvent::Key('e')},
                  nullptr,
                  "abcabc"},
        TMenuCase{"UndoItem",
                  {TEvent::Key(kbEnd), TEvent::Key(AltLetter('E')), TEvent::Key('r')},
                  nullptr,
                  ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// The bar item Rückgängig, reached by F10 and the arrows, by its letter where it has one, and
// by a click.
TEST(MenusOverEditor, UndoBarItemUndoesFromEveryWayIn) {
    for (int way = 0; way < 3; ++way) {
        AppFixture f;
        TEditWindow* w = f.App->OpenEditorWindow("", true);
        ASSERT_NE(w, nullptr);
        const TRect undo = MenuBar->GetItemRect(6);
        std::vector<TEvent> events = Typed("abc");
        if (way == 0) {
            Append(events, {TEvent::Key(kbF10), TEvent::Key(kbLeft), TEvent::Key(kbLeft),
                            TEvent::Key(kbEnter)});
        } else if (way == 1) {
            if (texts::UndoBarItem().find('~') == std::string_view::npos)
                continue;
            events.push_back(TEvent::Key(AltLetter('R')));
        } else {
            const TPoint at{undo.A.X + 1, 0};
            Append(events, {Click(evMouseDown, at.X, at.Y), Click(evMouseUp, at.X, at.Y)});
        }
        PlayUnsaved(f, events);
        EXPECT_EQ(w->Editor->Text().Text(), "") << "way " << way;
    }
}

TEST(MenusOverEditor, ClicksReachTheWindowsAfterMenusAndBoxes) {
    AppFixture f;
    TEditWindow* w = f.App->OpenEditorWindow("", true);
    ASSERT_NE(w, nullptr);
    std::vector<TEvent> events = Typed("one\ntwo\n");
    // A pull-down closed by Esc, one closed by a click on its entry, a message box.
    Append(events,
           {TEvent::Key(AltLetter('D')), TEvent::Key(kbEsc), Click(evMouseDown, 10, 0),
            Click(evMouseUp, 10, 0), TEvent::Key(kbEsc), TEvent::Key(kbF1), TEvent::Key(kbEnter)});
    // Line 2, column 4 of the text: the window's frame is on the desktop's first row.
    const TPoint at = w->Editor->MakeGlobal({3, 1});
    Append(events, {Click(evMouseDown, at.X, at.Y), Click(evMouseUp, at.X, at.Y)});
    PlayUnsaved(f, events);
    EXPECT_EQ(w->Editor->CurPos, (TPoint{3, 1}));
}

TEST(MenusOverEditor, NoEditorWindowLeftDisablesTheEditingCommands) {
    AppFixture f;
    TEditWindow* w = f.App->OpenEditorWindow("", true);
    ASSERT_NE(w, nullptr);
    f.Play({TEvent::Key(kbAltF3)});
    for (TCommand c : {cmSave, cmSaveAs, cmFind, cmReplace, cmSearchAgain, cmUndo})
        EXPECT_FALSE(TView::CommandEnabled(c)) << c;
}

// While a box is up over the windows, the status line dims what only the windows beneath it act
// on (saving, opening, the next window) or the box cannot do (zoom), and leaves its Alt-F3.
TEST(MenusOverEditor, AModalBoxDimsTheStatusItemsBeneathIt) {
    struct TCase {
        const char* Name;
        std::vector<TEvent> Events;
        bool Dimmed;
    };
    const TCase cases[] = {
        {"editing", Typed("a"), false},
        {"close question", {TEvent::Key('a'), TEvent::Key(kbAltF3)}, true},
    };
    for (const TCase& c : cases) {
        AppFixture f;
        ASSERT_NE(f.App->OpenEditorWindow("", true), nullptr);
        PlayUnsaved(f, c.Events);
        const std::string& row = f.Rows.back();
        const int y = static_cast<int>(f.Rows.size()) - 1;
        const auto attrOf = [&](std::string_view text) {
            const std::size_t x = row.find(cp437::FromUtf8(text));
            EXPECT_NE(x, std::string::npos) << text;
            return x == std::string::npos ? std::uint8_t{0} : f.AttrAt(static_cast<int>(x), y);
        };
        const auto plain = static_cast<std::uint8_t>(StatusLine->GetColor(0x0301));
        // Parts of the texts that every build spells alike.
        EXPECT_EQ(attrOf("Schlie"), plain) << c.Name;
        for (std::string_view beneath : {"Speichern", "ffnen", "Zoom", "chstes"}) {
            EXPECT_EQ(attrOf(beneath) != plain, c.Dimmed) << c.Name << " " << beneath;
        }
    }
}
