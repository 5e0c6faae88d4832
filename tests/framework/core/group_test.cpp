// Groups: ownership, focus, the three-phase routing of events, command sets, colour mapping
// through palettes, and painting back to front with clipping and shadows.
#include "framework/core/group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view that records which events it saw and can be told to consume them.
class Probe : public TView {
  public:
    // The log is held by reference, so it must outlive the probe. Each test declares it ahead of
    // the group, and so it is destroyed after the group and its views.
    Probe(const TRect& r, std::string name, std::vector<std::string>& log, char fill = '.')
        : TView(r), Name(std::move(name)), Log(log), Fill(fill) {
        Options |= ofSelectable;
        // Every event class is let through, so that keys, commands, clicks and broadcasts can all
        // end up in the log.
        EventMask = 0xFFFF;
    }
    void HandleEvent(TEvent& e) override {
        // The base class goes first because it may use up the event itself, as with a click that
        // only selects the view. Such an event comes back as evNothing and is not logged, so the
        // log holds only what was left for the view to act on.
        TView::HandleEvent(e);
        if (e.What == evNothing)
            return;
        Log.push_back(Name);
        if (Consume)
            ClearEvent(e);
    }
    // One prepared row is written to all Size.Y rows. The attribute 0x1E is what the painting
    // tests expect wherever no shadow falls.
    void Draw() override {
        TDrawBuffer b;
        b.MoveChar(0, Fill, 0x1E, Size.X);
        WriteLine(0, 0, Size.X, Size.Y, b);
    }
    TPalette GetPalette() const override { return Palette; }

    std::string Name;
    std::vector<std::string>& Log;
    char Fill;
    bool Consume = false;
    TPalette Palette;
};

}  // namespace

TEST(TGroup, FocusedEventsRunPreFocusedPostInOrder) {
    std::vector<std::string> log;
    TGroup g(TRect(0, 0, 20, 10));
    auto* pre = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "pre", log));
    // Plain assignment, not |=, so the ofSelectable set by the constructor goes as well, and the
    // view takes part only through its phase. "focused" is inserted last and still selectable,
    // which makes it Current.
    pre->Options = ofPreProcess;
    auto* post = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "post", log));
    post->Options = ofPostProcess;
    auto* focused = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "focused", log));
    EXPECT_EQ(g.Current, focused);

    TEvent key = TEvent::Key(kbF3);
    g.HandleEvent(key);
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "focused", "post"}));

    log.clear();
    // Once the focused view clears the event, the post-process phase has nothing left to deliver,
    // so "post" is missing from the second log although it stood in the first.
    focused->Consume = true;
    TEvent command = TEvent::Command(cmSave);
    g.HandleEvent(command);
    EXPECT_EQ(log, (std::vector<std::string>{"pre", "focused"}));
    EXPECT_EQ(command.What, evNothing);
}

TEST(TGroup, MouseGoesToFrontViewUnderItAndSelectsIt) {
    std::vector<std::string> log;
    TGroup g(TRect(0, 0, 20, 10));
    g.State |= sfSelected;  // an unselected group takes a first click to select itself
    auto* back = g.Insert(std::make_unique<Probe>(TRect(0, 0, 10, 10), "back", log));
    g.Insert(std::make_unique<Probe>(TRect(5, 0, 15, 10), "front", log));
    // With ofFirstClick the click that selects the view is also handed on to it, so "back" is
    // logged below. The front view lacks the flag, and its selecting click leaves no entry.
    back->Options |= ofFirstClick;

    TEvent onlyBack = TEvent::MouseAt(evMouseDown, {2, 2});
    g.HandleEvent(onlyBack);
    EXPECT_EQ(g.Current, back);
    EXPECT_EQ(log, (std::vector<std::string>{"back"}));

    log.clear();
    // Column 7 lies in both views, as back covers columns 0 to 9 and front 5 to 14. The view
    // inserted later lies on top and gets the click, even though back is Current by now.
    TEvent overlap = TEvent::MouseAt(evMouseDown, {7, 2});
    g.HandleEvent(overlap);
    EXPECT_EQ(log, std::vector<std::string>{}) << "the front view takes the first click to select";
    EXPECT_NE(g.Current, back);
}

TEST(TGroup, BroadcastReachesEveryone) {
    std::vector<std::string> log;
    TGroup g(TRect(0, 0, 20, 10));
    g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "a", log));
    g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "b", log));
    TEvent e = TEvent::Broadcast(cmCommandSetChanged);
    g.HandleEvent(e);
    EXPECT_EQ(log.size(), 2u);
}

TEST(TGroup, SelectNextFollowsInsertionOrderAndSkipsHiddenViews) {
    std::vector<std::string> log;
    TGroup g(TRect(0, 0, 20, 10));
    auto* first = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "1", log));
    auto* second = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "2", log));
    auto* third = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "3", log));
    EXPECT_EQ(g.Current, third);
    // Third was inserted last, so going forward wraps round to first. With second hidden, the next
    // step goes from first straight to third, and the step backwards returns from third to first.
    g.SelectNext(true);
    EXPECT_EQ(g.Current, first);
    second->Hide();
    g.SelectNext(true);
    EXPECT_EQ(g.Current, third);
    g.SelectNext(false);
    EXPECT_EQ(g.Current, first);
}

