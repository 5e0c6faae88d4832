// The table of the per-build texts of ke --help and ke --version.
#include "build_rules/texts/command_line_texts.h"

#include "build_rules/build.h"
#include "framework/core/code_page_437.h"

// Picks one of three strings for the build through PerBuild, whose arguments stand in the order
// Linux, Windows, DOS.
std::string_view VersionLine() {
    return PerBuild("Version: 4.04 - Stand: Juni 2004"_cp, "Version: 4.11 - Stand: März 2019"_cp,
                    "Version: 4.04 - Stand: Jan. 2018"_cp);
}

std::string_view BuildName() {
    // The explicit type makes string_views of plain literals, which carry no _cp here.
    return PerBuild<std::string_view>("Linux", "Windows", "DOS");
}

std::string_view OptionsHeading() {
    return PerBuild("Optionen:"_cp, "Optionen (mit - oder /):"_cp, "Optionen (mit - oder /):"_cp);
}

std::string_view ClipboardHelpEnd() {
    // DOS gets an empty text, so a caller must cope with one.
    return PerBuild("nicht in die Zwischenablage des Systems"_cp,
                    "nicht in die Zwischenablage von Windows"_cp, ""_cp);
}
