// The texts of the main program that differ between the builds. The Windows build spells the
// umlauts out and uses "|KE|", "#" and "-"; the DOS and Linux builds write code page 437
// umlauts, ≡ and │. Texts that are the same everywhere stand where they are used.
#pragma once

#include <string_view>

#include "build_rules/build.h"
#include "framework/core/code_page_437.h"

namespace texts {

// One text in its Windows spelling and its DOS/Linux spelling.
inline std::string_view Pick(std::string_view windows, std::string_view dosLinux) {
    return IsWindows ? windows : dosLinux;
}

// Menu bar
inline const std::string_view AboutItem = Pick("|KE|", "≡KE≡"_cp);
inline const std::string_view OpenItem = Pick("Datei oe~f~fnen...", "Datei Ö~f~fnen..."_cp);
inline const std::string_view ShortCutsMenu = Pick("ShortC~u~ts", "ShortC~u~t");
inline const std::string_view OverwriteItem = Pick("Ue~b~erschreiben", "Ü~b~erschreiben"_cp);
inline const std::string_view AutoIndentItem =
    Pick("~A~utomatisch einruecken", "~A~utomatisch einrücken"_cp);
inline const std::string_view CutItem =
    Pick("Kopieren und ~L~oeschen", "Kopieren und ~L~öschen"_cp);
inline const std::string_view PasteItem =
    Pick("Vom Clipboard ~E~infuegen", "Vom Clipboard ~E~infügen"_cp);
inline const std::string_view ClearItem = Pick("Block ~L~oeschen", "Block ~L~öschen"_cp);
inline const std::string_view UndoItem = Pick("~R~ueckgaengig", "~R~ückgängig"_cp);
inline const std::string_view ResizeItem = Pick("~G~roesse/Bewegen", "~G~röße/Bewegen"_cp);
inline const std::string_view NextItem = Pick("~N~aechstes Fenster", "~N~ächstes Fenster"_cp);
inline const std::string_view CloseItem = Pick("~S~chliessen", "~S~chließen"_cp);
inline const std::string_view FreeMemoryItem =
    Pick("~F~reier Speicher fuer Datei", "~F~reier Speicher für Datei"_cp);
inline const std::string_view UndoBarItem = Pick("Undo", "~R~ückgängig"_cp);
inline const std::string_view HelpBarHint = Pick("Alt-F1", "F9");

// Status line
inline const std::string_view StatusKe = Pick("~KE~ #", "~KE~ │"_cp);
inline const std::string_view StatusOpen = Pick("~F3~ Oeffnen", "~F3~ Öffnen"_cp);
inline const std::string_view StatusClose = Pick("~Alt-F3~ Schliessen", "~Alt-F3~ Schließen"_cp);
inline const std::string_view StatusNext = Pick("~F6~ Naechstes", "~F6~ Nächstes"_cp);
inline const std::string_view StatusMenu = Pick("~F10~ Menue", "~F10~ Menü"_cp);
inline const std::string_view StatusInfo =
    Pick("ZAKO-Edit - ~F1~ Info", "ZAKO-Edit │ ~F1~ Info"_cp);
inline const std::string_view StatusBack = Pick("~ESC~ Zurueck", "~ESC~ Zurück"_cp);

// Messages
inline const std::string_view OutOfMemory = Pick(
    "Es ist nicht genuegend Arbeitsspeicher vorhanden, um diese Funktion durchfuehren zu "
    "koennen!",
    "Es ist nicht genügend Arbeitsspeicher vorhanden, um diese Funktion durchführen zu "
    "können!"_cp);
inline const std::string_view ClipboardTooLarge =
    Pick("Block zu gross fuer das Terminal: er steht nur im Clipboard von KE.",
         "Block zu groß für das Terminal: er steht nur im Clipboard von KE."_cp);
inline const std::string_view ClipboardUnreachable =
    Pick("Zwischenablage von Windows nicht erreichbar: der Block steht nur im Clipboard von KE.",
         "Zwischenablage nicht erreichbar: der Block steht nur im Clipboard von KE.");

}  // namespace texts
