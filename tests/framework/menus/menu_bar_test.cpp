// The menu bar: its row on screen, the keys of the whole tree turned into commands, and the
// modal run with keyboard and mouse (pull-downs, moving across entries, choosing, leaving) with
// the help context it reports to the status line.
#include <gtest/gtest.h>

#include "tests/framework/menus/menu_test_support.h"

using namespace menutest;

namespace {

using MenuBar = MenuTest;

TEST_F(MenuBar, RowShowsEntriesTwoBlanksApartWithoutHints) {
    TScriptedRoot root;
    root.AddMenuBar();
    TScreenBuffer s = root.Paint();
    const std::string row = "  Info  File  Edit  Window  Undo  Help";
    EXPECT_EQ(Cells(s, 0, 0, 80), row + std::string(80 - row.size(), ' '));
    // Hot letters in the shortcut colour, the rest in the normal one.
    EXPECT_EQ(s.At(8, 0).Attr, 0x74);  // F of File
    EXPECT_EQ(s.At(9, 0).Attr, 0x70);
    EXPECT_EQ(s.At(3, 0).Attr, 0x70);  // no hot letter in the first entry

    // A command entry whose command is disabled is dimmed on the bar.
    TView::DisableCommand(cmUndo);
    root.Idle();
    s = root.Paint();
    EXPECT_EQ(Cells(s, 27, 0, 6), " Undo ");
    for (int x = 27; x < 33; ++x)
        EXPECT_EQ(s.At(x, 0).Attr, 0x78) << x;
    EXPECT_EQ(s.At(34, 0).Attr, 0x74);  // H of Help
}

TEST_F(MenuBar, ItemKeysAnywhereInTheTreeBecomeCommands) {
    TScriptedRoot root;
    root.AddMenuBar();
    int bound = 0;
    for (const TMenuRow& row : MenuRows()) {
        if (row.Key == kbNoKey)
            continue;
        ++bound;
        TEvent e = TEvent::Key(row.Key);
        root.Bar->HandleEvent(e);
        EXPECT_EQ(e.What, evNothing) << row.Text;
        EXPECT_EQ(root.Pending.What, evCommand) << row.Text;
        EXPECT_EQ(root.Pending.Message.Command, row.Command) << row.Text;
        root.Pending = TEvent();
    }
    EXPECT_EQ(bound, 13);

    // Keys nobody binds pass on untouched.
    for (TKeyCode k : {kbF4, kbF10, AltLetter('B'), kbEnter}) {
        TEvent e = TEvent::Key(k);
        root.Bar->HandleEvent(e);
        EXPECT_EQ(e.What, evKeyDown);
        EXPECT_EQ(root.Pending.What, evNothing);
    }
}

TEST_F(MenuBar, KeysOfDisabledCommandsDoNotFire) {
    TScriptedRoot root;
    root.AddMenuBar();
    TView::DisableCommands({cmSave, cmUndo});
    for (TKeyCode k : {kbF2, kbF9}) {
        TEvent e = TEvent::Key(k);
        root.Bar->HandleEvent(e);
        EXPECT_EQ(e.What, evKeyDown);
        EXPECT_EQ(root.Pending.What, evNothing);
    }
    // Both F9 items carry cmUndo; enabling it again makes the first one fire.
    TView::EnableCommand(cmUndo);
    TEvent e = TEvent::Key(kbF9);
    root.Bar->HandleEvent(e);
    EXPECT_EQ(root.Pending.Message.Command, cmUndo);
}

TEST_F(MenuBar, AltLetterPullsDownAndEscClosesOneLevel) {
    TScriptedRoot root;
    root.AddMenuBar();
    root.Keys({AltLetter('F')});
    root.Check([&] {
        ASSERT_NE(root.OpenBox(), nullptr);
        EXPECT_EQ(root.Bar->Current, 1);
        EXPECT_EQ(root.OpenBox()->Current, 0);
        EXPECT_EQ(TView::TheTopView, root.OpenBox());
    });
    root.Keys({kbEsc});
    root.Check([&] {
        EXPECT_EQ(root.OpenBox(), nullptr);
        EXPECT_EQ(TView::TheTopView, root.Bar);
        EXPECT_EQ(root.Bar->Current, 1);
    });
    root.Keys({kbEsc});
    root.Run();
    EXPECT_EQ(TView::TheTopView, nullptr);
    EXPECT_EQ(root.Bar->Current, -1);
    EXPECT_TRUE(root.Fired.empty());
}

TEST_F(MenuBar, F10HighlightsTheBarAndArrowsMoveAndPullDown) {
    TScriptedRoot root;
    root.AddMenuBar();
    root.AddStatusLine();
    root.Keys({kbF10});
    root.Check([&] {
        EXPECT_EQ(TView::TheTopView, root.Bar);
        EXPECT_EQ(root.Bar->Current, 0);
        EXPECT_EQ(root.OpenBox(), nullptr);
        EXPECT_EQ(root.StatusDefIndex(), 2);  // the first entry's context, hcBar
    });
    root.Keys({kbRight});
    root.Check([&] {
        EXPECT_EQ(root.Bar->Current, 1);
        EXPECT_EQ(root.OpenBox(), nullptr);
    });
    root.Keys({kbDown});
    root.Check([&] { ASSERT_NE(root.OpenBox(), nullptr); });
    // Right and Left move across the bar and pull the neighbour's menu down.
    root.Keys({kbRight});
    root.Check([&] {
        EXPECT_EQ(root.Bar->Current, 2);
        ASSERT_NE(root.OpenBox(), nullptr);
        EXPECT_EQ(root.OpenBox()->Menu, root.Bar->Menu->Items[2].SubMenu.get());
    });
    root.Keys({kbLeft, kbLeft});
    root.Check([&] {
        EXPECT_EQ(root.Bar->Current, 0);  // "Info" is a command: nothing to pull down
        EXPECT_EQ(root.OpenBox(), nullptr);
    });
    root.Keys({kbLeft});
    root.Check([&] { EXPECT_EQ(root.Bar->Current, 5); });  // round to the last entry
    root.Keys({kbRight, kbRight});
    root.Check([&] { EXPECT_NE(root.OpenBox(), nullptr); });
    root.Keys({kbDown, kbEnter});
    root.Run();
    EXPECT_EQ(root.Fired, (std::vector<TCommand>{cmNewText}));
    EXPECT_EQ(TView::TheTopView, nullptr);
}

TEST_F(MenuBar, ChoosingByLetterEnterAndKeyInsideTheMenu) {
    struct Case {
        std::vector<TKeyCode> Keys;
        TCommand Fired;
    } cases[] = {
        {{AltLetter('W'), 'z'}, cmZoom},                  // hot letter without Alt
        {{AltLetter('W'), 'Z'}, cmZoom},                  // in either case
        {{AltLetter('F'), AltLetter('E'), 'c'}, cmCopy},  // Alt switches to another entry
        {{AltLetter('W'), '!'}, cmSign},                  // any character can be the letter
        {{AltLetter('F'), kbEnd, kbUp, kbEnter}, cmShell},
        {{AltLetter('F'), kbHome, kbDown, kbDown, kbEnter}, cmSave},  // skips lines
        {{AltLetter('E'), kbUp, kbEnter}, cmUndo},  // Up from the first goes round
        {{AltLetter('E'), kbF5}, cmZoom},           // item keys work in the menu too
        {{AltLetter('H')}, cmManual},               // a command entry on the bar
        {{kbF10, kbEnter}, cmInfo},
    };
    for (const Case& c : cases) {
        TScriptedRoot root;
        root.AddMenuBar();
        root.AddStatusLine();
        for (TKeyCode k : c.Keys)
            root.Push(TEvent::Key(k));
        root.Run();
        EXPECT_EQ(root.Fired, (std::vector<TCommand>{c.Fired})) << c.Keys.size();
        EXPECT_EQ(root.OpenBox(), nullptr);
        EXPECT_EQ(TView::TheTopView, nullptr);
    }
}

TEST_F(MenuBar, DisabledItemsCanBeHighlightedButNotChosen) {
    TScriptedRoot root;
    root.AddMenuBar();
    TView::DisableCommands({cmSave, cmSaveAs});
    root.Idle();
    // 's' finds no enabled item; Enter on the highlighted Save does nothing.
    root.Keys({AltLetter('F'), 's', kbDown, kbDown, kbEnter});
    root.Check([&] {
        ASSERT_NE(root.OpenBox(), nullptr);
        EXPECT_EQ(root.OpenBox()->Current, 3);
        EXPECT_EQ(root.OpenBox()->CurrentItem()->Command, cmSave);
    });
    root.Keys({kbEsc, kbEsc});
    root.Run();
    EXPECT_TRUE(root.Fired.empty());
}

TEST_F(MenuBar, CommandFromTheStatusLineLeavesTheMenu) {
    // Inside a menu the status line shows definition 3: Esc there is cmCancel and closes the
    // whole menu, F1 closes it and gives its command.
    struct Case {
        TKeyCode Key;
        TCommand Fired;
    } cases[] = {{kbEsc, cmCancel}, {kbF1, cmInfo}, {kbAltX, cmQuit}};
    for (const Case& c : cases) {
        TScriptedRoot root;
        root.AddMenuBar();
        root.AddStatusLine();
        root.Keys({AltLetter('E'), kbDown});
        root.Check([&] { EXPECT_EQ(root.StatusDefIndex(), 2); });
        root.Keys({c.Key});
        root.Run();
        EXPECT_EQ(root.Fired, (std::vector<TCommand>{c.Fired}));
        EXPECT_EQ(TView::TheTopView, nullptr);
    }
}

TEST_F(MenuBar, HelpContextFollowsTheHighlightedItem) {
    TScriptedRoot root;
    root.AddMenuBar();
    root.AddStatusLine();
    std::vector<std::pair<std::uint16_t, int>> seen;
    auto record = [&] {
        seen.emplace_back(root.Status->TopView()->GetHelpCtx(), root.StatusDefIndex());
    };
    root.Check(record);           // no menu: the desktop's context
    root.Keys({AltLetter('F')});  // "Open" has none: the title's
    root.Check(record);
    root.Keys({kbEnd});  // "Exit"
    root.Check(record);
    root.Keys({kbUp});  // "Shell"
    root.Check(record);
    root.Keys({kbRight, kbEnd});  // Edit, "Undo" has its own hcBar
    root.Check(record);
    root.Keys({kbLeft, kbEnd});  // back to Exit: Esc is now "Cancel"
    root.Check(record);
    root.Keys({kbEsc});
    root.Check(record);
    root.Run();
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::uint16_t, int>>{
                  {0, 1}, {hcBar, 2}, {hcExit, 0}, {hcBar, 2}, {hcBar, 2}, {hcExit, 0}, {0, 1}}));
    EXPECT_EQ(root.Fired, (std::vector<TCommand>{cmCancel}));
}

