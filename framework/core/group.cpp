// TGroup: subview ownership, Z order, focus, the three-phase event routing, modal execution
// and data exchange in insertion order.
#include "framework/core/group.h"

#include <algorithm>
#include <new>
#include <utility>

// The mask starts out with every event class set, because a group must receive an event before it
// can route it; the subviews' own masks filter afterwards in DoHandleEvent.
TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    Options |= ofSelectable;
    EventMask = 0xFFFF;
}

TGroup::~TGroup() {
    // Front to back, as the views were stacked; borrowed views are only detached.
    Current = nullptr;
    // Owner is cleared in borrowed views too, since they outlive the group and must not keep a
    // pointer to it.
    for (TView* v : Children)
        v->Owner = nullptr;
    Children.clear();
    InsertionOrder.clear();
    // Popping from the end destroys the view inserted last first; MoveBefore does not touch Owned,
    // so later changes of the Z order have no effect here.
    while (!Owned.empty())
        Owned.pop_back();
}

// Ownership is stored before InsertView runs, so the raw pointer stays valid while the view is
// linked in. A null view is ignored.
void TGroup::InsertOwned(std::unique_ptr<TView> view) {
    if (!view)
        return;
    TView* raw = view.get();
    Owned.push_back(std::move(view));
    InsertView(raw);
}

void TGroup::InsertView(TView* view) {
    // Origin counts from the group's corner. In a group 80 wide, a view 31 wide gets (80 - 31) / 2
    // = 24.
    if (view->Options & ofCenterX)
        view->Origin.X = (Size.X - view->Size.X) / 2;
    if (view->Options & ofCenterY)
        view->Origin.Y = (Size.Y - view->Size.Y) / 2;
    // The view is linked in as hidden and then shown through SetState, so the change to visible
    // happens when it already has its owner and its place in both lists.
    std::uint16_t saveState = view->State;
    view->State &= static_cast<std::uint16_t>(~sfVisible);
    view->Owner = this;
    // Makes the next ChangeBounds take the place given here as the starting point for resizing.
    view->Layout.Known = false;
    InsertionOrder.push_back(view);
    Children.push_back(view);
    if (saveState & sfVisible)
        view->SetState(sfVisible, true);
    // A view inserted into an active group is active too (a scroll bar added to a shown window).
    if (State & sfActive)
        view->SetState(sfActive, true);
    if ((view->Options & ofSelectable) && view->GetState(sfVisible))
        SetCurrent(view, TSelectMode::Normal);
    RepaintPending = true;
}

// The view is hidden and deselected while it still belongs to the group, and only then unlinked. A
// null result means either that the view is no child of this group or that the group does not own
// it.
std::unique_ptr<TView> TGroup::Remove(TView* view) {
    auto it = std::find(Children.begin(), Children.end(), view);
    if (it == Children.end())
        return nullptr;
    // Counted before any view code runs, so that a loop further up the call stack checks its
    // copied pointers before following them.
    ++Removals;
    bool wasVisible = view->GetState(sfVisible);
    if (wasVisible)
        view->Hide();
    if (Current == view)
        SetCurrent(nullptr, TSelectMode::Normal);
    // Searched anew, because Hide and SetCurrent run view code and the iterator from above may no
    // longer hold.
    Children.erase(std::find(Children.begin(), Children.end(), view));
    InsertionOrder.erase(std::find(InsertionOrder.begin(), InsertionOrder.end(), view));
    view->Owner = nullptr;
    // Set directly, not through SetState: the view has no owner now, and the flag only remembers
    // that InsertView should show it again.
    if (wasVisible)
        view->State |= sfVisible;
    // A modal view leaving ExecView is followed by the view that was current before it; picking
    // one here would deselect that view for good.
    if (Current == nullptr && !view->GetState(sfModal))
        ResetCurrent();
    RepaintPending = true;
    auto owned = std::find_if(Owned.begin(), Owned.end(),
                              [view](const std::unique_ptr<TView>& p) { return p.get() == view; });
    if (owned == Owned.end())
        return nullptr;
    std::unique_ptr<TView> result = std::move(*owned);
    Owned.erase(owned);
    return result;
}

// For a borrowed view Remove returns null, so that view is taken out but not destroyed.
void TGroup::Destroy(TView* view) {
    Remove(view).reset();
}

