// Start and end of a run of KE.
#include "app/program_entry.h"

#include <cstdio>
#include <exception>

#include "app/command_line_help.h"
#include "app/editor_app.h"
#include "app/lasting_history.h"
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
    {
        TEditorApp EditorApp(std::move(driver));
        EditorApp.Run();
    }
    // With the screen given back.
    if (const std::string problem = LastingHistoryProblem(); !problem.empty())
        std::fprintf(stderr, "%s\n", problem.c_str());
    return 0;
}
