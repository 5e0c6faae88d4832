// The application's menu tree and status line as the builds show them: every entry with its
// text, hint, key, command and help context, written out as a table and compared with what
// NewAppMenuBar and NewAppStatusLine build.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/app_commands.h"
#include "app/app_menus.h"
#include "build_rules/build.h"
#include "framework/core/code_page_437.h"
#include "framework/menus/menu.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_line.h"

namespace {

// One row of the menu tree. Level 0: a bar entry (a submenu title when Command is 0, its items
// follow at level 1). Text "-" is a separator. LinuxText is given where the DOS and Linux
// builds differ from the Windows one.
struct TMenuRow {
    // Only 0 and 1 occur: a level 1 row belongs to the nearest level 0 row above it, so moving a
    // row can move it to another submenu.
    int Level;
    // Compared with the built item's Name including the "~" marks, so a moved hot letter fails the
    // test as well as a changed word.
    std::string_view Text;
    // Compared with the item's Param, the text that names the shortcut; the key that really
    // triggers the entry is the separate column Key, and the two are checked independently.
    std::string_view Hint;
    TKeyCode Key;
    // In a level 0 row, 0 also tells the test to expect a submenu. A separator carries 0 as well,
    // but there the value is not compared.
    TCommand Command;
    std::uint16_t HelpCtx;
    // Left out when the builds agree; Spelled takes an empty text as "same as Windows".
    std::string_view LinuxText = {};
};

// The order of the rows is part of the expectation, since the test walks the table and the built
// menu side by side. The static table is built on the first call, and callers share it by
// reference.
inline const std::vector<TMenuRow>& MenuRows() {
    static const std::vector<TMenuRow> rows = {
        {0, "|KE|", "", kbF1, cmAbout, hcMenu, "≡KE≡"_cp},
        {0, "~D~atei", "", kbNoKey, 0, hcMenu},
        {1, "Datei oe~f~fnen...", "F3", kbF3, cmOpenFile, 0, "Datei Ö~f~fnen..."_cp},
        {1, "~N~eue Datei erzeugen", "Neu!", kbNoKey, cmNewFile, 0},
        {1, "-", "", 0, 0, 0},
        {1, "Batch Da~t~ei laden...", "*.BAT", kbNoKey, cmOpenBatchFile, 0},
        {1, "C++ ~Q~uelldatei laden", "*.?PP", kbNoKey, cmOpenCppSource, 0},
        {1, "PSpice Circut laden", "*.CIR", kbNoKey, cmOpenCircuitFile, 0},
        {1, "-", "", 0, 0, 0},
        {1, "~S~peichern", "F2", kbF2, cmSave, 0},
        {1, "S~p~eichern unter...", "", kbNoKey, cmSaveAs, 0},
        {1, "-", "", 0, 0, 0},
        {1, "Anleitung zu KE ~l~esen", "", kbNoKey, cmReadManual, 0},
        {1, "~V~erzeichnis wechseln...", "", kbNoKey, cmChangeDirectory, 0},
        {1, "~D~OS-Shell", "", kbNoKey, cmShellEscape, 0},
        {1, "-", "", 0, 0, 0},
        {1, "~B~eenden", "Alt-X", kbAltX, cmQuit, hcQuitItem},
        {0, "ShortC~u~ts", "", kbNoKey, 0, hcMenu, "ShortC~u~t"},
        {1, "C:\\~A~UTOEXEC.BAT/AutoExec.NT", "Alt-A", AltLetter('A'), cmEditAutoexec, 0},
        {1, "C:\\~C~ONFIG.SYS/Config.NT", "Alt-C", AltLetter('C'), cmEditConfigSys, 0},
        {1, "S~Y~STEM.INI", "Alt-Y", AltLetter('Y'), cmEditSystemIni, 0},
        {1, "~W~IN.INI", "Alt-W", AltLetter('W'), cmEditWinIni, 0},
        {1, "~P~ROGMAN.INI", "Alt-P", AltLetter('P'), cmEditProgmanIni, 0},
        {1, "-", "", 0, 0, 0},
        {1, "C:\\NWCLIENT\\~N~ET.CFG", "Alt-N", AltLetter('N'), cmEditNetCfg, 0},
        {1, "C:\\NWCLIENT\\S~T~ARTNET.BAT", "Alt-T", AltLetter('T'), cmEditStartNet, 0},
        {1, "C:\\TRUMPET\\TRUMPWS~K~.INI", "Alt-K", AltLetter('K'), cmEditWinsockIni, 0},
        {1, "~O~PTION(S).INI", "Alt-O", AltLetter('O'), cmEditOptionsIni, 0},
        {1, "-", "", 0, 0, 0},
        {1, "F~I~LE_ID.DIZ", "Alt-I", AltLetter('I'), cmEditFileIdDiz, 0},
        {1, "LHA's \"Sign On\" Datei \"~!~\"", "Alt-L", AltLetter('L'), cmEditSignOnFile, 0},
        {0, "~E~ditor", "", kbNoKey, 0, hcMenu},
        {1, "Ue~b~erschreiben", "Ein/Aus", kbNoKey, cmInsMode, 0, "Ü~b~erschreiben"_cp},
        {1, "~A~utomatisch einruecken", "Ein/Aus", kbNoKey, cmIndentMode, 0,
         "~A~utomatisch einrücken"_cp},
        {1, "-", "", 0, 0, 0},
        {1, "Kopieren und ~L~oeschen", "Shift-Del", kbShiftDel, cmCut, 0,
         "Kopieren und ~L~öschen"_cp},
        {1, "In's Clipboard ~K~opieren", "Ctrl-Ins", kbCtrlIns, cmCopy, 0},
        {1, "Vom Clipboard ~E~infuegen", "Shift-Ins", kbShiftIns, cmPaste, 0,
         "Vom Clipboard ~E~infügen"_cp},
        {1, "~Z~eige Clipboard", "", kbNoKey, cmShowClipboard, 0},
        {1, "-", "", 0, 0, 0},
        {1, "Block ~L~oeschen", "Ctrl-Del", kbCtrlDel, cmClear, 0, "Block ~L~öschen"_cp},
        {1, "~R~ueckgaengig", "F9", kbF9, cmUndo, hcMenu, "~R~ückgängig"_cp},
        {0, "~S~uchen", "", kbNoKey, 0, hcMenu},
        {1, "~S~uchen...", "^Q^F >", kbNoKey, cmFind, 0},
        {1, "~E~rsetzen...", "^Q^A >", kbNoKey, cmReplace, 0},
        {1, "Suchen/Ersetzen ~w~iederholen", "^L >", kbNoKey, cmSearchAgain, 0},
        {0, "~F~enster", "", kbNoKey, 0, hcMenu},
        {1, "~G~roesse/Bewegen", "Ctrl-F5", kbCtrlF5, cmResize, 0, "~G~röße/Bewegen"_cp},
        {1, "~Z~oomen", "F5", kbF5, cmZoom, 0},
        {1, "~V~erteilen", "Shift-F4", kbShiftF4, cmTile, 0},
        {1, "~K~askadieren", "Shift-F5", kbShiftF5, cmCascade, 0},
        {1, "-", "", 0, 0, 0},
        {1, "~N~aechstes Fenster", "F6", kbF6, cmNext, 0, "~N~ächstes Fenster"_cp},
        {1, "~L~etztes Fenster", "Shift-F6", kbShiftF6, cmPrev, 0},
        {1, "~S~chliessen", "Alt-F3", kbAltF3, cmClose, 0, "~S~chließen"_cp},
        {1, "-", "", 0, 0, 0},
        {1, "~T~aschenrechner", "", kbNoKey, cmShowCalculator, 0},
        {1, "K~a~lender", "", kbNoKey, cmShowCalendar, 0},
        {1, "ASCII-Ta~b~elle", "", kbNoKey, cmShowAsciiTable, 0},
        {1, "-", "", 0, 0, 0},
        {1, "Video ~M~odus", "", kbNoKey, cmToggleVideoMode, 0},
        {1, "~F~reier Speicher fuer Datei", "", kbNoKey, cmShowFreeMemory, 0,
         "~F~reier Speicher für Datei"_cp},
        {0, "Undo", "F9", kbF9, cmUndo, hcMenu, "~R~ückgängig"_cp},
        {0, "~H~ilfe", "Alt-F1", kbAltF1, cmHelpFile, hcMenu},
    };
    return rows;
}

std::string_view Spelled(std::string_view windows, std::string_view dosLinux) {
    // Outside Windows "Datei oe~f~fnen..." is expected with its umlaut, while "~S~peichern" has no
    // second spelling and stays as it is.
    return IsWindows || dosLinux.empty() ? windows : dosLinux;
}

// The three status definitions, in the Windows or the DOS and Linux spelling.
std::vector<TStatusDef> BuildStatusDefs(bool linuxTexts) {
    // Unlike Spelled, this picks by the parameter and not by IsWindows, and it has no fallback for
    // an empty text: both spellings must be given.
    auto t = [&](std::string_view windows, std::string_view linux) {
        return ShortString(linuxTexts ? linux : windows);
    };
    // Definitions and items are compared by position, so their order counts. The item with the
    // empty text is a full entry that carries only a key and a command, and kbF10 appears twice in
    // the same definition on purpose of the table: both texts lead to cmMenu.
    return {
        {hcQuitItem,
         hcQuitItem,
         {{"~Beenden~ Sind Sie sich Sicher?", kbAltX, cmQuit}, {"~ESC~ Abbruch", kbEsc, cmCancel}}},
        {hcNoContext,
         hcNoContext,
         {{t("~KE~ #", "~KE~ │"_cp), kbF10, cmMenu},
          {"~F2~ Speichern", kbF2, cmSave},
          {t("~F3~ Oeffnen", "~F3~ Öffnen"_cp), kbF3, cmOpenFile},
          {t("~Alt-F3~ Schliessen", "~Alt-F3~ Schließen"_cp), kbAltF3, cmClose},
          {"~F5~ Zoom", kbF5, cmZoom},
          {t("~F6~ Naechstes", "~F6~ Nächstes"_cp), kbF6, cmNext},
          {t("~F10~ Menue", "~F10~ Menü"_cp), kbF10, cmMenu},
          {"", kbCtrlF5, cmResize}}},
        {1,
         65535,
         {{t("ZAKO-Edit - ~F1~ Info", "ZAKO-Edit │ ~F1~ Info"_cp), kbF1, cmAbout},
          {t("~ESC~ Zurueck", "~ESC~ Zurück"_cp), kbEsc, cmCancel},
          {"~Alt-X~ Verlassen", kbAltX, cmQuit},
          {"~Alt-F1~ Hilfe", kbAltF1, cmHelpFile}}},
    };
}

}  // namespace

