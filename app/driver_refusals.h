// What ke says on standard error when the screen driver refuses to start: the terminal driver's
// reasons and the Windows console's one, in KE's words.
#pragma once

#include <string>
#include <string_view>

#include "framework/drivers/terminal/terminal_error.h"

inline std::string RefusalText(const TTerminalError& error) {
    switch (error.Reason) {
        case TTerminalRefusal::InputNotTerminal:
            return "ke: Die Standardeingabe ist kein Terminal.";
        case TTerminalRefusal::OutputNotTerminal:
            return "ke: Die Standardausgabe ist kein Terminal.";
        case TTerminalRefusal::NoTerminalType:
            return "ke: Die Umgebungsvariable TERM ist nicht gesetzt.";
        case TTerminalRefusal::UnknownTerminalType:
            return "ke: Unbekannter Terminaltyp \"" + error.TerminalType + "\".";
        case TTerminalRefusal::NoCursorAddressing:
            return "ke: Der Terminaltyp \"" + error.TerminalType +
                   "\" kann den Cursor nicht setzen.";
        case TTerminalRefusal::SetupFailed:
            break;
    }
    return "ke: Das Terminal kann nicht eingerichtet werden.";
}

// The Windows console driver refuses only when the process has no console.
inline constexpr std::string_view NoConsoleText = "KE braucht ein Konsolenfenster.";
