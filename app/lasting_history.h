// The history that lasts from one run of KE to the next: the texts of the dialogs' history
// lists and where the cursor was in each file, in one private file under the user's state
// folder ($XDG_STATE_HOME/ke, else ~/.local/state/ke), read and written through the host.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/editor/core/text_buffer.h"
#include "framework/host/host.h"

class TFileEditor;

// The most files whose cursor is kept; those not opened for longest go first.
inline constexpr std::size_t KeptFilePlaces = 500;

// The history file's path, "" where there is none (no home, or the DOS build).
std::string LastingHistoryPath(const THost& host);
// Reads the history file into the history lists and the kept places. A damaged file is left
// out whole and remembered for LastingHistoryProblem.
void LoadLastingHistory(THost& host);
// Writes the history lists and the kept places, making the folders it needs; a failure is
// remembered for LastingHistoryProblem.
void SaveLastingHistory(THost& host);
// Keeps where the cursor is in the editor's file.
void KeepFilePlace(const TFileEditor& editor);
// Where the cursor was in the file of this full path, within its text as it is now.
std::optional<TTextBuffer::Pos> KeptFilePlace(const TFileEditor& editor);
// The one line for standard error at the end of the run, "" when all went well.
std::string LastingHistoryProblem();
// Forgets the kept places and any problem (tests).
void ClearLastingHistory();
