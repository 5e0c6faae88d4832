// Program entry of ke on the Linux terminal.
#include <stdexcept>

#include "app/driver_refusals.h"
#include "app/program_entry.h"
#include "framework/drivers/terminal/terminal_driver.h"
#include "framework/host/linux_host.h"

namespace {

// The terminal driver, or its refusal in ke's words.
std::unique_ptr<TDriver> CreateDriver() {
    try {
        return CreateTerminalDriver();
    } catch (const TTerminalError& error) {
        throw std::runtime_error(RefusalText(error));
    }
}

}  // namespace

int main(int argc, char** argv) {
    TLinuxHost host(argc, argv);
    return RunEditor(host, CreateDriver);
}
