// Program entry of ke on the Linux terminal.
#include "app/program_entry.h"
#include "framework/drivers/terminal/terminal_driver.h"
#include "framework/host/linux_host.h"

int main(int argc, char** argv) {
    TLinuxHost host(argc, argv);
    return RunEditor(host, CreateTerminalDriver);
}