// Restacking changes what is drawn on top, not the order Tab follows.
TEST(TGroup, SelectNextKeepsInsertionOrderAfterTheViewsAreRestacked) {
    std::vector<std::string> log;
    TGroup g(TRect(0, 0, 20, 10));
    auto* first = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "1", log));
    auto* second = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "2", log));
    auto* third = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "3", log));
    first->MakeFirst();
    second->PutInFrontOf(third);
    // Subviews lists the views from back to front. Insertion gives 1 2 3, MakeFirst on the first
    // makes it 2 3 1, and putting the second in front of the third makes it 3 2 1, the reverse of
    // the insertion order.
    ASSERT_EQ(g.Subviews(), (std::vector<TView*>{third, second, first}));
    std::vector<TView*> forwards, backwards;
    for (int i = 0; i < 3; ++i) {
        g.SelectNext(true);
        forwards.push_back(g.Current);
    }
    // The forward round ended on third, where it had begun, so the backward round starts there too
    // and yields second, first, third.
    for (int i = 0; i < 3; ++i) {
        g.SelectNext(false);
        backwards.push_back(g.Current);
    }
    EXPECT_EQ(forwards, (std::vector<TView*>{first, second, third}));
    EXPECT_EQ(backwards, (std::vector<TView*>{second, first, third}));
}

TEST(TGroup, RemoveHandsOwnershipBackAndDestroyDisposes) {
    std::vector<std::string> log;
    TGroup g(TRect(0, 0, 20, 10));
    auto* a = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "a", log));
    auto* b = g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "b", log));
    // The caller now owns the view. It stays alive through taken, which is why b may still be read
    // below, whereas a must not be followed after Destroy.
    std::unique_ptr<TView> taken = g.Remove(b);
    ASSERT_EQ(taken.get(), b);
    EXPECT_EQ(b->Owner, nullptr);
    EXPECT_EQ(g.Current, a) << "focus falls back to the remaining view";
    g.Destroy(a);
    EXPECT_TRUE(g.Subviews().empty());
    EXPECT_EQ(g.Current, nullptr);
}

TEST(TView, CommandSetChangesAreNoticed) {
    TView::DisableCommands({cmSave, cmCut});
    EXPECT_FALSE(TView::CommandEnabled(cmSave));
    EXPECT_FALSE(TView::CommandEnabled(cmCut));
    EXPECT_TRUE(TView::CommandEnabled(cmCopy));
    EXPECT_TRUE(TView::CommandSetChanged);
    // The flag stays set until someone clears it. It is reset here so that the next check can show
    // that disabling an already disabled command does not raise it again.
    TView::CommandSetChanged = false;
    TView::DisableCommand(cmSave);
    EXPECT_FALSE(TView::CommandSetChanged) << "no change, no notice";
    // The command set is static and shared by all views in the process, so the commands are
    // enabled again for the tests that run afterwards.
    TView::EnableCommands({cmSave, cmCut});
    EXPECT_TRUE(TView::CommandEnabled(cmSave));
    EXPECT_TRUE(TView::CommandSetChanged);
}

TEST(TView, ColoursMapThroughEveryOwnersPalette) {
    std::vector<std::string> log;
    class Root : public TGroup {
      public:
        using TGroup::TGroup;
        TPalette GetPalette() const override { return "\x11\x22\x33\x44"; }
    };
    Root root(TRect(0, 0, 10, 5));
    auto* inner = root.Insert(std::make_unique<TGroup>(TRect(0, 0, 5, 5)));
    auto* leaf = inner->Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "leaf", log));
    leaf->Palette = "\x02\x04";
    // Each byte of the pair is mapped by itself, with palette indices counted from 1. Low byte: 1
    // becomes 2 in the leaf, passes the plain group unchanged and becomes 0x22 in the root. High
    // byte: 2 becomes 4, then 0x44. Together that is 0x4422.
    EXPECT_EQ(leaf->GetColor(0x0201), 0x4422);
    EXPECT_EQ(leaf->MapColor(3), 0xCF) << "an index beyond the palette shows the error colour";
}

