// Program entry of ke on the Linux terminal.
#include <malloc.h>

#include <stdexcept>

#include "app/driver_refusals.h"
#include "app/program_entry.h"
#include "framework/drivers/terminal/terminal_driver.h"
#include "framework/editor/files/crash_rescue.h"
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
    // Memory freed while typing stays with the allocator and the heap grows in larger steps:
    // a burst of keys then reuses pages it already has instead of faulting in fresh ones. Big
    // texts map their own memory and are not affected.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 1 << 20);
    TLinuxHost host(argc, argv);
    // A crash still keeps the texts it can, as an end request does.
    SetCrashRescue(RescueAfterCrash);
    return RunEditor(host, CreateDriver);
}
