// The unit's initialisation and HaltProgram, both through the current host.
#include "kommando/kommando_unit.h"

#include "framework/host/host.h"
#include "kommando/file_location.h"

void InitKommando() {
    THost& host = CurrentHost();
    ProgramPath = host.FullPath(host.ParamStr(0));
    if (host.CursorColumn() != 1)
        host.WriteLine("");
    // The host services keep no pending input/output error state, so there is none to clear.
}

void HaltProgram(std::uint8_t code) {
    CurrentHost().Exit(code);
}
