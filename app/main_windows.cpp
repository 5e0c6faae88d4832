// Program entry of ke.exe on the Windows console.
#include <stdexcept>
#include <string>

#include "app/driver_refusals.h"
#include "app/program_entry.h"
#include "framework/drivers/win32/win32_console_driver.h"
#include "framework/host/windows_host.h"

// Passes RunEditor a function instead of a driver, so the console is touched only after the host
// is installed.
int main() {
    TWindowsHost host;
    return RunEditor(host, []() -> std::unique_ptr<TDriver> {
        try {
            return std::make_unique<TWin32ConsoleDriver>();
        } catch (const TNoConsoleError&) {
            // RunEditor prints this text and returns 1.
            throw std::runtime_error(std::string(NoConsoleText));
        }
    });
}