// Walks the table once with two cursors, one along the bar and one inside the current submenu.
// Each row uses up exactly one built item, so a missing, additional or swapped entry shows up as a
// mismatch or a wrong count.
TEST(AppMenus, TheTreeHoldsEveryEntryAsTheBuildShowsIt) {
    std::unique_ptr<TMenuBar> bar = NewAppMenuBar(TRect(0, 0, 80, 25));
    // The builder gets the whole screen and must take only its top row; the last two numbers are
    // the corner just outside the rectangle.
    EXPECT_EQ(bar->GetBounds(), TRect(0, 0, 80, 1));
    const TMenu& root = *bar->Menu;
    // Index of the next bar entry; it only grows, and at the end it must equal the number of
    // entries in the bar.
    std::size_t entry = 0;
    // Index of the next item in the current submenu, set back to 0 at each bar entry.
    std::size_t item = 0;
    // The current submenu, owned by the bar, which lives until the end of the test. It is null
    // until the first bar entry has been read.
    const TMenu* box = nullptr;
    for (const TMenuRow& row : MenuRows()) {
        // Adds the row's text to each failure message, because the checks below are the same for
        // every row.
        SCOPED_TRACE(std::string(row.Text));
        const TMenuItem* built = nullptr;
        if (row.Level == 0) {
            // Reaching the next bar entry closes the submenu before it, and only now can surplus
            // items be noticed: after the 15 rows under "~D~atei", item is 15 and must equal the
            // submenu's size. The last submenu is covered because the table goes on with "Undo"
            // and "~H~ilfe"; a table ending in a submenu would need this check after the loop too.
            if (box != nullptr) {
                EXPECT_EQ(item, box->Items.size()) << "items of the entry before";
            }
            // ASSERT and not EXPECT, because the next line indexes with entry and must not run
            // when the bar is too short.
            ASSERT_LT(entry, root.Items.size());
            built = &root.Items[entry++];
            box = built->SubMenu.get();
            item = 0;
            EXPECT_EQ(built->IsSubMenu(), row.Command == 0);
        } else {
            // An item row needs an open submenu; stopping here keeps the lines below from
            // following a null pointer.
            ASSERT_NE(box, nullptr);
            ASSERT_LT(item, box->Items.size());
            built = &box->Items[item++];
        }
        if (row.Text == "-") {
            EXPECT_TRUE(built->IsSeparator());
            // For a separator the kind is all that counts, so its name, hint, key, command and
            // help context are not compared.
            continue;
        }
        EXPECT_EQ(built->Name.view(), Spelled(row.Text, row.LinuxText));
        // The DOS and Linux builds' "Hilfe" entry has the hint F9; the bar shows no hints.
        const std::string_view hint = !IsWindows && row.Command == cmHelpFile ? "F9" : row.Hint;
        // Submenu titles are left out: their hint column is not part of the expectation.
        if (row.Level == 1 || row.Command != 0) {
            EXPECT_EQ(built->Param.view(), hint);
        }
        EXPECT_EQ(built->KeyCode, row.Key);
        EXPECT_EQ(built->Command, row.Command);
        EXPECT_EQ(built->HelpCtx, row.HelpCtx);
    }
    // The loop notices only missing bar entries; this finds surplus ones. The table has eight
    // level 0 rows, so entry ends at 8.
    EXPECT_EQ(entry, root.Items.size());
}