TEST_F(MenuBar, MouseOpensDragsChoosesAndClosesOutside) {
    // Bar entries: Info 1-6, File 7-12, Edit 13-18, Window 19-26. The File box stands at x 6
    // (items from x 8, Save on row 5, Exit on row 9), the Edit box at x 12.
    struct Case {
        const char* Name;
        std::function<void(TScriptedRoot&)> Script;
        std::vector<TCommand> Fired;
    } cases[] = {
        {"click title, then item",
         [](TScriptedRoot& r) {
             r.Click({9, 0});
             r.Check([&r] {
                 ASSERT_NE(r.OpenBox(), nullptr);
                 EXPECT_EQ(r.OpenBox()->Current, 0);
             });
             r.Click({12, 9});  // "Exit"
         },
         {cmQuit}},
        {"drag across the bar into a box",
         [](TScriptedRoot& r) {
             r.Mouse(evMouseDown, {9, 0});
             r.Mouse(evMouseMove, {16, 0});
             r.Check([&r] {
                 EXPECT_EQ(r.Bar->Current, 2);
                 EXPECT_NE(r.OpenBox(), nullptr);
             });
             r.Mouse(evMouseMove, {18, 3});
             r.Check([&r] { EXPECT_EQ(r.OpenBox()->Current, 1); });
             r.Mouse(evMouseUp, {18, 3}, 0);
         },
         {cmCopy}},
        {"click outside closes",
         [](TScriptedRoot& r) {
             r.Click({9, 0});
             r.Click({60, 12});
         },
         {}},
        {"release on a separator closes",
         [](TScriptedRoot& r) {
             r.Mouse(evMouseDown, {9, 0});
             r.Mouse(evMouseMove, {12, 4});
             r.Mouse(evMouseUp, {12, 4}, 0);
         },
         {}},
        {"disabled item does not fire",
         [](TScriptedRoot& r) {
             TView::DisableCommand(cmSave);
             r.Click({9, 0});
             r.Click({12, 5});  // "Save": the menu stays open
             r.Check([&r] { EXPECT_NE(r.OpenBox(), nullptr); });
             r.Keys({kbEsc, kbEsc});
         },
         {}},
        {"command entry on the bar",
         [](TScriptedRoot& r) {
             r.Click({3, 0});
         },
         {cmInfo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TView::SetCommands(TCommandSet::All());
        TScriptedRoot root;
        root.AddMenuBar();
        c.Script(root);
        root.Run();
        EXPECT_EQ(root.Fired, c.Fired);
        EXPECT_EQ(TView::TheTopView, nullptr);
        EXPECT_EQ(root.OpenBox(), nullptr);
    }
}

}  // namespace
