// The menu tree and the three status line definitions, written as tables.
#include "app/app_menus.h"

#include "app/app_commands.h"
#include "build_rules/texts/app_texts.h"
#include "framework/menus/menu.h"

namespace {

// Builds the menu bar and the status line from nested tables and hands each to its caller as an
// owned object. Item makes an entry that sends a command and Sub wraps a list of entries in a
// submenu, so the tree grows from the innermost entries outwards. No action runs here: an entry
// holds just a command number, which the framework or TEditorApp's dispatch answers later. Several
// keys stand in both tables, such as F2 for cmSave, and have to be changed in both.
TMenuItem Item(std::string_view name, std::string_view hint, TKeyCode key, TCommand command,
               std::uint16_t helpCtx = hcNoContext) {
    // The hint is just text shown with the name, while key is what the entry binds: "^Q^F >" goes
    // with kbNoKey, so the menu binds nothing for it. Change hint and key together. The
    // constructor takes command before key, the reverse of Item's order.
    return TMenuItem(name, command, key, helpCtx, hint);
}

// The entries come as forwarding references but are moved from in any case, so pass temporaries as
// the table below does; a named entry would be left moved-from.
template <typename... Items>
TMenuItem Sub(std::string_view name, Items&&... items) {
    return TSubMenu(name, kbNoKey, hcMenu, NewMenu(std::move(items)...));
}

}  // namespace

std::unique_ptr<TMenuBar> NewAppMenuBar(TRect bounds) {
    // bounds is a copy, cut here to its top row: with A.Y 0 and B.Y 25, B.Y becomes 1, as B lies
    // just past the last row.
    bounds.B.Y = bounds.A.Y + 1;
    // Top-level entries made with Item, such as Hilfe, send their command directly instead of
    // opening a list.
    auto menu = NewMenu(
        Item(texts::AboutItem(), "", kbF1, cmAbout, hcMenu),
        Sub("~D~atei", Item(texts::OpenItem(), "F3", kbF3, cmOpenFile),
            Item("~N~eue Datei erzeugen", "Neu!", kbNoKey, cmNewFile), NewLine(),
            Item("Batch Da~t~ei laden...", "*.BAT", kbNoKey, cmOpenBatchFile),
            Item("C++ ~Q~uelldatei laden", "*.?PP", kbNoKey, cmOpenCppSource),
            Item("PSpice Circut laden", "*.CIR", kbNoKey, cmOpenCircuitFile), NewLine(),
            Item("~S~peichern", "F2", kbF2, cmSave),
            Item("S~p~eichern unter...", "", kbNoKey, cmSaveAs), NewLine(),
            Item("Anleitung zu KE ~l~esen", "", kbNoKey, cmReadManual),
            Item("~V~erzeichnis wechseln...", "", kbNoKey, cmChangeDirectory),
            Item("~D~OS-Shell", "", kbNoKey, cmShellEscape), NewLine(),
            Item("~B~eenden", "Alt-X", kbAltX, cmQuit, hcQuitItem)),
        Sub(texts::ShortCutsMenu(),
            Item("C:\\~A~UTOEXEC.BAT/AutoExec.NT", "Alt-A", AltLetter('A'), cmEditAutoexec),
            Item("C:\\~C~ONFIG.SYS/Config.NT", "Alt-C", AltLetter('C'), cmEditConfigSys),
            Item("S~Y~STEM.INI", "Alt-Y", AltLetter('Y'), cmEditSystemIni),
            Item("~W~IN.INI", "Alt-W", AltLetter('W'), cmEditWinIni),
            Item("~P~ROGMAN.INI", "Alt-P", AltLetter('P'), cmEditProgmanIni), NewLine(),
            Item("C:\\NWCLIENT\\~N~ET.CFG", "Alt-N", AltLetter('N'), cmEditNetCfg),
            Item("C:\\NWCLIENT\\S~T~ARTNET.BAT", "Alt-T", AltLetter('T'), cmEditStartNet),
            Item("C:\\TRUMPET\\TRUMPWS~K~.INI", "Alt-K", AltLetter('K'), cmEditWinsockIni),
            Item("~O~PTION(S).INI", "Alt-O", AltLetter('O'), cmEditOptionsIni), NewLine(),
            Item("F~I~LE_ID.DIZ", "Alt-I", AltLetter('I'), cmEditFileIdDiz),
            Item("LHA's \"Sign On\" Datei \"~!~\"", "Alt-L", AltLetter('L'), cmEditSignOnFile)),
        Sub("~E~ditor", Item(texts::OverwriteItem(), "Ein/Aus", kbNoKey, cmInsMode),
            Item(texts::AutoIndentItem(), "Ein/Aus", kbNoKey, cmIndentMode), NewLine(),
            Item(texts::CutItem(), "Shift-Del", kbShiftDel, cmCut),
            Item("In's Clipboard ~K~opieren", "Ctrl-Ins", kbCtrlIns, cmCopy),
            Item(texts::PasteItem(), "Shift-Ins", kbShiftIns, cmPaste),
            Item("~Z~eige Clipboard", "", kbNoKey, cmShowClipboard), NewLine(),
            Item(texts::ClearItem(), "Ctrl-Del", kbCtrlDel, cmClear),
            Item(texts::UndoItem(), "F9", kbF9, cmUndo, hcMenu)),
        Sub("~S~uchen", Item("~S~uchen...", "^Q^F >", kbNoKey, cmFind),
            Item("~E~rsetzen...", "^Q^A >", kbNoKey, cmReplace),
            Item("Suchen/Ersetzen ~w~iederholen", "^L >", kbNoKey, cmSearchAgain)),
        Sub("~F~enster", Item(texts::ResizeItem(), "Ctrl-F5", kbCtrlF5, cmResize),
            Item("~Z~oomen", "F5", kbF5, cmZoom),
            Item("~V~erteilen", "Shift-F4", kbShiftF4, cmTile),
            Item("~K~askadieren", "Shift-F5", kbShiftF5, cmCascade), NewLine(),
            Item(texts::NextItem(), "F6", kbF6, cmNext),
            Item("~L~etztes Fenster", "Shift-F6", kbShiftF6, cmPrev),
            Item(texts::CloseItem(), "Alt-F3", kbAltF3, cmClose), NewLine(),
            Item("~T~aschenrechner", "", kbNoKey, cmShowCalculator),
            Item("K~a~lender", "", kbNoKey, cmShowCalendar),
            Item("ASCII-Ta~b~elle", "", kbNoKey, cmShowAsciiTable), NewLine(),
            Item("Video ~M~odus", "", kbNoKey, cmToggleVideoMode),
            Item(texts::FreeMemoryItem(), "", kbNoKey, cmShowFreeMemory)),
        Item(texts::UndoBarItem(), "F9", kbF9, cmUndo, hcMenu),
        Item("~H~ilfe", texts::HelpBarHint(), kbAltF1, cmHelpFile, hcMenu));
    return std::make_unique<TMenuBar>(bounds, std::move(menu));
}