TEST(AppMenus, StatusLineDefinitionsAsTheBuildShowsThem) {
    std::unique_ptr<TStatusLine> line = NewAppStatusLine(TRect(0, 0, 80, 25));
    // From the same full-screen rectangle the status line must take the bottom row, number 24 of
    // 25.
    EXPECT_EQ(line->GetBounds(), TRect(0, 24, 80, 25));
    // DOS shares the Linux spelling, so the choice is "not Windows" and not IsLinux.
    const std::vector<TStatusDef> expected = BuildStatusDefs(!IsWindows);
    // The sizes must agree before the loops index both lists with the same number; the same holds
    // for the items of each definition below.
    ASSERT_EQ(line->Defs().size(), expected.size());
    for (std::size_t d = 0; d < expected.size(); ++d) {
        const TStatusDef& got = line->Defs()[d];
        // Min and Max are the ends of the help context range; the index is printed because a
        // definition has no name to show.
        EXPECT_EQ(got.Min, expected[d].Min) << d;
        EXPECT_EQ(got.Max, expected[d].Max) << d;
        ASSERT_EQ(got.Items.size(), expected[d].Items.size()) << d;
        for (std::size_t i = 0; i < got.Items.size(); ++i) {
            // The text is compared with its "~" marks, and the message gives definition and item:
            // "1 7" is the item without text in the second definition.
            EXPECT_EQ(got.Items[i].Text, expected[d].Items[i].Text) << d << " " << i;
            EXPECT_EQ(got.Items[i].KeyCode, expected[d].Items[i].KeyCode) << d << " " << i;
            EXPECT_EQ(got.Items[i].Command, expected[d].Items[i].Command) << d << " " << i;
        }
    }
}
