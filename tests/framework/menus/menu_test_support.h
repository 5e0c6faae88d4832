// Test support for the menus: a root group that plays a script of events the way the program's
// loop hands them out (a put-back event first, key and mouse-down events offered to the status
// line first, "idle" moments that update the status line and run a check), and the editor's
// whole menu tree and status definitions as tables, built with the menu builders.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/code_page_437.h"
#include "framework/core/group.h"
#include "framework/core/palettes.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/menu_box.h"
#include "framework/menus/status_line.h"

namespace menutest {

// The editor's own commands and help contexts, as its menus bind them.
inline constexpr TCommand cmOpenFile = 100, cmNewFile = 101, cmChangeDirectory = 102,
                          cmShellEscape = 103, cmShowCalculator = 104, cmShowClipboard = 105,
                          cmAbout = 106, cmToggleVideoMode = 107, cmEditAutoexec = 2110,
                          cmEditConfigSys = 2111, cmEditWinIni = 2112, cmEditSystemIni = 2113,
                          cmShowFreeMemory = 2114, cmHelpFile = 2115, cmShowCalendar = 2116,
                          cmShowAsciiTable = 2117, cmOpenBatchFile = 2118, cmReadManual = 2119,
                          cmEditSignOnFile = 2120, cmOpenCppSource = 2121, cmOpenCircuitFile = 2122,
                          cmEditNetCfg = 2124, cmEditStartNet = 2125, cmEditFileIdDiz = 2126,
                          cmEditProgmanIni = 2127, cmEditWinsockIni = 2128, cmEditOptionsIni = 2129;
inline constexpr std::uint16_t hcQuitItem = 2001, hcMenu = 2002;

// One row of the menu tree. Level 0: a bar entry (a submenu title when Command is 0, its items
// follow at level 1). Text "-" is a separator. LinuxText is given where that build differs.
struct TMenuRow {
    int Level;
    std::string_view Text;
    std::string_view Hint;
    TKeyCode Key;
    TCommand Command;
    std::uint16_t HelpCtx;
    std::string_view LinuxText = {};
};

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

// The tree of the rows, built with the item constructors and NewLine.
inline std::unique_ptr<TMenu> BuildMenuTree(bool linuxTexts) {
    auto text = [&](const TMenuRow& row) {
        return linuxTexts && !row.LinuxText.empty() ? row.LinuxText : row.Text;
    };
    auto bar = std::make_unique<TMenu>();
    TMenu* box = nullptr;
    for (const TMenuRow& row : MenuRows()) {
        if (row.Level == 0 && row.Command == 0) {
            bar->Items.push_back(TSubMenu(text(row), kbNoKey, row.HelpCtx, NewMenu()));
            box = bar->Items.back().SubMenu.get();
        } else if (row.Level == 0) {
            // The Linux build's "Hilfe" entry has the hint F9; the bar shows no hints anyway.
            std::string_view hint = linuxTexts && row.Command == cmHelpFile ? "F9" : row.Hint;
            bar->Items.emplace_back(text(row), row.Command, row.Key, row.HelpCtx, hint);
            box = nullptr;
        } else if (row.Text == "-") {
            box->Items.push_back(NewLine());
        } else {
            box->Items.emplace_back(text(row), row.Command, row.Key, row.HelpCtx, row.Hint);
        }
    }
    return bar;
}

// The three status definitions, in the Windows or the Linux spelling.
inline std::vector<TStatusDef> BuildStatusDefs(bool linuxTexts) {
    auto t = [&](std::string_view windows, std::string_view linux) {
        return ShortString(linuxTexts ? linux : windows);
    };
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

// A selectable view standing for the desktop: its help context is the program's when no menu
// is open.
class TFocusProbe : public TView {
  public:
    explicit TFocusProbe(const TRect& r) : TView(r) { Options |= ofSelectable; }
};

// The root: events come from Script; a step with a check is an idle moment (the status line
// follows the help context, the command set change is broadcast) followed by the check.
class TScriptedRoot : public TGroup {
  public:
    explicit TScriptedRoot(int width = 80, int height = 25) : TGroup(TRect(0, 0, width, height)) {
        State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
        Options = 0;
        Focus = Insert(std::make_unique<TFocusProbe>(TRect(0, 1, width, height - 1)));
    }

    // The editor's menu bar and status line (either may be left out).
    void AddMenuBar(bool linuxTexts = false) {
        Bar = Insert(std::make_unique<TMenuBar>(TRect(0, 0, Size.X, 1), BuildMenuTree(linuxTexts)));
    }
    void AddStatusLine(bool linuxTexts = false) {
        Status = Insert(std::make_unique<TStatusLine>(TRect(0, Size.Y - 1, Size.X, Size.Y),
                                                      BuildStatusDefs(linuxTexts)));
    }

    TPalette GetPalette() const override { return cpAppColor; }

    void Push(const TEvent& e) { Script.push_back({e, nullptr}); }
    void Keys(std::initializer_list<TKeyCode> keys) {
        for (TKeyCode k : keys)
            Push(TEvent::Key(k));
    }
    void Mouse(std::uint16_t what, TPoint where, std::uint8_t buttons = mbLeftButton) {
        Push(TEvent::MouseAt(what, where, buttons));
    }
    void Click(TPoint where) {
        Mouse(evMouseDown, where);
        Mouse(evMouseUp, where, 0);
    }
    void Check(std::function<void()> check) { Script.push_back({TEvent(), std::move(check)}); }

    // Plays the script to its end; commands that no view takes are recorded in Fired.
    void Run() {
        while (!Script.empty() || Pending.What != evNothing) {
            TEvent e;
            GetEvent(e);
            if (e.What != evNothing)
                HandleEvent(e);
        }
    }

    void GetEvent(TEvent& e) override {
        if (Pending.What != evNothing) {
            e = Pending;
            Pending = TEvent();
        } else if (!Script.empty()) {
            TStep step = std::move(Script.front());
            Script.pop_front();
            e = step.Event;
            if (step.CheckStep) {
                Idle();
                step.CheckStep();
            }
        } else {
            // A modal loop still waits: the test forgot to close a menu.
            throw std::runtime_error("the script ran dry inside a modal loop");
        }
        if (Status != nullptr &&
            (e.What == evKeyDown || (e.What == evMouseDown && FirstThat([&](TView* v) {
                                                                  return v->ContainsMouse(e);
                                                              }) == Status))) {
            Status->HandleEvent(e);
        }
    }
    void PutEvent(TEvent& e) override { Pending = e; }
    void HandleEvent(TEvent& e) override {
        TGroup::HandleEvent(e);
        if (e.What == evCommand) {
            Fired.push_back(e.Message.Command);
            ClearEvent(e);
        }
    }
    void Idle() {
        if (Status != nullptr)
            Status->Update();
        if (CommandSetChanged) {
            CommandSetChanged = false;
            TEvent e = TEvent::Broadcast(cmCommandSetChanged);
            TGroup::HandleEvent(e);
        }
    }

    TScreenBuffer Paint() {
        TScreenBuffer screen(Size.X, Size.Y);
        PaintViewTree(*this, screen);
        return screen;
    }
    // The open menu box (front view), or nullptr.
    TMenuView* OpenBox() const {
        return Subviews().empty() ? nullptr : dynamic_cast<TMenuBox*>(Subviews().back());
    }
    // Index of the status definition in force (0-based), -1 for none.
    int StatusDefIndex() const {
        const TStatusDef* def = Status->CurrentDef();
        return def == nullptr ? -1 : static_cast<int>(def - Status->Defs().data());
    }

    TMenuBar* Bar = nullptr;
    TStatusLine* Status = nullptr;
    TFocusProbe* Focus = nullptr;
    TEvent Pending;
    std::vector<TCommand> Fired;

  private:
    struct TStep {
        TEvent Event;
        std::function<void()> CheckStep;
    };
    std::deque<TStep> Script;
};

// Every command enabled again after a test that disabled some.
class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override { TView::SetCommands(TCommandSet::All()); }
    void TearDown() override {
        TView::SetCommands(TCommandSet::All());
        TView::CommandSetChanged = false;
    }
};

// Row y of a screen from column x, w cells, as UTF-8 for readable comparisons.
inline std::string Cells(const TScreenBuffer& s, int x, int y, int w) {
    return cp437::ToUtf8(
        s.RowText(y).substr(static_cast<std::size_t>(x), static_cast<std::size_t>(w)), false);
}

}  // namespace menutest
