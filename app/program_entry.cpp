// Start and end of a run of KE.
#include "app/program_entry.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/command_line_help.h"
#include "app/editor_app.h"
#include "app/line_argument.h"
#include "framework/core/code_page_437.h"
#include "kommando/kommando_unit.h"

int RunEditor(THost& host, std::unique_ptr<TDriver> (*createDriver)()) {
    SetCurrentHost(&host);
    // Answered before anything reads the options or touches the terminal.
    if (AnswerInformationRequest(host))
        return 0;
    for (int i = 1; i <= host.ParamCount(); ++i) {
        std::string argument = host.ParamStr(i);
        if (ParseLineArgument(argument).Type == TLineArgument::Kind::Invalid) {
            std::string explanation =
                ForStandardOutput(" ist keine Zeilennummer; eine Datei dieses Namens öffnet ./"_cp);
            std::fprintf(stderr, "ke: %s%s%s\n", argument.c_str(), explanation.c_str(),
                         argument.c_str());
            return 2;
        }
    }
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
