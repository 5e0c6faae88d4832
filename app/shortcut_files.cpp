// Resolving the ShortCuts names. The same names serve every build; on Linux "C:\AUTOEXEC.BAT"
// is simply a relative file name.
#include "app/shortcut_files.h"

#include "app/app_commands.h"
#include "framework/host/host.h"
#include "kommando/file_location.h"

namespace {

// The NT variant under the system root when it exists, else the DOS file. An unset variable
// leaves the path starting with the backslash.
ShortString SystemRootOr(std::string_view tail, std::string_view fallback) {
    ShortString nt = ShortString(CurrentHost().Variable("SystemRoot")) + tail;
    return FileExists(nt) ? nt : ShortString(fallback);
}

// What FindFile yields, found or not: the bare name opens in the current directory.
ShortString Found(std::string_view name) {
    ShortString path;
    FindFile(ShortString(name), path);
    return path;
}

ShortString OptionsIni() {
    ShortString path;
    if (FindFile("C:\\RMTCNSL\\COM\\OPTIONS.INI", path))
        return path;
    if (FindFile("C:\\DKC200\\COM\\OPTIONS.INI", path))
        return path;
    return "OPTION.INI";
}

}  // namespace

ShortString ShortcutFileName(TCommand command) {
    switch (command) {
        case cmEditAutoexec:
            return SystemRootOr("\\System32\\AutoExec.NT", "C:\\AUTOEXEC.BAT");
        case cmEditConfigSys:
            return SystemRootOr("\\System32\\Config.NT", "C:\\CONFIG.SYS");
        case cmEditWinIni:
            return Found("WIN.INI");
        case cmEditSystemIni:
            return Found("SYSTEM.INI");
        case cmEditProgmanIni:
            return Found("PROGMAN.INI");
        case cmEditNetCfg:
            return "C:\\NWCLIENT\\NET.CFG";
        case cmEditStartNet:
            return "C:\\NWCLIENT\\STARTNET.BAT";
        case cmEditWinsockIni:
            return "C:\\TRUMPET\\TRUMPWSK.INI";
        case cmEditOptionsIni:
            return OptionsIni();
        case cmEditFileIdDiz:
            return "File_Id.Diz";
        case cmEditSignOnFile:
            return "!";
        default:
            return "";
    }
}
