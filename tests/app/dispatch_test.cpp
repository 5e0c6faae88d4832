// The application's dispatch: its own commands act and are cleared, others pass untouched; the
// video mode switch, the clipboard window and the shell escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_commands.h"
#include "build_rules/build.h"
#include "framework/editor/edit_window.h"
#include "framework/windows/desktop.h"
#include "tests/app/app_fixture.h"

TEST(Dispatch, PlatformCommandsPassThroughUntouched) {
    AppFixture f;
    TEvent save = TEvent::Command(cmSave);
    f.App->HandleEvent(save);
    // HandleEvent takes the event by reference and sets What to evNothing once it has acted, so an
    // unchanged What means that nobody took the command.
    EXPECT_EQ(save.What, evCommand) << "no editor is focused, nothing handles cmSave";
    EXPECT_EQ(save.Message.Command, cmSave);
}

TEST(Dispatch, TwoVideoTogglesBringBackTheStartModeAndEachCascades) {
    AppFixture f;
    // Without this the driver keeps its height and the toggle would only cascade, as the next test
    // shows.
    f.Driver->HeightSwitchable = true;
    TEditWindow* a = f.App->OpenEditorWindow("", true);
    TEditWindow* b = f.App->OpenEditorWindow("", true);
    ASSERT_TRUE(a && b);
    const std::uint16_t start = f.App->ScreenMode();

    // Moved away from the corner so that the cascade can be seen: a return to (0, 0) can then come
    // only from the toggle.
    a->MoveTo(5, 5);
    TEvent toggle = TEvent::Command(cmToggleVideoMode);
    f.App->HandleEvent(toggle);
    EXPECT_EQ(toggle.What, evNothing);
    // The exclusive or flips the font bit alone and leaves the rest of the mode as it was.
    // Flipping it a second time gives the start value again, which the second half relies on.
    EXPECT_EQ(f.App->ScreenMode(), start ^ smFont8x8);
    EXPECT_EQ(f.App->VideoMode, static_cast<std::uint32_t>(start ^ smFont8x8));
    EXPECT_EQ(ShadowSize.X, 1);
    EXPECT_EQ(f.App->Size.Y, 50);
    // The window opened last is in front and gets the deepest step: a goes to (0, 0) and b one
    // column and one row further.
    EXPECT_EQ(b->Origin, (TPoint{1, 1})) << "the front window is cascaded innermost";
    EXPECT_EQ(a->Origin, (TPoint{0, 0}));

    a->MoveTo(5, 5);
    // The event must be made anew, because the first HandleEvent cleared it.
    toggle = TEvent::Command(cmToggleVideoMode);
    f.App->HandleEvent(toggle);
    EXPECT_EQ(f.App->ScreenMode(), start);
    EXPECT_EQ(ShadowSize.X, 2);
    EXPECT_EQ(f.App->Size.Y, 25);
    EXPECT_EQ(a->Origin, (TPoint{0, 0}));
}

TEST(Dispatch, VideoToggleOnAFixedHeightScreenOnlyCascades) {
    AppFixture f;
    TEditWindow* a = f.App->OpenEditorWindow("", true);
    ASSERT_NE(a, nullptr);
    // The start position must differ from the cascade's (0, 0), or the last check would hold
    // without any cascade.
    a->MoveTo(3, 2);
    const std::uint16_t start = f.App->ScreenMode();
    TEvent toggle = TEvent::Command(cmToggleVideoMode);
    f.App->HandleEvent(toggle);
    EXPECT_EQ(f.App->ScreenMode(), start);
    EXPECT_EQ(a->Origin, (TPoint{0, 0}));
}

TEST(Dispatch, ShowClipboardSelectsAndShowsItAndClosingHidesIt) {
    AppFixture f;
    ASSERT_NE(ClipboardWindow, nullptr);
    EXPECT_FALSE(ClipboardWindow->GetState(sfVisible));
    TEvent show = TEvent::Command(cmShowClipboard);
    f.App->HandleEvent(show);
    EXPECT_TRUE(ClipboardWindow->GetState(sfVisible));
    EXPECT_EQ(Desktop->Current, ClipboardWindow);
    TEvent close = TEvent::Command(cmClose);
    // The close command goes to the current window, which the check above has shown to be the
    // clipboard's.
    f.App->HandleEvent(close);
    EXPECT_FALSE(ClipboardWindow->GetState(sfVisible));
    // IndexOf is still 0 or more, so the pointer in ClipboardWindow remains valid and the window
    // can be shown again.
    EXPECT_GE(Desktop->IndexOf(ClipboardWindow), 0) << "the clipboard window is only hidden";
}

TEST(Dispatch, ClipboardEditorNeitherUndoesNorIndents) {
    AppFixture f;
    ASSERT_NE(ClipboardWindow, nullptr);
    EXPECT_FALSE(ClipboardWindow->Editor->CanUndo);
    EXPECT_FALSE(ClipboardWindow->Editor->AutoIndent);
    // An ordinary editor for comparison: it does indent, and so does the application's default, so
    // the value above is special to the clipboard.
    TEditWindow* other = f.App->OpenEditorWindow("", true);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->Editor->AutoIndent);
    EXPECT_TRUE(f.App->AutoIndentDefault);
}

