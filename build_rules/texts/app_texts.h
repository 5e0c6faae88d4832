// The editor's texts that differ between the builds: the menu bar, the status line, the
// messages and the dialogs' words. The Windows build spells the umlauts out and uses "|KE|", "#"
// and "-"; the DOS and Linux builds write code page 437 umlauts, ≡ and │. Texts that are the
// same everywhere stand where they are used.
#pragma once

#include <string_view>

namespace texts {

// Menu bar
std::string_view AboutItem();
std::string_view OpenItem();
std::string_view ShortCutsMenu();
std::string_view OverwriteItem();
std::string_view AutoIndentItem();
std::string_view CutItem();
std::string_view PasteItem();
std::string_view ClearItem();
std::string_view UndoItem();
std::string_view ResizeItem();
std::string_view NextItem();
std::string_view CloseItem();
std::string_view FreeMemoryItem();
std::string_view UndoBarItem();
std::string_view HelpBarHint();

// Status line
std::string_view StatusKe();
std::string_view StatusOpen();
std::string_view StatusClose();
std::string_view StatusNext();
std::string_view StatusMenu();
std::string_view StatusInfo();
std::string_view StatusBack();

// Dialogs
std::string_view OpenFileTitle();
std::string_view FindCaseOption();
std::string_view FindWordsOption();
std::string_view ReplaceCaseOption();
std::string_view ReplaceWordsOption();

// Messages; %s stands for the file name or the text named.
std::string_view OutOfMemory();
std::string_view NotEnoughMemory();
std::string_view BadLineNumber();
std::string_view SaveModified();
std::string_view NoCodePageChar();
std::string_view DeletedOnSave();
std::string_view UncheckedOnSave();
std::string_view ChangedOnSave();
std::string_view ChangedReload();
// A file being opened has a newer rescue: its name and the rescue's.
std::string_view RescueFound();
std::string_view RescueNotDeleted();
// At the start, above the names of the untitled texts' rescues.
std::string_view UntitledRescuesFound();
// The start of an untitled text's rescue name, before its number: short enough on DOS that
// the name stays 8.3 (UNBEN1.$).
std::string_view UntitledFilePrefix();
std::string_view DeletedKept();
std::string_view ChangedKept();
// The first %s is the file, the second the file that holds its old bytes.
std::string_view WriteDamaged();
std::string_view ReplaceExisting();
std::string_view ClipboardTooLarge();
std::string_view ClipboardUnreachable();
// A pattern that cannot be used: the message, with %s for the position and %s for the reason,
// and the reason for each problem in the order the pattern compiler numbers them.
std::string_view PatternError();
std::string_view ReplacementError();
std::string_view PatternProblem(int problem);

// The line the shell escape writes before the shell starts.
std::string_view ShellPrompt();

}  // namespace texts
