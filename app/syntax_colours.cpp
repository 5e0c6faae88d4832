// Where the definitions are looked for, the colours of the classes on the edit windows' blue
// (readable with 8 colours as well, where bright becomes bold), bold only on monochrome
// screens, and the message about broken definition files.
#include "app/syntax_colours.h"

#include <array>
#include <string>
#include <vector>

#include "app/run_dialog.h"
#include "build_rules/build.h"
#include "framework/core/code_page_437.h"
#include "framework/core/palettes.h"
#include "framework/core/text_mode.h"
#include "framework/dialogs/message_box.h"
#include "framework/editor/file_editor.h"
#include "framework/editor/syntax/syntax_catalog.h"
#include "framework/host/host.h"
#include "kommando/file_location.h"

namespace {

TSyntaxCatalog& Catalog() {
    static TSyntaxCatalog catalog;
    return catalog;
}

bool FaultsReported = false;

// The user's own definitions: XDG_CONFIG_HOME (or ~/.config) on Linux, APPDATA on Windows.
std::string UserFolder() {
    const THost& host = CurrentHost();
    if (IsLinux) {
        std::string base = host.Variable("XDG_CONFIG_HOME");
        if (base.empty() || base[0] != '/') {
            const std::string home = host.HomeDirectory();
            if (home.empty())
                return {};
            base = home + "/.config";
        }
        return base + "/ke/syntax";
    }
    if (IsWindows) {
        const std::string base = host.Variable("APPDATA");
        return base.empty() ? std::string() : base + "\\ke\\syntax";
    }
    return {};
}

using TClassColours = std::array<std::uint8_t, SyntaxClassCount>;

// Foregrounds by class: normal, comment, string, character, number, keyword, type,
// preprocessor, label, variable, heading, added, removed, emphasis.
constexpr TClassColours ColourForegrounds = {0x0, 0x7, 0xB, 0xB, 0xD, 0xF, 0xA,
                                             0xC, 0xD, 0xA, 0xF, 0xA, 0xC, 0xF};
// Monochrome and black-and-white: the words that carry the structure in bold.
constexpr TClassColours MonoForegrounds = {0x0, 0x0, 0x0, 0x0, 0x0, 0xF, 0x0,
                                           0xF, 0x0, 0x0, 0xF, 0x0, 0x0, 0x0};

}  // namespace

void StartSyntaxColours(bool wanted) {
    TEditor::SyntaxColoursWanted = wanted;
    Catalog() = TSyntaxCatalog();
    FaultsReported = false;
    TFileEditor::SyntaxFor = nullptr;
    if (!wanted)
        return;
    Catalog().LoadFolders({std::string(DirOf(ProgramPath)) + "syntax", UserFolder()});
    TFileEditor::SyntaxFor = [](std::string_view name, std::string_view firstLine) {
        return Catalog().For(name, firstLine);
    };
}

void UseSyntaxPalette(int appPalette) {
    TEditor::SyntaxForeground = appPalette == apColor ? ColourForegrounds : MonoForegrounds;
}

void ReportSyntaxFaults() {
    const std::vector<TSyntaxFault>& faults = Catalog().Faults();
    if (FaultsReported || faults.empty())
        return;
    FaultsReported = true;
    const TSyntaxFault& first = faults.front();
    const std::size_t slash = first.File.find_last_of("/\\");
    std::string name = slash == std::string::npos ? first.File : first.File.substr(slash + 1);
    if (UnicodeScreen())
        name = cp437::FromUtf8(name);
    std::string where =
        first.Error.Line > 0 ? name + ", Zeile " + std::to_string(first.Error.Line) : name;
    std::string more;
    if (faults.size() > 1)
        more = "\r\x03(und " + std::to_string(faults.size() - 1) + " weitere)";
    CenteredMessage(
        "Syntaxdatei %s:\r\x03%s\r\x03"
        "Diese Sprache bleibt ohne Farben.%s",
        {where, first.Error.Reason, more}, mfError | mfOKButton);
}
