// The help file, the manual and the free-memory report: the unit viewer's rows of the dispatch.
#include <array>

#include "app/app_commands.h"
#include "app/command_table.h"
#include "kommando/file_location.h"
#include "viewer/viewer.h"

namespace {

// The manual where FindFile finds it (the program's directory among others), else the bare name,
// which the viewer then reports as missing.
void ShowLocated(std::string_view name) {
    ShortString path;
    FindFile(ShortString(name), path);
    ShowManual(path);
}

void HelpFile(TEditorApp&, TCommand) {
    ShowLocated("KE.HLP");
}
void ReadManual(TEditorApp&, TCommand) {
    ShowLocated("KE.DOC");
}
void FreeMemory(TEditorApp&, TCommand) {
    ShowFreeMemory();
}

constexpr std::array ManualRows = {
    TCommandRow{cmHelpFile, HelpFile},
    TCommandRow{cmReadManual, ReadManual},
    TCommandRow{cmShowFreeMemory, FreeMemory},
};

}  // namespace

std::span<const TCommandRow> ManualCommandRows() {
    return ManualRows;
}
