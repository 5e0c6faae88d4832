// The application's start-up screen, its menus and status line in each build's texts, the
// commands disabled at start, and the end by Alt-X. Run with every build's rules.
#include <gtest/gtest.h>

#include "app/app_commands.h"
#include "build_rules/build.h"
#include "framework/core/palettes.h"
#include "tests/app/app_fixture.h"

namespace {

// The build's spelling of a text: Windows first, then DOS/Linux (both written in UTF-8 here).
std::string Spelled(const char* windows, const char* dosLinux) {
    // DOS and Linux share the second text, so a call needs just two spellings although there are
    // three builds.
    return IsWindows ? windows : dosLinux;
}

}  // namespace

TEST(AppSpine, StartupScreenShowsMenuBarClockAndStatusLine) {
    // Wider than 80 columns: the Windows spelling of the status line runs past column 80.
    AppFixture f(100, 25);
    f.Play({});
    std::string top = f.Row(0);
    std::vector<std::string> items = {Spelled("|KE|", "≡KE≡"),
                                      "Datei",
                                      Spelled("ShortCuts", "ShortCut"),
                                      "Editor",
                                      "Suchen",
                                      "Fenster",
                                      Spelled("Undo", "Rückgängig"),
                                      "Hilfe"};
    // The offset moves past each title found, so the loop checks the left-to-right order as well
    // as the presence: a "Hilfe" drawn before "Datei" would not be found.
    std::size_t at = 0;
    for (const std::string& item : items) {
        std::size_t found = top.find(item, at);
        // A miss has to stop the test here, since adding the title's length to npos would wrap
        // around and give the next search a meaningless start.
        ASSERT_NE(found, std::string::npos) << item << " in " << top;
        at = found + item.size();
    }
    // 100 columns less 9 leave 91, and substr without a count runs to the row's end, so nothing
    // may follow the time. The index is a column of Rows; in the UTF-8 text from Row, a "≡" or "ü"
    // takes more than one byte and would shift it.
    EXPECT_EQ(f.Rows[0].substr(91), " 09:05:07") << "the clock fills the rightmost 9 columns";

    std::string bottom = f.Row(24);
    const std::vector<std::string> statusItems = {Spelled("KE #", "KE │"),
                                                  "F2 Speichern",
                                                  Spelled("F3 Oeffnen", "F3 Öffnen"),
                                                  Spelled("Alt-F3 Schliessen", "Alt-F3 Schließen"),
                                                  "F5 Zoom",
                                                  Spelled("F6 Naechstes", "F6 Nächstes"),
                                                  Spelled("F10 Menue", "F10 Menü")};
    // Unlike the menu titles, these are searched from the row's start, so their order is not
    // checked.
    for (const std::string& item : statusItems) {
        EXPECT_NE(bottom.find(item), std::string::npos) << item << " in " << bottom;
    }
}

TEST(AppSpine, EditingCommandsAreDisabledAtStart) {
    AppFixture f;
    for (TCommand c : {cmCut, cmCopy, cmPaste, cmUndo, cmClear, cmSave, cmSaveAs, cmFind, cmReplace,
                       cmSearchAgain}) {
        EXPECT_FALSE(TView::CommandEnabled(c)) << c;
    }
    // The counterpart to the loop: these two show that the commands above are disabled singly and
    // not because the whole set is off.
    EXPECT_TRUE(TView::CommandEnabled(cmOpenFile));
    EXPECT_TRUE(TView::CommandEnabled(cmQuit));
}

TEST(AppSpine, StatusLineFollowsTheOpenMenu) {
    struct Case {
        const char* name;
        std::vector<TEvent> keys;
        std::string expectedInStatus;
    };
    // The last two cases differ by one key: Up, pressed right after Datei opens, lands on the quit
    // item, and the hint changes from "Alt-X Verlassen" to that item's question.
    const std::vector<Case> cases = {
        {"F10 opens the menu",
         {TEvent::Key(kbF10)},
         Spelled("ZAKO-Edit - F1 Info", "ZAKO-Edit │ F1 Info")},
        {"Alt-D opens Datei", {TEvent::Key(AltLetter('D'))}, "Alt-X Verlassen"},
        {"the quit item asks",
         {TEvent::Key(AltLetter('D')), TEvent::Key(kbUp)},
         "Beenden Sind Sie sich Sicher?"},
    };
    for (const Case& c : cases) {
        // A new application for each case, so a menu left open by the previous one cannot take the
        // keys.
        AppFixture f;
        f.Play(c.keys);
        EXPECT_NE(f.Row(24).find(c.expectedInStatus), std::string::npos)
            << c.name << ": " << f.Row(24);
    }
}

TEST(AppSpine, DateiMenuOpensUnderItsTitle) {
    AppFixture f;
    f.Play({TEvent::Key(AltLetter('D'))});
    std::string all;
    // Row 0 is left out so that the menu bar cannot supply a match. The status line in row 24 is
    // left out too: it shows "Alt-X Verlassen" while Datei is open and would satisfy the Alt-X
    // check without any menu drawn.
    for (int y = 1; y < 20; ++y)
        all += f.Row(y) + "\n";
    EXPECT_NE(all.find(Spelled("Datei oeffnen...", "Datei Öffnen...")), std::string::npos) << all;
    EXPECT_NE(all.find("Beenden"), std::string::npos) << all;
    EXPECT_NE(all.find("Alt-X"), std::string::npos) << all;
}

TEST(AppSpine, AltXEndsTheRun) {
    AppFixture f;
    // The key is queued first because Run returns only when the application ends. The empty script
    // afterwards shows that the key was really consumed.
    f.Driver->PushKey(kbAltX);
    f.App->Run();
    EXPECT_TRUE(f.Driver->ScriptEmpty());
}

TEST(AppSpine, SmallScreenStillDrawsAndQuits) {
    // 20 by 6 is too narrow for the menu bar and the status line, so drawing has to cope with
    // texts that are cut off.
    AppFixture f(20, 6);
    f.Play({});
    EXPECT_EQ(f.Rows.size(), 6u);
    f.Driver->PushKey(kbAltX);
    f.App->Run();
    EXPECT_TRUE(f.Driver->ScriptEmpty());
}

TEST(AppSpine, ScreenOptionsChooseTheStartMode) {
    struct Case {
        std::vector<std::string> args;
        std::uint16_t mode;
        int palette;
    };
    // The fourth case shows which option wins: "-mono" alone gives smBW80, but with "-28" added
    // the mode and the palette are again those of a start without options. A file name leaves both
    // alone.
    const std::vector<Case> cases = {
        {{}, smCO80, apColor},
        {{"-mono"}, smBW80, apBlackWhite},
        {{"-herc"}, smMono, apMonochrome},
        {{"-mono", "-28"}, smCO80, apColor},  // 28 keeps the start mode
        {{"datei.txt"}, smCO80, apColor},
    };
    for (const Case& c : cases) {
        AppFixture f(80, 25, c.args);
        EXPECT_EQ(f.App->ScreenMode(), c.mode) << testing::PrintToString(c.args);
        EXPECT_EQ(f.App->AppPalette, c.palette) << testing::PrintToString(c.args);
    }
}