// Searches from the front view to the back one. It walks the live list, so the test must not
// insert, remove or reorder subviews.
TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) const {
    for (auto it = Children.rbegin(); it != Children.rend(); ++it) {
        if (test(*it))
            return *it;
    }
    return nullptr;
}

// Runs from back to front over a copy, so the action may change the list. It does not check
// StillHere, so the action must not destroy a view whose turn is still to come.
void TGroup::ForEach(const std::function<void(TView*)>& action) const {
    std::vector<TView*> copy = Children;
    for (TView* v : copy)
        action(v);
}

bool TGroup::StillHere(const TView* view, std::uint64_t removalsBefore) const {
    // Only when something was taken out since the copy was made can a view be gone (and
    // perhaps destroyed); then its pointer is only compared, never followed.
    return Removals == removalsBefore || IndexOf(view) >= 0;
}

// Index 0 is the view at the very back; -1 means the view is not in this group.
int TGroup::IndexOf(const TView* view) const {
    auto it = std::find(Children.begin(), Children.end(), view);
    return it == Children.end() ? -1 : static_cast<int>(it - Children.begin());
}

// Only the Z order changes; Tab order, data order and Current stay as they are. A target that is
// not in the group counts as nullptr.
void TGroup::MoveBefore(TView* view, TView* target) {
    auto it = std::find(Children.begin(), Children.end(), view);
    if (it == Children.end())
        return;
    Children.erase(it);
    if (target == nullptr) {
        Children.push_back(view);
    } else {
        auto t = std::find(Children.begin(), Children.end(), target);
        Children.insert(t == Children.end() ? Children.end() : t + 1, view);
    }
    RepaintPending = true;
}

// Painting back to front lets front views cover those behind. A shadow is laid right after its
// view, so it darkens what lies behind and is itself covered by views further in front.
void TGroup::Draw() {
    for (TView* v : Children) {
        if (!v->GetState(sfVisible))
            continue;
        v->Draw();
        if (v->GetState(sfShadow)) {
            TRect b = v->GetBounds();
            // The two strips do not overlap, so no cell is darkened twice. With a shadow of 2 by
            // 1, a view from (10,5) to (30,15) gets (30,6)-(32,16) at the right and
            // (12,15)-(30,16) below.
            DarkenRect(
                TRect(b.B.X, b.A.Y + ShadowSize.Y, b.B.X + ShadowSize.X, b.B.Y + ShadowSize.Y));
            DarkenRect(TRect(b.A.X + ShadowSize.X, b.B.Y, b.B.X, b.B.Y + ShadowSize.Y));
        }
    }
}

void TGroup::DoHandleEvent(TView* view, TEvent& event) {
    if (view == nullptr)
        return;
    // A disabled view still gets broadcasts, which are not in this mask.
    if (view->GetState(sfDisabled) && (event.What & (evMouse | evKeyboard | evCommand)))
        return;
    switch (Phase) {
        case TPhase::PreProcess:
            if (!(view->Options & ofPreProcess))
                return;
            break;
        case TPhase::PostProcess:
            if (!(view->Options & ofPostProcess))
                return;
            break;
        // Focused sets no condition on the options; it also serves mouse events and broadcasts.
        case TPhase::Focused:
            break;
    }
    if (event.What & view->EventMask)
        view->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evNothing)
        return;
    if (event.What & (evKeyboard | evCommand)) {
        // One copy serves both passes, so a view inserted while the event is handled does not see
        // it in them. A view with both options, or the current view with one of them, can be
        // offered the same event again if nobody clears it.
        std::vector<TView*> copy = Children;
        std::uint64_t removals = Removals;
        Phase = TPhase::PreProcess;
        for (auto it = copy.rbegin(); it != copy.rend() && event.What != evNothing; ++it) {
            if (StillHere(*it, removals))
                DoHandleEvent(*it, event);
        }
        Phase = TPhase::Focused;
        // Current is read only now, so if the first pass moved the focus, the newly current view
        // gets the event.
        if (event.What != evNothing)
            DoHandleEvent(Current, event);
        Phase = TPhase::PostProcess;
        for (auto it = copy.rbegin(); it != copy.rend() && event.What != evNothing; ++it) {
            if (StillHere(*it, removals))
                DoHandleEvent(*it, event);
        }
        Phase = TPhase::Focused;
    } else {
        Phase = TPhase::Focused;
        if (event.What & evMouse) {
            // The search ends at the frontmost hit. If that view is disabled or leaves the event
            // alone, no view behind it is tried.
            TView* target = FirstThat([&](TView* v) { return v->ContainsMouse(event); });
            DoHandleEvent(target, event);
        } else {
            std::vector<TView*> copy = Children;
            std::uint64_t removals = Removals;
            for (auto it = copy.rbegin(); it != copy.rend() && event.What != evNothing; ++it) {
                if (StillHere(*it, removals))
                    DoHandleEvent(*it, event);
            }
        }
    }
}

