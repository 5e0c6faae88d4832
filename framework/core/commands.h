// The framework's command codes. Applications number their own commands from 100 up (and
// above 1000 for commands that cannot be disabled in the classic numbering; all codes here can).
#pragma once

#include <cstdint>

using TCommand = std::uint16_t;

inline constexpr TCommand cmValid = 0;
inline constexpr TCommand cmQuit = 1;
inline constexpr TCommand cmError = 2;
inline constexpr TCommand cmMenu = 3;
inline constexpr TCommand cmClose = 4;
inline constexpr TCommand cmZoom = 5;
inline constexpr TCommand cmResize = 6;
inline constexpr TCommand cmNext = 7;
inline constexpr TCommand cmPrev = 8;
inline constexpr TCommand cmHelp = 9;
inline constexpr TCommand cmOK = 10;
inline constexpr TCommand cmCancel = 11;
inline constexpr TCommand cmYes = 12;
inline constexpr TCommand cmNo = 13;
inline constexpr TCommand cmDefault = 14;

inline constexpr TCommand cmCut = 20;
inline constexpr TCommand cmCopy = 21;
inline constexpr TCommand cmPaste = 22;
inline constexpr TCommand cmUndo = 23;
inline constexpr TCommand cmClear = 24;
inline constexpr TCommand cmTile = 25;
inline constexpr TCommand cmCascade = 26;

inline constexpr TCommand cmNew = 30;
inline constexpr TCommand cmOpen = 31;
inline constexpr TCommand cmSave = 32;
inline constexpr TCommand cmSaveAs = 33;
inline constexpr TCommand cmSaveAll = 34;
inline constexpr TCommand cmChangeDir = 35;
inline constexpr TCommand cmDosShell = 36;
inline constexpr TCommand cmCloseAll = 37;

// Broadcasts
inline constexpr TCommand cmReceivedFocus = 50;
inline constexpr TCommand cmReleasedFocus = 51;
inline constexpr TCommand cmCommandSetChanged = 52;
inline constexpr TCommand cmScrollBarChanged = 53;
inline constexpr TCommand cmScrollBarClicked = 54;
inline constexpr TCommand cmSelectWindowNum = 55;
inline constexpr TCommand cmListItemSelected = 56;
// The program must end at once: every view holding unsaved work writes it aside. InfoPtr
// points to a TRescueReport (rescue_report.h).
inline constexpr TCommand cmEmergencySave = 57;
// The events that were waiting are handled (or a mouse event comes): views that show the state
// of others, such as scroll bars and the cursor position, are brought up to date now.
inline constexpr TCommand cmUpdateShown = 58;
// Broadcast when the screen is the program's again (the terminal window got the focus back, a
// program run from the editor ended): a good moment to look whether files changed meanwhile.
inline constexpr TCommand cmScreenFocused = 59;
inline constexpr TCommand cmRecordHistory = 60;
// Nothing waits: views with work left for such moments do a slice of it. InfoPtr points to a
// bool that a view sets when it has more to do, so that the next slice follows at once. (61
// and 62 are the dialogs' own, dialog_keys.h.)
inline constexpr TCommand cmIdleWork = 63;

// Dialog internals
inline constexpr TCommand cmFileOpen = 800;
inline constexpr TCommand cmFileReplace = 801;
inline constexpr TCommand cmFileClear = 802;
inline constexpr TCommand cmFileInit = 803;
inline constexpr TCommand cmChangeDirButton = 804;
inline constexpr TCommand cmRevert = 805;
inline constexpr TCommand cmFileFocused = 806;
inline constexpr TCommand cmFileDoubleClicked = 807;

// Editor
inline constexpr TCommand cmFind = 82;
inline constexpr TCommand cmReplace = 83;
inline constexpr TCommand cmSearchAgain = 84;
// The editor's pattern (regular expression) search and replace.
inline constexpr TCommand cmPatternSearch = 560;
// Line numbers on and off for one editor.
inline constexpr TCommand cmLineNumbers = 590;
// Soft wrap on and off for one editor.
inline constexpr TCommand cmSoftWrap = 591;
// The choice of the editor's text encoding.
inline constexpr TCommand cmEncoding = 561;
// The editor's jump to the bracket that matches the one at the cursor.
inline constexpr TCommand cmMatchBracket = 600;
// The editor's completion of the word before the cursor (again: the next candidate).
inline constexpr TCommand cmCompleteWord = 601;

inline constexpr TCommand cmCharLeft = 500;
inline constexpr TCommand cmCharRight = 501;
inline constexpr TCommand cmWordLeft = 502;
inline constexpr TCommand cmWordRight = 503;
inline constexpr TCommand cmLineStart = 504;
inline constexpr TCommand cmLineEnd = 505;
inline constexpr TCommand cmLineUp = 506;
inline constexpr TCommand cmLineDown = 507;
inline constexpr TCommand cmPageUp = 508;
inline constexpr TCommand cmPageDown = 509;
inline constexpr TCommand cmTextStart = 510;
inline constexpr TCommand cmTextEnd = 511;
inline constexpr TCommand cmNewLine = 512;
inline constexpr TCommand cmBackSpace = 513;
inline constexpr TCommand cmDelChar = 514;
inline constexpr TCommand cmDelWord = 515;
inline constexpr TCommand cmDelStart = 516;
inline constexpr TCommand cmDelEnd = 517;
inline constexpr TCommand cmDelLine = 518;
inline constexpr TCommand cmInsMode = 519;
inline constexpr TCommand cmStartSelect = 520;
inline constexpr TCommand cmHideSelect = 521;
inline constexpr TCommand cmIndentMode = 522;
inline constexpr TCommand cmUpdateTitle = 523;
inline constexpr TCommand cmSelectAll = 524;
inline constexpr TCommand cmWindowStart = 525;
inline constexpr TCommand cmWindowEnd = 526;
inline constexpr TCommand cmEndSelect = 527;
inline constexpr TCommand cmRedo = 528;
inline constexpr TCommand cmGotoLine = 529;
// Syntax colours off and on for the focused editor.
inline constexpr TCommand cmSyntaxColours = 540;