std::unique_ptr<TStatusLine> NewAppStatusLine(TRect bounds) {
    // Keeps the bottom row: with B.Y 25, A.Y becomes 24.
    bounds.A.Y = bounds.B.Y - 1;
    // Each definition starts with the lowest and highest help context it serves. The order matters
    // where ranges overlap: hcQuitItem (2001) also lies within 1 to 65535, so its question about
    // quitting has to stand before that general definition. The entry with empty text has nothing
    // to show and is there for its key, Ctrl-F5.
    std::vector<TStatusDef> defs = {
        {hcQuitItem,
         hcQuitItem,
         {{"~Beenden~ Sind Sie sich Sicher?", kbAltX, cmQuit}, {"~ESC~ Abbruch", kbEsc, cmCancel}}},
        {hcNoContext,
         hcNoContext,
         {{texts::StatusKe(), kbF10, cmMenu},
          {"~F2~ Speichern", kbF2, cmSave},
          {texts::StatusOpen(), kbF3, cmOpenFile},
          {texts::StatusClose(), kbAltF3, cmClose},
          {"~F5~ Zoom", kbF5, cmZoom},
          {texts::StatusNext(), kbF6, cmNext},
          {texts::StatusMenu(), kbF10, cmMenu},
          {"", kbCtrlF5, cmResize}}},
        {1,
         65535,
         {{texts::StatusInfo(), kbF1, cmAbout},
          {texts::StatusBack(), kbEsc, cmCancel},
          {"~Alt-X~ Verlassen", kbAltX, cmQuit},
          {"~Alt-F1~ Hilfe", kbAltF1, cmHelpFile}}},
    };
    return std::make_unique<TStatusLine>(bounds, std::move(defs));
}
