// What became of a file on disk since the editor loaded or saved it, told from two looks at its
// identity (see TFileIdentity), and what the editor's questions about it carry.
#pragma once

#include "framework/core/short_string.h"
#include "framework/host/file_system.h"

enum class TFileChange {
    None,     // as it was, or nothing to compare with
    Changed,  // other contents, or another file under the name
    Deleted,
    Unknown,  // cannot be looked at now
};

TFileChange CompareIdentity(const TFileIdentity& known, const TFileIdentity& now);

// Info of the edFileChanged… dialogs.
struct TFileChangeInfo {
    const ShortString* Name = nullptr;
    TFileChange Change = TFileChange::None;
};
