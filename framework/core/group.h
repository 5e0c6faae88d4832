// TGroup: a view that holds other views. It owns the subviews inserted with a unique_ptr and
// disposes of them with itself; ExecView may also run a view the caller owns. Subviews are kept
// back to front (Subviews().back() is the front one); insertion order, kept apart from the
// Z order, is the order of data exchange and of Tab. Events reach the subviews in three phases: the
// views marked ofPreProcess, the current (focused) view, then the views marked ofPostProcess; mouse
// events go to the front view under the mouse, broadcasts to all.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/core/view.h"

enum class TPhase { Focused, PreProcess, PostProcess };
enum class TSelectMode { Normal, Enter, Leave };

class TGroup : public TView {
  public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    // Inserts in front of all others; the group owns the view. Returns the view.
    template <typename T>
    T* Insert(std::unique_ptr<T> view) {
        T* raw = view.get();
        InsertOwned(std::move(view));
        return raw;
    }
    // Takes a subview out; the caller gets ownership (nullptr if the view was borrowed).
    std::unique_ptr<TView> Remove(TView* view);
    // Takes a subview out and disposes of it.
    void Destroy(TView* view);

    const std::vector<TView*>& Subviews() const { return Children; }
    TView* First() const { return Children.empty() ? nullptr : Children.back(); }
    TView* FirstThat(const std::function<bool(TView*)>& test) const;
    void ForEach(const std::function<void(TView*)>& action) const;
    int IndexOf(const TView* view) const;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    bool Valid(TCommand command) override;
    std::uint16_t GetHelpCtx() override;
    void ChangeBounds(const TRect& bounds) override;
    void EndModal(TCommand command) override;
    // The modal loop. An event whose handling runs out of memory (std::bad_alloc) is given up
    // and the loop goes on, once the out-of-memory hook has told the user; without a hook the
    // exception goes on.
    TCommand Execute() override;
    TCommand ExecView(TView* view);
    virtual void EventError(TEvent& event);

    void SelectNext(bool forwards);
    void SetCurrent(TView* view, TSelectMode mode);
    void ResetCurrent();
    void Redraw() { DrawView(); }

    std::size_t DataSize() override;
    void GetData(TDataRecord& record) override;
    void SetData(const TDataRecord& record, std::size_t& index) override;

    // Moves `view` to stand behind `target` in the Z order (nullptr: to the front).
    void MoveBefore(TView* view, TView* target);

    TView* Current = nullptr;
    TPhase Phase = TPhase::Focused;
    TCommand EndState = 0;

  private:
    void InsertOwned(std::unique_ptr<TView> view);
    void InsertView(TView* view);
    void FocusView(TView* view, bool enable);
    void SelectView(TView* view, bool enable);
    void DoHandleEvent(TView* view, TEvent& event);
    // Whether a view of a copied subview list still belongs to the group.
    bool StillHere(const TView* view, std::uint64_t removalsBefore) const;

    std::vector<TView*> Children;
    std::vector<TView*> InsertionOrder;
    std::vector<std::unique_ptr<TView>> Owned;
    // Counts Remove calls, so loops over a copy of the subviews notice that one may be gone.
    std::uint64_t Removals = 0;
};

// What the modal loop calls when an event ran out of memory: the program's message. Returns
// the hook it replaces.
using TOutOfMemoryHook = void (*)();
TOutOfMemoryHook SetOutOfMemoryHook(TOutOfMemoryHook hook);
