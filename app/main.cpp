// Program entry of ke on the Linux terminal: the host services, the start-up of the unit
// kommando, the terminal driver, then the one application object for the whole run.
#include <cstdio>
#include <exception>

#include "app/editor_app.h"
#include "framework/drivers/terminal/terminal_driver.h"
#include "framework/host/linux_host.h"
#include "kommando/kommando_unit.h"

int main(int argc, char** argv) {
    TLinuxHost host(argc, argv);
    SetCurrentHost(&host);
    InitKommando();

    std::unique_ptr<TDriver> driver;
    try {
        driver = CreateTerminalDriver();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    // The one application object, for the whole run.
    TEditorApp EditorApp(std::move(driver));
    EditorApp.Run();
    return 0;
}