// A view is focused only while its group is. Otherwise the flag waits until the group gains focus
// and SetState hands it to Current.
void TGroup::FocusView(TView* view, bool enable) {
    if (view != nullptr && GetState(sfFocused))
        view->SetState(sfFocused, enable);
}

void TGroup::SelectView(TView* view, bool enable) {
    if (view != nullptr)
        view->SetState(sfSelected, enable);
}

// Enter leaves the old view selected, and Leave relies on that by not selecting the returning view
// again; ExecView uses them as a pair. Current changes last, so the state changes still run with
// the old value.
void TGroup::SetCurrent(TView* view, TSelectMode mode) {
    if (Current == view)
        return;
    FocusView(Current, false);
    if (mode != TSelectMode::Enter)
        SelectView(Current, false);
    if (mode != TSelectMode::Leave)
        SelectView(view, true);
    FocusView(view, true);
    Current = view;
}

void TGroup::ResetCurrent() {
    TView* next = FirstThat([](TView* v) {
        return v->GetState(sfVisible) && (v->Options & ofSelectable) && !v->GetState(sfDisabled);
    });
    SetCurrent(next, TSelectMode::Normal);
}

// With four views and the first one current, forwards tries 1, 2, 3, 0 and backwards 3, 2, 1, 0.
// The last step comes back to the current view, so the search ends even when no other view
// qualifies.
void TGroup::SelectNext(bool forwards) {
    if (Current == nullptr || InsertionOrder.empty())
        return;
    int n = static_cast<int>(InsertionOrder.size());
    int i = static_cast<int>(std::find(InsertionOrder.begin(), InsertionOrder.end(), Current) -
                             InsertionOrder.begin());
    for (int step = 1; step <= n; ++step) {
        int k = forwards ? (i + step) % n : (i - step + n) % n;
        TView* v = InsertionOrder[static_cast<std::size_t>(k)];
        if (v->GetState(sfVisible) && (v->Options & ofSelectable) && !v->GetState(sfDisabled)) {
            v->Select();
            return;
        }
    }
}

// The flag is compared as a whole, so a combination of flags changes the group but is not passed
// on; set them one at a time.
void TGroup::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state == sfActive || state == sfDragging) {
        for (TView* v : Children)
            v->SetState(state, enable);
    } else if (state == sfFocused) {
        if (Current != nullptr)
            Current->SetState(sfFocused, enable);
    } else if (state == sfExposed) {
        for (TView* v : Children) {
            if (v->GetState(sfVisible))
                v->SetState(sfExposed, enable);
        }
    }
}

// Releasing the focus concerns only the current view, and only if it has ofValidate. For other
// commands the first refusal, asked from front to back, settles the answer.
bool TGroup::Valid(TCommand command) {
    if (command == cmReleasedFocus) {
        return Current == nullptr || !(Current->Options & ofValidate) || Current->Valid(command);
    }
    std::vector<TView*> copy = Children;
    std::uint64_t removals = Removals;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        if (StillHere(*it, removals) && !(*it)->Valid(command))
            return false;
    }
    return true;
}

// The innermost current view with a context of its own wins; the group's context is the fallback.
std::uint16_t TGroup::GetHelpCtx() {
    std::uint16_t h = hcNoContext;
    if (Current != nullptr)
        h = Current->GetHelpCtx();
    if (h == hcNoContext)
        h = TView::GetHelpCtx();
    return h;
}

