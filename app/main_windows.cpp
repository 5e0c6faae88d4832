// Program entry of ke.exe on the Windows console: the host services, the start-up of the unit
// kommando, the console driver, then the one application object for the whole run.
#include <cstdio>
#include <exception>

#include "app/editor_app.h"
#include "framework/drivers/win32/win32_console_driver.h"
#include "framework/host/windows_host.h"
#include "kommando/kommando_unit.h"

int main() {
    TWindowsHost host;
    SetCurrentHost(&host);
    InitKommando();

    std::unique_ptr<TDriver> driver;
    try {
        driver = std::make_unique<TWin32ConsoleDriver>();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    // The one application object, for the whole run.
    TEditorApp EditorApp(std::move(driver));
    EditorApp.Run();
    return 0;
}
