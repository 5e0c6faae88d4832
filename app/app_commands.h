// KE's own command codes and help contexts, carried by command events from the menus and the
// status line to the application's dispatch.
#pragma once

#include "framework/core/commands.h"

// Numbers the commands that menu items and status line keys put into an event, which
// TEditorApp::HandleEvent takes to FindCommandAction once the framework has left it unhandled; the
// first row with that number wins, so a value used twice, here or in the framework's commands.h,
// could reach the wrong action.
inline constexpr TCommand cmOpenFile = 100;
inline constexpr TCommand cmNewFile = 101;
inline constexpr TCommand cmChangeDirectory = 102;
inline constexpr TCommand cmShellEscape = 103;
inline constexpr TCommand cmShowCalculator = 104;
inline constexpr TCommand cmShowClipboard = 105;
inline constexpr TCommand cmAbout = 106;
inline constexpr TCommand cmToggleVideoMode = 107;
inline constexpr TCommand cmEditAutoexec = 2110;
inline constexpr TCommand cmEditConfigSys = 2111;
inline constexpr TCommand cmEditWinIni = 2112;
inline constexpr TCommand cmEditSystemIni = 2113;
inline constexpr TCommand cmShowFreeMemory = 2114;
inline constexpr TCommand cmHelpFile = 2115;
inline constexpr TCommand cmShowCalendar = 2116;
inline constexpr TCommand cmShowAsciiTable = 2117;
inline constexpr TCommand cmOpenBatchFile = 2118;
inline constexpr TCommand cmReadManual = 2119;
inline constexpr TCommand cmEditSignOnFile = 2120;
inline constexpr TCommand cmOpenCppSource = 2121;
inline constexpr TCommand cmOpenCircuitFile = 2122;
inline constexpr TCommand cmEditNetCfg = 2124;
inline constexpr TCommand cmEditStartNet = 2125;
inline constexpr TCommand cmEditFileIdDiz = 2126;
inline constexpr TCommand cmEditProgmanIni = 2127;
inline constexpr TCommand cmEditWinsockIni = 2128;
inline constexpr TCommand cmEditOptionsIni = 2129;

// The help context selects the status line: 2001 has a definition of its own in NewAppStatusLine,
// while 2002 falls into the general range 1 to 65535.
inline constexpr std::uint16_t hcQuitItem = 2001;
inline constexpr std::uint16_t hcMenu = 2002;
