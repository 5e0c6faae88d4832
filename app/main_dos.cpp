// Program entry of KE.EXE on DOS: the DOS host and the text screen's driver.
#include "app/program_entry.h"
#include "framework/drivers/dos/dos_driver.h"
#include "framework/editor/files/crash_rescue.h"
#include "framework/host/dos_host.h"

int main(int argc, char** argv) {
    TDosHost host(argc, argv);
    // A crash still keeps the texts it can.
    SetDosCrashRescue(RescueAfterCrash);
    return RunEditor(host,
                     []() -> std::unique_ptr<TDriver> { return std::make_unique<TDosDriver>(); });
}
