// CompareIdentity: any field that moved counts; a file that could not be looked at when it was
// loaded gives nothing to compare with.
#include "framework/editor/file_change.h"

TFileChange CompareIdentity(const TFileIdentity& known, const TFileIdentity& now) {
    using TState = TFileIdentity::TState;
    if (now.State == TState::Unknown)
        return TFileChange::Unknown;
    if (known.State == TState::Unknown)
        return TFileChange::None;
    if (now.State == TState::Missing)
        return known.State == TState::Missing ? TFileChange::None : TFileChange::Deleted;
    return known == now ? TFileChange::None : TFileChange::Changed;
}