void TGroup::ChangeBounds(const TRect& bounds) {
    TPoint d = (bounds.B - bounds.A) - Size;
    // Subviews are placed relative to the group, so a mere move leaves them untouched.
    if (d == TPoint{0, 0}) {
        Origin = bounds.A;
        RepaintPending = true;
        return;
    }
    TPoint oldSize = Size;
    Origin = bounds.A;
    Size = bounds.B - bounds.A;
    for (TView* v : std::vector<TView*>(Children)) {
        TView::TLayout& layout = v->Layout;
        // A view placed anew since the last resize grows from its new place.
        if (!layout.Known || layout.Given != v->GetBounds() || layout.GivenOwnerSize != oldSize) {
            layout.Base = v->GetBounds();
            layout.BaseOwnerSize = oldSize;
            layout.Known = true;
        }
        TRect r;
        // The difference is counted from the size at which the view was placed, not from the last
        // resize. Placed at width 80, then shrunk to 40 and widened to 60, it gets -20 rather than
        // +20, so repeated resizing does not add up.
        v->CalcBounds(r, Size - layout.BaseOwnerSize);
        v->ChangeBounds(r);
        // Read back from the view, which may have settled on other bounds than r; a later mismatch
        // then means that someone else moved it.
        layout.Given = v->GetBounds();
        layout.GivenOwnerSize = Size;
    }
    RepaintPending = true;
}

// The command must not be 0, since Execute takes 0 as a sign to go on.
void TGroup::EndModal(TCommand command) {
    if (GetState(sfModal)) {
        EndState = command;
    } else {
        TView::EndModal(command);
    }
}

// An event nobody handled climbs from owner to owner until an override deals with it; without an
// owner it is dropped.
void TGroup::EventError(TEvent& event) {
    if (Owner != nullptr)
        Owner->EventError(event);
}

namespace {

TOutOfMemoryHook OutOfMemoryHook = nullptr;

}  // namespace

TOutOfMemoryHook SetOutOfMemoryHook(TOutOfMemoryHook hook) {
    return std::exchange(OutOfMemoryHook, hook);
}

// A refusal by Valid puts EndState back to 0 and resumes the loop, so the view stays modal until a
// closing command is accepted.
TCommand TGroup::Execute() {
    do {
        EndState = 0;
        do {
            try {
                TEvent e;
                GetEvent(e);
                HandleEvent(e);
                if (e.What != evNothing)
                    EventError(e);
            } catch (const std::bad_alloc&) {
                if (OutOfMemoryHook == nullptr)
                    throw;
                // A message that finds no memory either is left out; the loop goes on.
                try {
                    OutOfMemoryHook();
                } catch (const std::bad_alloc&) {
                }
            }
        } while (EndState == 0);
    } while (!Valid(EndState));
    return EndState;
}

TCommand TGroup::ExecView(TView* view) {
    if (view == nullptr)
        return cmCancel;
    std::uint16_t saveOptions = view->Options;
    // No owner means the view is inserted only for this run and removed afterwards; a view already
    // in a group stays there.
    TGroup* saveOwner = view->Owner;
    TView* saveTopView = TheTopView;
    TView* saveCurrent = Current;
    // Whatever the modal view enables or disables is undone when it ends.
    TCommandSet saveCommands = GetCommands();
    TheTopView = view;
    // Keeps InsertView, ResetCurrent and SelectNext from choosing the modal view by themselves.
    view->Options &= static_cast<std::uint16_t>(~ofSelectable);
    view->SetState(sfModal, true);
    SetCurrent(view, TSelectMode::Enter);
    if (saveOwner == nullptr)
        InsertView(view);
    TCommand result = view->Execute();
    // Must come before sfModal is cleared, because Remove looks at that flag to decide whether to
    // pick a new current view.
    if (saveOwner == nullptr)
        Remove(view);
    SetCurrent(saveCurrent, TSelectMode::Leave);
    view->SetState(sfModal, false);
    view->Options = saveOptions;
    TheTopView = saveTopView;
    SetCommands(saveCommands);
    RepaintPending = true;
    return result;
}

std::size_t TGroup::DataSize() {
    std::size_t n = 0;
    for (TView* v : InsertionOrder)
        n += v->DataSize();
    return n;
}

// The record follows the insertion order, so raising a window does not shift the fields; SetData
// must walk the same order to read them back.
void TGroup::GetData(TDataRecord& record) {
    for (TView* v : InsertionOrder)
        v->GetData(record);
}

void TGroup::SetData(const TDataRecord& record, std::size_t& index) {
    for (TView* v : InsertionOrder)
        v->SetData(record, index);
}
