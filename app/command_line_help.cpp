// The texts of ke --help and ke --version. A new option, argument form or key the newcomer
// should know is one more row in the tables below.
#include "app/command_line_help.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "app/source_revision.h"
#include "build_rules/build.h"
#include "build_rules/texts/command_line_texts.h"
#include "build_rules/texts/console_texts.h"
#include "framework/core/code_page_437.h"
#include "framework/host/host.h"

namespace {

// Builds the texts for --help and --version in code page 437 and prints the one asked for.
// UsageText walks Sections, whose spans point into the row tables, and sets each row in two
// columns; VersionText joins the revision and build details. AnswerInformationRequest picks one by
// the argument, converts it for standard output and writes it. The rows hold views only, so their
// texts must live as long as the tables.
struct THelpRow {
    std::string_view Term;
    std::string_view Meaning;  // a row with an empty Term continues the one before
};

struct THelpSection {
    std::string_view Title;
    std::span<const THelpRow> Rows;
};

constexpr THelpRow FileRows[] = {
    {"DATEI", "öffnet die Datei; fehlt sie, wird sie leer angelegt"_cp},
    {"*.txt", "Muster mit * und ?, auch in Anführungszeichen"_cp},
    {"+N", "setzt den Cursor der folgenden Datei in Zeile N; hinter"_cp},
    {"", "dem Ende und bei + allein in die letzte, bei +0 in die erste"_cp},
    {"./+5", "öffnet eine Datei, deren Name mit + beginnt"_cp},
};

constexpr THelpRow OptionRows[] = {
    {"-25", "Bildschirm mit 25 Zeilen"_cp},
    {"-43, -50", "Bildschirm mit kleiner Schrift (43 oder 50 Zeilen)"_cp},
    {"-28", "DOS: 28 Zeilen (VGA); sonst wechselt KE den Modus nicht"_cp},
    {"-MONO", "schwarzweiße Darstellung"_cp},
    {"-HERC", "Monochrom-Darstellung (Hercules)"_cp},
    {"-VMode=N", "Bildschirmmodus N"_cp},
    {"-SYNTAX-", "alle Texte ohne Syntaxfarben"_cp},
    {"-NAME-, -NAME+", "schaltet die Option NAME aus oder ausdrücklich ein"_cp},
    {"--help", "zeigt diese Hilfe"_cp},
    {"--version", "zeigt Version, Revision und Build"_cp},
};

// The KE row must stay first: on DOS EnvironmentRowCount is 1, which cuts KE_CLIPBOARD together
// with its continuation row.
const THelpRow EnvironmentRows[] = {
    {"KE", "Optionen vor denen der Kommandozeile, etwa KE=-MONO"_cp},
    {"KE_CLIPBOARD", "aus: Kopiertes bleibt im Clipboard von KE und geht"_cp},
    {"", ClipboardHelpEnd()},
};
// DOS has no clipboard of the system to hand copies to.
const std::size_t EnvironmentRowCount = IsDos ? 1 : std::size(EnvironmentRows);

constexpr THelpRow FirstKeyRows[] = {
    {"F10", "Menü"_cp},
    {"F2", "Datei speichern"_cp},
    {"F3", "Datei öffnen"_cp},
    {"Alt-X", "KE beenden"_cp},
    {"Alt-F1", "Hilfe zu den Tasten"_cp},
    {"F9, Shift-F9", "Rückgängig, Wiederherstellen"_cp},
    {"Alt-G", "gehe zu Zeile"_cp},
    {"F7", "Muster (regulärer Ausdruck) suchen und ersetzen"_cp},
    {"F8", "Syntaxfarben des Fensters aus und wieder ein"_cp},
    {"Alt-V", "Wort vor dem Cursor ergänzen (nochmals: nächster Vorschlag)"_cp},
    {"Alt-B", "zur passenden Klammer springen"_cp},
    {"Alt-Z", "Zeilennummern des Fensters ein und aus"_cp},
    {"Shift-F8", "lange Zeilen des Fensters umbrechen ein und aus"_cp},
    // Texts in other encodings than code page 437 are Linux's only.
    {"Ctrl-F2", "Kodierung des Textes: umdeuten oder umwandeln"_cp},
};
// Drops the last row outside Linux, 13 of 14 remaining, so Ctrl-F2 must stay at the end of the
// table; a new key goes above it.
const std::size_t FirstKeyRowCount =
    IsLinux ? std::size(FirstKeyRows) : std::size(FirstKeyRows) - 1;

// Stands below the tables and both counts because the spans are built from them, and
// initialization within a file follows the order of definition. The order here is the printed
// order.
const THelpSection Sections[] = {
    {"Dateien:"_cp, FileRows},
    {OptionsHeading(), OptionRows},
    {"Umgebung:"_cp, std::span(EnvironmentRows).first(EnvironmentRowCount)},
    {"Erste Tasten:"_cp, std::span(FirstKeyRows).first(FirstKeyRowCount)},
};

// Wide enough for the longest term, "-NAME-, -NAME+" with 14 characters, and a gap.
constexpr std::size_t TermWidth = 16;

}  // namespace

std::string UsageText() {
    std::string text = "Aufruf: ke [Optionen] [+N] [DATEI ...]\n";
    for (const THelpSection& section : Sections) {
        text += "\n";
        text += section.Title;
        text += "\n";
        for (const THelpRow& row : section.Rows) {
            std::string term = "  " + std::string(row.Term);
            // Pads to 18 columns, indent included: "  +N" grows from 4 to 18. A term of 17
            // characters would make 19 and get one space, pushing its meaning right instead of
            // being cut. An empty term becomes 18 blanks, which aligns a continuation row.
            term.resize(std::max(term.size() + 1, TermWidth + 2), ' ');
            text += term;
            text += row.Meaning;
            text += "\n";
        }
    }
    return text;
}

std::string VersionText() {
    std::string text = "KE: ZAKO's SAA-Editor (ZAKO-Edit/32), ";
    text += VersionLine();
    text += "\nRevision: ";
    text += SourceRevision;
    text += "\nBuild: ";
    text += BuildName();
    text += ", ";
    text += BuildType;
    text += ", ";
    text += BuildCompiler;
    text += "\n";
    // Like the usage, this must end with a line end, because AnswerInformationRequest removes the
    // last character unconditionally.
    return text;
}

bool AnswerInformationRequest(THost& host) {
    for (int i = 1; i <= host.ParamCount(); ++i) {
        std::string argument = host.ParamStr(i);
        // Only the whole argument counts, at any position: "ke a.txt --help" prints the usage,
        // while "--helpx" is passed over.
        if (argument != "--help" && argument != "--version")
            continue;
        std::string text = StandardOutputText(argument == "--help" ? UsageText() : VersionText());
        text.pop_back();  // WriteLine ends the last line
        host.WriteLine(text);
        return true;
    }
    return false;
}
