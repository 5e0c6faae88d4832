// The files named on the command line, opened at the end of the application's start-up.
#pragma once

#include "framework/core/short_string.h"

class TEditorApp;

// The directory part of a name as written: up to and including the last separator (on DOS and
// Windows also the drive colon); empty when there is none.
ShortString DirectoryPart(const ShortString& name);

// Each program argument: created when it is a missing plain file, then every directory entry it
// matches (hidden and system files, no directories) opened in an editor window; the desktop is
// cascaded after each argument, so the last file opened is in front. A "+N" argument is no file:
// the files of the next file argument open with the cursor on line N.
void OpenCommandLineFiles(TEditorApp& app);
