// The status line: the definition chosen by help context, its row on screen, its keys (shown or
// not) turned into commands, clicks on its items, and following the modal view's context.
#include <gtest/gtest.h>

#include "tests/framework/menus/menu_test_support.h"

using namespace menutest;

namespace {

using StatusLine = MenuTest;

std::string Padded(const std::string& utf8, int width = 80) {
    return utf8 + std::string(static_cast<std::size_t>(width) - cp437::FromUtf8(utf8).size(), ' ');
}

TEST_F(StatusLine, DefinitionIsTheFirstWhoseRangeHoldsTheHelpContext) {
    struct Case {
        std::uint16_t HelpCtx;
        int Def;
    } cases[] = {{0, 1}, {hcExit, 0}, {hcBar, 2}, {1, 2}, {3000, 2}, {65535, 2}};
    TScriptedRoot root;
    root.AddStatusLine();
    for (const Case& c : cases) {
        root.Focus->HelpCtx = c.HelpCtx;
        root.Status->Update();
        EXPECT_EQ(root.StatusDefIndex(), c.Def) << c.HelpCtx;
    }

    // No range holds the context: nothing shown, no key taken.
    TStatusLine only(TRect(0, 0, 80, 1), {{5, 9, {{"~F2~ Save", kbF2, cmSave}}}});
    EXPECT_EQ(only.CurrentDef(), nullptr);
    TEvent key = TEvent::Key(kbF2);
    only.HandleEvent(key);
    EXPECT_EQ(key.What, evKeyDown);
}

TEST_F(StatusLine, RowShowsTheItemsWithTextOfTheDefinition) {
    struct Case {
        bool Wide;
        std::uint16_t HelpCtx;
        std::string Row;
        int HotX = 1;  // the first tilde part
    } cases[] = {
        // "~F10~ Menu" just fits, its closing blank falls off the row; after a wider item it
        // would end beyond column 80: it is left out, its key still works.
        {false, 0,
         " Menu │  F2 Save  F3 Open  Alt-F3 Close frame  F5 Zoom  F6 Next window  F10 Menu"},
        {true, 0, " Menu │  F2 Save  F3 Open  Alt-F3 Close frame  F5 Zoom  F6 Next windows "},
        {false, hcBar, " Test │ F1 Info  Esc Back  Alt-X Exit  Alt-F1 Help ", 8},
        {false, hcExit, " Alt-X Really exit?  Esc Cancel "},
    };
    for (const Case& c : cases) {
        TScriptedRoot root;
        root.AddStatusLine(c.Wide);
        root.Focus->HelpCtx = c.HelpCtx;
        root.Status->Update();
        TScreenBuffer s = root.Paint();
        EXPECT_EQ(Cells(s, 0, 24, 80), Padded(c.Row));
        EXPECT_EQ(s.At(0, 24).Attr, 0x70);
        EXPECT_EQ(s.At(c.HotX, 24).Attr, 0x74);
        EXPECT_EQ(s.At(c.HotX - 1, 24).Attr, 0x70);
        EXPECT_EQ(s.At(79, 24).Attr, 0x70);
    }
}

TEST_F(StatusLine, KeysOfTheShownDefinitionBecomeCommands) {
    struct Case {
        std::uint16_t HelpCtx;
        TKeyCode Key;
        TCommand Command;  // 0: the key passes on
    } cases[] = {
        {0, kbF10, cmMenu},
        {0, kbF2, cmSave},
        {0, kbF3, cmLoad},
        {0, kbAltF3, cmClose},
        {0, kbF5, cmZoom},
        {0, kbF6, cmNext},
        {0, kbCtrlF5, cmResize},
        {0, kbF1, 0},
        {0, kbEsc, 0},
        {0, kbAltX, 0},
        {hcBar, kbF1, cmInfo},
        {hcBar, kbEsc, cmCancel},
        {hcBar, kbAltX, cmQuit},
        {hcBar, kbAltF1, cmManual},
        {hcBar, kbF10, 0},
        {hcBar, kbF2, 0},
        {hcExit, kbAltX, cmQuit},
        {hcExit, kbEsc, cmCancel},
        {hcExit, kbF1, 0},
    };
    TScriptedRoot root;
    root.AddStatusLine();
    for (const Case& c : cases) {
        root.Focus->HelpCtx = c.HelpCtx;
        TEvent e = TEvent::Key(c.Key);
        root.Status->HandleEvent(e);  // follows the help context before it looks
        if (c.Command == 0) {
            EXPECT_EQ(e.What, evKeyDown) << c.HelpCtx << " " << c.Key;
        } else {
            EXPECT_EQ(e.What, evCommand) << c.HelpCtx << " " << c.Key;
            EXPECT_EQ(e.Message.Command, c.Command) << c.HelpCtx << " " << c.Key;
        }
    }

    // A disabled command's key passes on and its item is dimmed.
    root.Focus->HelpCtx = 0;
    TView::DisableCommand(cmSave);
    TEvent e = TEvent::Key(kbF2);
    root.Status->HandleEvent(e);
    EXPECT_EQ(e.What, evKeyDown);
    EXPECT_EQ(root.Paint().At(13, 24).Attr, 0x78);
}

// A modal box gets every command; those it would not act on are dimmed and pass their keys,
// and once it is gone they act again.
TEST_F(StatusLine, ItemsTheModalBoxDoesNotTakeAreDimmedAndPassTheirKeys) {
    class TBox : public TView {
      public:
        using TView::TView;
        bool TakesCommand(TCommand command) const override { return command == cmClose; }
    };
    TScriptedRoot root;
    root.AddStatusLine();
    TBox box(TRect(10, 5, 40, 15));
    struct Case {
        TKeyCode Key;
        TCommand Command;  // 0: the key passes on, its item dimmed
        int X;             // a cell of its item, off the hot part
    } cases[] = {
        {kbF2, 0, 13}, {kbF3, 0, 22}, {kbF10, 0, 6}, {kbAltF3, cmClose, 35}, {kbCtrlF5, 0, -1},
    };
    TView* before = TView::TheTopView;
    TView::TheTopView = &box;
    root.Status->Update();
    const TScreenBuffer s = root.Paint();
    for (const Case& c : cases) {
        TEvent e = TEvent::Key(c.Key);
        root.Status->HandleEvent(e);
        EXPECT_EQ(e.What, c.Command == 0 ? evKeyDown : evCommand) << c.Key;
        if (c.X >= 0) {
            EXPECT_EQ(s.At(c.X, 24).Attr, c.Command == 0 ? 0x78 : 0x70) << c.Key;
        }
    }
    TView::TheTopView = before;
    root.Status->Update();
    EXPECT_EQ(root.Paint().At(13, 24).Attr, 0x70);
    TEvent e = TEvent::Key(kbF2);
    root.Status->HandleEvent(e);
    EXPECT_EQ(e.What, evCommand);
}

TEST_F(StatusLine, ReleasingTheMouseOnAnItemFiresIt) {
    // Row: "Menu │" 0-7, "F2 Save" 8-16, "F3 Open" 17-25, "F10 Menu" 71-79; in the wide
    // definition "F10 Menu" is not shown. The points are off the hot parts.
    struct Case {
        const char* Name;
        bool Wide;
        std::vector<TPoint> Path;  // press, moves, release
        std::uint8_t Pressed;      // attribute under the button before the release
        std::vector<TCommand> Fired;
    } cases[] = {
        {"click", false, {{13, 24}, {13, 24}}, 0x20, {cmSave}},
        {"first F10 item", false, {{6, 24}, {6, 24}}, 0x20, {cmMenu}},
        {"second F10 item", false, {{77, 24}, {77, 24}}, 0x20, {cmMenu}},
        {"drag to a neighbour", false, {{13, 24}, {15, 24}, {22, 24}, {22, 24}}, 0x20, {cmLoad}},
        {"release elsewhere", false, {{13, 24}, {40, 10}}, 0x20, {}},
        {"where an item did not fit", true, {{77, 24}, {77, 24}}, 0x70, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedRoot root;
        root.AddStatusLine(c.Wide);
        root.Mouse(evMouseDown, c.Path.front());
        for (std::size_t i = 1; i + 1 < c.Path.size(); ++i)
            root.Mouse(evMouseMove, c.Path[i]);
        root.Check([&] {
            TPoint at = c.Path[c.Path.size() - 2];
            EXPECT_EQ(root.Paint().At(at.X, 24).Attr, c.Pressed);
        });
        root.Mouse(evMouseUp, c.Path.back(), 0);
        root.Run();
        EXPECT_EQ(root.Fired, c.Fired);
        EXPECT_EQ(root.Paint().At(13, 24).Attr, 0x70);  // nothing left highlighted
    }

    // A disabled item is shown dimmed while pressed and does not fire.
    TScriptedRoot root;
    root.AddStatusLine();
    TView::DisableCommand(cmSave);
    root.Mouse(evMouseDown, {13, 24});
    root.Check([&] { EXPECT_EQ(root.Paint().At(13, 24).Attr, 0x28); });
    root.Mouse(evMouseUp, {13, 24}, 0);
    root.Run();
    EXPECT_TRUE(root.Fired.empty());
}

TEST_F(StatusLine, RedrawsOnlyWhenTheContextOrTheCommandsChange) {
    TScriptedRoot root;
    root.AddStatusLine();
    TView::RepaintPending = false;
    root.Status->Update();
    EXPECT_FALSE(TView::RepaintPending);
    root.Focus->HelpCtx = hcBar;
    root.Status->Update();
    EXPECT_TRUE(TView::RepaintPending);

    TView::RepaintPending = false;
    TEvent changed = TEvent::Broadcast(cmCommandSetChanged);
    root.HandleEvent(changed);
    EXPECT_TRUE(TView::RepaintPending);
}

TEST_F(StatusLine, HintFollowsTheItems) {
    class THintLine : public TStatusLine {
      public:
        using TStatusLine::TStatusLine;
        ShortString Hint(std::uint16_t helpCtx) override {
            return helpCtx == hcExit ? "Ends the program" : "";
        }
    };
    TScriptedRoot root;
    root.Status =
        root.Insert(std::make_unique<THintLine>(TRect(0, 24, 80, 25), BuildStatusDefs(true)));
    root.Focus->HelpCtx = hcExit;
    root.Status->Update();
    EXPECT_EQ(Cells(root.Paint(), 0, 24, 80),
              Padded(" Alt-X Really exit?  Esc Cancel │ Ends the program"));
    root.Focus->HelpCtx = 0;
    root.Status->Update();
    EXPECT_EQ(Cells(root.Paint(), 74, 24, 6), "      ");
}

}  // namespace