TEST(PaintViewTree, BackToFrontClippedWithShadow) {
    std::vector<std::string> log;
    TGroup root(TRect(0, 0, 8, 4));
    root.Insert(std::make_unique<Probe>(TRect(0, 0, 8, 4), "bg", log, '.'));
    // The window covers columns 1 to 3 of row 1. Its shadow is the same area moved 2 to the right
    // and 1 down, columns 3 to 5 of row 2, where it changes the attribute and leaves the dots
    // standing.
    auto* win = root.Insert(std::make_unique<Probe>(TRect(1, 1, 4, 2), "win", log, 'W'));
    win->State |= sfShadow;
    root.Insert(std::make_unique<Probe>(TRect(6, 2, 12, 9), "edge", log, 'E'));

    TScreenBuffer screen(8, 4);
    PaintViewTree(root, screen);
    EXPECT_EQ(screen.RowText(0), "........");
    EXPECT_EQ(screen.RowText(1), ".WWW....");
    EXPECT_EQ(screen.RowText(2), "......EE") << "a view is cut off at its owner's edge";
    EXPECT_EQ(screen.At(3, 2).Attr, ShadowAttr);
    EXPECT_EQ(screen.At(4, 2).Attr, ShadowAttr);
    EXPECT_EQ(screen.At(2, 2).Attr, 0x1E) << "the shadow starts ShadowSize.X to the right";
    EXPECT_EQ(screen.At(5, 2).Attr, ShadowAttr);
    EXPECT_EQ(screen.At(4, 1).Attr, 0x1E) << "the shadow starts ShadowSize.Y further down";
}

TEST(PaintViewTree, WritesAreClippedAtEveryEdgeOfOwnerAndScreen) {
    // The root is larger than the screen: what lies beyond the screen is cut off there.
    struct TCase {
        TRect Bounds;
        std::vector<std::string> Rows;
    };
    // The screen shows columns 0 to 5 and rows 0 to 2 of the root. The view at column 7 lies
    // inside the root but wholly off the screen, so nothing of it may appear.
    const TCase cases[] = {
        {TRect(-2, 1, 2, 2), {"......", "XX....", "......"}},
        {TRect(1, -3, 3, 1), {".XX...", "......", "......"}},
        {TRect(4, 1, 9, 2), {"......", "....XX", "......"}},
        {TRect(2, 2, 4, 9), {"......", "......", "..XX.."}},
        {TRect(-5, -5, 20, 20), {"XXXXXX", "XXXXXX", "XXXXXX"}},
        {TRect(7, 0, 9, 3), {"......", "......", "......"}},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> log;
        TGroup root(TRect(0, 0, 8, 4));
        root.Insert(std::make_unique<Probe>(TRect(0, 0, 8, 4), "bg", log, '.'));
        auto* view = root.Insert(std::make_unique<Probe>(c.Bounds, "view", log, 'X'));
        // The shadow makes the painter write past the edges a second time, at shifted places. Only
        // characters are compared below, so its attributes do not affect the expected rows.
        view->State |= sfShadow;
        TScreenBuffer screen(6, 3);
        PaintViewTree(root, screen);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(screen.RowText(y), c.Rows[static_cast<std::size_t>(y)]) << y;
    }
}

TEST(TGroup, DataExchangeFollowsInsertionOrder) {
    class Field : public TView {
      public:
        explicit Field(TDataField initial) : TView(TRect(0, 0, 1, 1)), Value(std::move(initial)) {}
        std::size_t DataSize() override { return 1; }
        void GetData(TDataRecord& r) override { r.push_back(Value); }
        // The index is shared by all views of the group, so each must move it on by exactly its
        // DataSize for the next one to find its own entry.
        void SetData(const TDataRecord& r, std::size_t& i) override { Value = r[i++]; }
        TDataField Value;
    };
    TGroup g(TRect(0, 0, 10, 10));
    auto* text = g.Insert(std::make_unique<Field>(ShortString("a")));
    g.Insert(std::make_unique<TView>(TRect(0, 0, 1, 1)));
    auto* bits = g.Insert(std::make_unique<Field>(std::uint32_t{0}));
    text->MakeFirst();  // Z order must not matter

    std::size_t index = 0;
    // The text field takes entry 0, the plain view between the fields takes none, and the bits
    // take entry 1, which leaves the index at 2.
    g.SetData(TDataRecord{ShortString("suche"), std::uint32_t{3}}, index);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(std::get<std::uint32_t>(bits->Value), 3u);
    TDataRecord out;
    g.GetData(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::get<ShortString>(out[0]), "suche");
}

TEST(TGroup, ABroadcastSkipsAViewDestroyedOnTheWay) {
    std::vector<std::string> log;
    TGroup g(TRect(0, 0, 20, 10));
    g.Insert(std::make_unique<Probe>(TRect(0, 0, 1, 1), "back", log));
    class Destroyer : public TView {
      public:
        using TView::TView;
        void HandleEvent(TEvent&) override {
            if (Victim != nullptr)
                Owner->Destroy(Victim);
            // The pointer dangles once the view is destroyed. Clearing it keeps a later event from
            // destroying the same view twice.
            Victim = nullptr;
        }
        TView* Victim = nullptr;
    };
    // Taken while "back" is the only view, so the front of the list is certain to be the one
    // meant.
    TView* victim = g.Subviews().front();
    auto* destroyer = g.Insert(std::make_unique<Destroyer>(TRect(0, 0, 1, 1)));
    destroyer->EventMask = 0xFFFF;
    destroyer->Victim = victim;
    TEvent e = TEvent::Broadcast(cmCommandSetChanged);
    g.HandleEvent(e);  // the front view goes first and destroys the back one
    EXPECT_TRUE(log.empty()) << "the destroyed view was not called";
    EXPECT_EQ(g.Subviews().size(), 1u);
}
