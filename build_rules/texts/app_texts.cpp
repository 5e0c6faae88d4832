// The table of the editor's texts that differ between the builds.
#include "build_rules/texts/app_texts.h"

#include <iterator>

#include "build_rules/build.h"
#include "framework/core/code_page_437.h"

namespace texts {

namespace {

// One text in its Windows spelling and its DOS/Linux spelling.
std::string_view Pick(std::string_view windows, std::string_view dosLinux) {
    // DOS and Linux share the second spelling; a text that needs three versions goes through
    // PerBuild instead. The Windows spellings passed here are plain ASCII and need no _cp, while a
    // spelling with umlauts, ß, ≡ or │ must carry it to come out in code page 437.
    return IsWindows ? windows : dosLinux;
}

}  // namespace

std::string_view AboutItem() {
    // The ASCII bars take the place of ≡, which the Windows spelling avoids.
    return Pick("|KE|", "≡KE≡"_cp);
}
std::string_view OpenItem() {
    // The spellings differ in case as well, small "oe" against capital "Ö", so one cannot be made
    // from the other by replacing umlauts. The tildes enclose the same f in both.
    return Pick("Datei oe~f~fnen...", "Datei Ö~f~fnen..."_cp);
}
std::string_view ShortCutsMenu() {
    // The difference is the plural s and not an umlaut, so both stay plain literals.
    return Pick("ShortC~u~ts", "ShortC~u~t");
}
std::string_view OverwriteItem() {
    // The enclosed letter is b in both spellings. Keeping the mark off the umlaut lets the two
    // builds share one letter.
    return Pick("Ue~b~erschreiben", "Ü~b~erschreiben"_cp);
}
std::string_view AutoIndentItem() {
    return Pick("~A~utomatisch einruecken", "~A~utomatisch einrücken"_cp);
}
std::string_view CutItem() {
    // Only the umlaut differs; the tildes enclose L in both, as they do in ClearItem.
    return Pick("Kopieren und ~L~oeschen", "Kopieren und ~L~öschen"_cp);
}
std::string_view PasteItem() {
    return Pick("Vom Clipboard ~E~infuegen", "Vom Clipboard ~E~infügen"_cp);
}
std::string_view ClearItem() {
    return Pick("Block ~L~oeschen", "Block ~L~öschen"_cp);
}
std::string_view UndoItem() {
    return Pick("~R~ueckgaengig", "~R~ückgängig"_cp);
}
std::string_view ResizeItem() {
    // Two replacements meet here: ö becomes oe and ß becomes ss.
    return Pick("~G~roesse/Bewegen", "~G~röße/Bewegen"_cp);
}
std::string_view NextItem() {
    return Pick("~N~aechstes Fenster", "~N~ächstes Fenster"_cp);
}
std::string_view CloseItem() {
    return Pick("~S~chliessen", "~S~chließen"_cp);
}
std::string_view FreeMemoryItem() {
    return Pick("~F~reier Speicher fuer Datei", "~F~reier Speicher für Datei"_cp);
}
std::string_view UndoBarItem() {
    // Kept apart from UndoItem because the Windows word is a different one and has no letter
    // between tildes; the other spelling equals UndoItem's.
    return Pick("Undo", "~R~ückgängig"_cp);
}
std::string_view HelpBarHint() {
    // This names a key and not a spelling: Alt-F1 on Windows, F9 on DOS and Linux. It has to
    // change together with the key that the build answers to.
    return Pick("Alt-F1", "F9");
}

std::string_view StatusKe() {
    // "#" takes the place of the │ after the name.
    return Pick("~KE~ #", "~KE~ │"_cp);
}
std::string_view StatusOpen() {
    // In the status line the tildes enclose a whole key name, where a menu item has a single
    // letter between them.
    return Pick("~F3~ Oeffnen", "~F3~ Öffnen"_cp);
}
std::string_view StatusClose() {
    return Pick("~Alt-F3~ Schliessen", "~Alt-F3~ Schließen"_cp);
}
std::string_view StatusNext() {
    return Pick("~F6~ Naechstes", "~F6~ Nächstes"_cp);
}
std::string_view StatusMenu() {
    return Pick("~F10~ Menue", "~F10~ Menü"_cp);
}
std::string_view StatusInfo() {
    // "-" takes the place of │, so both spellings keep the same width.
    return Pick("ZAKO-Edit - ~F1~ Info", "ZAKO-Edit │ ~F1~ Info"_cp);
}
std::string_view StatusBack() {
    return Pick("~ESC~ Zurueck", "~ESC~ Zurück"_cp);
}

std::string_view OpenFileTitle() {
    // The same words as OpenItem, but a title carries no tildes and no dots.
    return Pick("Datei oeffnen", "Datei öffnen"_cp);
}
std::string_view FindCaseOption() {
    return Pick("~G~ross/Kleinschr. beachten", "~G~roß/Kleinschr. beachten"_cp);
}
std::string_view FindWordsOption() {
    return Pick("~N~ur ganze Woerter suchen", "~N~ur ganze Wörter suchen"_cp);
}
std::string_view ReplaceCaseOption() {
    // Worded apart from FindCaseOption, with a hyphen and the shortened "beach.", so the two
    // options cannot share one entry.
    return Pick("~G~ross-/Kleinschreibung beach.", "~G~roß-/Kleinschreibung beach."_cp);
}
std::string_view ReplaceWordsOption() {
    // W is enclosed here, while FindWordsOption encloses N.
    return Pick("Nur ganze ~W~oerter ersetzen", "Nur ganze ~W~örter ersetzen"_cp);
}

std::string_view OutOfMemory() {
    // Adjacent literals are joined before the suffix applies, so the one _cp at the end converts
    // both lines of the second spelling.
    return Pick(
        "Es ist nicht genuegend Arbeitsspeicher vorhanden, um diese Funktion durchfuehren zu "
        "koennen!",
        "Es ist nicht genügend Arbeitsspeicher vorhanden, um diese Funktion durchführen zu "
        "können!"_cp);
}
std::string_view NotEnoughMemory() {
    return Pick("Nicht genuegend Arbeitsspeicher vorhanden!",
                "Nicht genügend Arbeitsspeicher vorhanden!"_cp);
}
std::string_view BadLineNumber() {
    // The placeholder is %s although it stands for a number, so the number has to be handed over
    // as text.
    return Pick("Ungueltige Zeilennummer: %s", "Ungültige Zeilennummer: %s"_cp);
}
std::string_view SaveModified() {
    return Pick("%s wurde veraendert. Speichern?", "%s wurde verändert. Speichern?"_cp);
}
std::string_view NoCodePageChar() {
    return Pick(
        "Das Zeichen %s fehlt in Codepage 437 und wird nicht "
        "eingefuegt.",
        "Das Zeichen %s fehlt in Codepage 437 und wird nicht "
        "eingefügt."_cp);
}
std::string_view DeletedOnSave() {
    // Asks whether to create the file again; DeletedKept reports the same finding without a
    // question.
    return Pick("%s wurde ausserhalb von KE geloescht. Neu anlegen?",
                "%s wurde außerhalb von KE gelöscht. Neu anlegen?"_cp);
}
std::string_view UncheckedOnSave() {
    return Pick("%s kann nicht geprueft werden. Trotzdem speichern?",
                "%s kann nicht geprüft werden. Trotzdem speichern?"_cp);
}
std::string_view ChangedOnSave() {
    // Asks about overwriting. ChangedReload starts with the same sentence but asks about loading,
    // so a yes means the opposite there: the file's content wins and not the window's.
    return Pick("%s wurde ausserhalb von KE geaendert. Ueberschreiben?",
                "%s wurde außerhalb von KE geändert. Überschreiben?"_cp);
}
std::string_view ChangedReload() {
    return Pick("%s wurde ausserhalb von KE geaendert. Neu laden?",
                "%s wurde außerhalb von KE geändert. Neu laden?"_cp);
}
std::string_view WriteDamaged() {
    // Both spellings name the damaged file first and the file with the old content second. The
    // placeholders look alike, so their order alone tells them apart.
    return Pick(
        "Fehler beim Schreiben von %s. Die Datei ist beschaedigt; der alte Inhalt steht in %s.",
        "Fehler beim Schreiben von %s. Die Datei ist beschädigt; der alte Inhalt steht in %s."_cp);
}
std::string_view ReplaceExisting() {
    return Pick("%s ist bereits vorhanden. Ueberschreiben?",
                "%s ist bereits vorhanden. Überschreiben?"_cp);
}
std::string_view RescueFound() {
    // The \r characters set the rescue's name apart from the sentences around it. The question
    // offers three answers, load the rescue, keep the file or discard the rescue, and the dialog
    // that shows it has to offer the same three.
    return Pick(
        "Zu %s gibt es eine gerettete Fassung, die neuer ist als die Datei:\r%s\r\r"
        "Laden Sie die gerettete Fassung, behalten Sie die Datei, oder verwerfen "
        "(loeschen) Sie die gerettete Fassung?",
        "Zu %s gibt es eine gerettete Fassung, die neuer ist als die Datei:\r%s\r\r"
        "Laden Sie die gerettete Fassung, behalten Sie die Datei, oder verwerfen "
        "(löschen) Sie die gerettete Fassung?"_cp);
}
std::string_view RescueNotDeleted() {
    return Pick("Die gerettete Fassung %s konnte nicht geloescht werden.",
                "Die gerettete Fassung %s konnte nicht gelöscht werden."_cp);
}
std::string_view UntitledRescuesFound() {
    return Pick("Gerettete Texte ohne Titel liegen bereit (mit F3 zu oeffnen):",
                "Gerettete Texte ohne Titel liegen bereit (mit F3 zu öffnen):"_cp);
}
std::string_view UntitledFilePrefix() {
    // PerBuild takes Linux, Windows and DOS in this order. "UNBEN" has five letters, which leaves
    // three of the eight places of a DOS base for the number, up to UNBEN999. The explicit type
    // makes string_views of the three literals.
    return PerBuild<std::string_view>("KE-unbenannt-", "KE-unbenannt-", "UNBEN");
}
std::string_view DeletedKept() {
    return Pick("%s wurde ausserhalb von KE geloescht. Der Text bleibt im Fenster.",
                "%s wurde außerhalb von KE gelöscht. Der Text bleibt im Fenster."_cp);
}
std::string_view ChangedKept() {
    return Pick("%s wurde ausserhalb von KE geaendert. Ihre Aenderungen bleiben im Fenster.",
                "%s wurde außerhalb von KE geändert. Ihre Änderungen bleiben im Fenster."_cp);
}
std::string_view ClipboardTooLarge() {
    return Pick("Block zu gross fuer das Terminal: Er steht nur im Clipboard von KE.",
                "Block zu groß für das Terminal: Er steht nur im Clipboard von KE."_cp);
}
std::string_view ClipboardUnreachable() {
    // The Windows spelling names the Windows clipboard, the other speaks of a clipboard in
    // general. Neither has an umlaut, so _cp is not needed.
    return Pick(
        "Zwischenablage von Windows nicht erreichbar: Der Block steht nur im Clipboard von KE.",
        "Zwischenablage nicht erreichbar: Der Block steht nur im Clipboard von KE.");
}

std::string_view ShellPrompt() {
    // The Windows text in the middle is wrapped in a string_view because it has no _cp, so that
    // the three arguments agree in type.
    return PerBuild("Geben Sie EXIT ein, um zu ZAKO-Edit zurückzukehren . . ."_cp,
                    std::string_view("Geben Sie EXIT ein, um zu ZAKO-Edit zurueck zukehren . . ."),
                    "Geben Sie EXIT ein, um zu ZAKO-Edit zurückzukehren . . ."_cp);
}

std::string_view PatternError() {
    // A hex escape takes in all hex digits that follow it. Here % ends \x03; a digit or a letter
    // from a to f directly behind it would become part of the character.
    return "Fehler im Muster an Stelle %s:\r\x03%s.";
}
std::string_view ReplacementError() {
    return "Fehler im Ersatztext an Stelle %s:\r\x03%s.";
}
std::string_view PatternProblem(int problem) {
    struct TSpellings {
        std::string_view Windows;
        std::string_view DosLinux;
    };
    // The problem number is the index, so an entry put in the middle shifts the meaning of those
    // after it. Both spellings stand in each row, even where they are equal.
    static constexpr TSpellings Problems[] = {
        {"Zu ( fehlt die )", "Zu ( fehlt die )"},
        {"Zu ) fehlt die (", "Zu ) fehlt die ("},
        {"Zu [ fehlt die ]", "Zu [ fehlt die ]"},
        {"Vor * + ? { steht nichts, was sich wiederholen liesse",
         "Vor * + ? { steht nichts, was sich wiederholen ließe"_cp},
        {"Die Wiederholung {n,m} ist fehlerhaft (hoechstens 1000)",
         "Die Wiederholung {n,m} ist fehlerhaft (höchstens 1000)"_cp},
        {"Der Bereich steht verkehrt herum (z-a)", "Der Bereich steht verkehrt herum (z-a)"},
        {"Das Zeichen nach \\ hat keine Bedeutung", "Das Zeichen nach \\ hat keine Bedeutung"},
        {"Diese Zeichenklasse [:...:] gibt es nicht", "Diese Zeichenklasse [:...:] gibt es nicht"},
        {"Das Muster ist zu gross oder zu tief geschachtelt",
         "Das Muster ist zu groß oder zu tief geschachtelt"_cp},
        {"Eine solche Gruppe hat das Muster nicht", "Eine solche Gruppe hat das Muster nicht"},
    };
    // Ten entries allow 0 to 9; -1 or 10 gives an empty text instead of a read outside the table.
    // A new problem number without a row here therefore shows no reason.
    if (problem < 0 || problem >= static_cast<int>(std::size(Problems)))
        return "";
    const TSpellings& text = Problems[problem];
    return Pick(text.Windows, text.DosLinux);
}

}  // namespace texts