TEST(Dispatch, WindowCommandsFollowTheTileableWindows) {
    AppFixture f;
    f.Play({});
    EXPECT_TRUE(TView::CommandEnabled(cmTile)) << "the hidden clipboard window counts";
    EXPECT_TRUE(TView::CommandEnabled(cmZoom));
    Desktop->Destroy(ClipboardWindow);
    // The window is gone after Destroy, so the global pointer is cleared before Idle runs and
    // could follow it.
    ClipboardWindow = nullptr;
    // The window commands are brought up to date in idle time, so the new state can be checked
    // only after this call.
    f.App->Idle();
    EXPECT_FALSE(TView::CommandEnabled(cmTile));
    EXPECT_FALSE(TView::CommandEnabled(cmCascade));
}

TEST(Dispatch, AboutBoxShowsFourCentredLines) {
    AppFixture f;
    // The box is modal: HandleEvent does not come back until it is closed, so the call is wrapped
    // and Enter is supplied to end it.
    f.Modal(
        [&] {
            TEvent about = TEvent::Command(cmAbout);
            f.App->HandleEvent(about);
            return 0;
        },
        {}, {TEvent::Key(kbEnter)});
    int title = f.FindRow("KE: ZAKO's SAA-Editor (ZAKO-Edit/32)");
    // This must stop the test on failure, since the following rows are counted from the title.
    ASSERT_GE(title, 0);
    std::string version = IsWindows ? "Version: 4.11 - Stand: März 2019"
                          : IsDos   ? "Version: 4.04 - Stand: Jan. 2018"
                                    : "Version: 4.04 - Stand: Juni 2004";
    EXPECT_EQ(f.FindRow(version), title + 1);
    EXPECT_EQ(f.FindRow("Die KE-Entwickler"), title + 3) << "an empty line after the version";
    EXPECT_GE(f.FindRow("Information"), 0);
}

TEST(Dispatch, ShellEscapeRunsTheShellAndComesBack) {
    AppFixture f;
    // Both variables are set so that one test serves all builds; which one is read depends on the
    // build.
    f.Host.Env["SHELL"] = "/bin/my-shell";
    f.Host.Env["COMSPEC"] = "C:\\COMMAND.COM";
    TEvent shell = TEvent::Command(cmShellEscape);
    f.App->HandleEvent(shell);
    EXPECT_EQ(shell.What, evNothing);
    // One suspension, and no longer suspended afterwards: the screen was given up for the shell
    // and taken back.
    EXPECT_EQ(f.Driver->SuspendCount, 1);
    EXPECT_FALSE(f.Driver->Suspended);
    ASSERT_FALSE(f.Host.Log.empty());
    EXPECT_EQ(f.Host.Log.back(), IsLinux ? "run /bin/my-shell" : "run C:\\COMMAND.COM");

    // Emptied so that the check below sees only what the second command does.
    f.Host.Log.clear();
    f.Host.Env.erase(IsLinux ? "SHELL" : "COMSPEC");
    TEvent again = TEvent::Command(cmShellEscape);
    f.App->HandleEvent(again);
    EXPECT_TRUE(f.Host.Log.empty()) << "no shell: nothing is run, the editor comes back";
    EXPECT_FALSE(f.Driver->Suspended);
}

TEST(Dispatch, EachToolCommandAddsOneMoreWindow) {
    struct Case {
        TCommand command;
        const char* title;
        TRect bounds;
    };
    const Case cases[] = {
        {cmShowCalculator, "Calculator", TRect(5, 3, 29, 18)},
        {cmShowCalendar, "Calendar", TRect(1, 1, 23, 11)},
        {cmShowAsciiTable, "ASCII Chart", TRect(0, 0, 34, 12)},
    };
    for (const Case& c : cases) {
        AppFixture f;
        // The desktop already has subviews at the start, so the test compares with this count
        // instead of a fixed number.
        std::size_t before = Desktop->Subviews().size();
        for (int i = 0; i < 3; ++i) {
            TEvent e = TEvent::Command(c.command);
            f.App->HandleEvent(e);
            EXPECT_EQ(e.What, evNothing);
        }
        ASSERT_EQ(Desktop->Subviews().size(), before + 3) << c.title;
        // The front window is the third copy. Its bounds equal the listed ones, so repeated
        // commands open further windows at the same place without shifting them.
        auto* front = dynamic_cast<TWindow*>(Desktop->First());
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->Title, c.title);
        EXPECT_EQ(front->GetBounds(), c.bounds) << c.title;
    }
}

TEST(Dispatch, ARefusedToolShowsTheGermanOutOfMemoryBox) {
    AppFixture f;
    std::size_t before = Desktop->Subviews().size();
    // The switch is global and outlives the fixture, so it is turned off again right after the box
    // is closed; otherwise later tests would be refused their windows too.
    SetLowMemoryForTesting(true);
    f.Modal(
        [&] {
            TEvent e = TEvent::Command(cmShowCalculator);
            f.App->HandleEvent(e);
            return 0;
        },
        {}, {TEvent::Key(kbEnter)});
    SetLowMemoryForTesting(false);
    // The refused window must not have reached the desktop, and the box itself must be gone again
    // as well.
    EXPECT_EQ(Desktop->Subviews().size(), before);
    EXPECT_GE(f.FindRow(IsWindows ? "Es ist nicht genuegend" : "Es ist nicht genügend"), 0);
}
