// Opening files from the Datei menu (the file dialog pre-set to a type, a new untitled editor)
// and from the ShortCuts menu (one well-known file per key, no dialog).
#include <array>

#include "app/app_commands.h"
#include "app/command_table.h"
#include "app/editor_app.h"
#include "app/german_file_dialog.h"
#include "app/run_dialog.h"
#include "app/shortcut_files.h"
#include "build_rules/texts/app_texts.h"

namespace {

// Each command row pairs a command with a handler, and the handler is given the command again, so
// one function can serve several rows and derive the mask or file name from it. Every route ends
// in OpenEditorWindow. Only OpenTyped goes through a dialog first, and cancelling that opens
// nothing.
void OpenFileDialog(TEditorApp& app, std::string_view mask) {
    ShortString name = mask.empty() ? ShortString("*.*") : ShortString(mask);
    // RunDialog loads this record into the dialog, so the name field starts with the mask, such as
    // *.BAT.
    TDataRecord data{name};
    TCommand result = RunDialog(std::make_unique<TGermanFileDialog>("*.*", texts::OpenFileTitle(),
                                                                    "~N~ame", fdOpenButton, 100),
                                &data);
    // After a cancel the record still holds the mask, which would otherwise be opened as a file
    // name.
    if (result == cmCancel || data.empty())
        return;
    if (const auto* chosen = std::get_if<ShortString>(&data[0])) {
        app.OpenEditorWindow(*chosen, true);
    }
}

void OpenTyped(TEditorApp& app, TCommand command) {
    switch (command) {
        case cmOpenBatchFile:
            OpenFileDialog(app, "*.BAT");
            break;
        case cmOpenCppSource:
            // The question mark stands for one character, so both .CPP and .HPP match.
            OpenFileDialog(app, "*.?PP");
            break;
        case cmOpenCircuitFile:
            OpenFileDialog(app, "*.CIR");
            break;
        // cmOpenFile has no case of its own and lands here.
        default:
            OpenFileDialog(app, "*.*");
            break;
    }
}

void NewFile(TEditorApp& app, TCommand) {
    app.OpenEditorWindow("", true);
}

// A command without a case in ShortcutFileName yields an empty name, and the call is then the same
// as NewFile's.
void OpenShortcut(TEditorApp& app, TCommand command) {
    app.OpenEditorWindow(ShortcutFileName(command), true);
}

constexpr std::array OpeningRows = {
    TCommandRow{cmOpenFile, OpenTyped},
    TCommandRow{cmOpenBatchFile, OpenTyped},
    TCommandRow{cmOpenCppSource, OpenTyped},
    TCommandRow{cmOpenCircuitFile, OpenTyped},
    TCommandRow{cmNewFile, NewFile},
    TCommandRow{cmEditAutoexec, OpenShortcut},
    TCommandRow{cmEditConfigSys, OpenShortcut},
    TCommandRow{cmEditWinIni, OpenShortcut},
    TCommandRow{cmEditSystemIni, OpenShortcut},
    TCommandRow{cmEditProgmanIni, OpenShortcut},
    TCommandRow{cmEditNetCfg, OpenShortcut},
    TCommandRow{cmEditStartNet, OpenShortcut},
    TCommandRow{cmEditWinsockIni, OpenShortcut},
    TCommandRow{cmEditOptionsIni, OpenShortcut},
    TCommandRow{cmEditFileIdDiz, OpenShortcut},
    TCommandRow{cmEditSignOnFile, OpenShortcut},
};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const TCommandRow> FileOpeningRows() {
    return OpeningRows;
}
