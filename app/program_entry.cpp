// Start and end of a run of KE.
#include "app/program_entry.h"

#include <cstdio>
#include <exception>

#include "app/command_line_help.h"
#include "app/editor_app.h"
#include "kommando/kommando_unit.h"

int RunEditor(THost& host, std::unique_ptr<TDriver> (*createDriver)()) {
    SetCurrentHost(&host);
    // Answered before anything reads the options or touches the terminal.
    if (AnswerInformationRequest(host))
        return 0;
    InitKommando();

    std::unique_ptr<TDriver> driver;
    try {
        driver = createDriver();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    // The one application object, for the whole run.
    TEditorApp EditorApp(std::move(driver));
    EditorApp.Run();
    return 0;
}
