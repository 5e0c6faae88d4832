// Menu boxes on screen: frame, shadow, hints right-aligned, separators joined to the frame,
// highlighted and dimmed items, code page 437 texts; nested submenus; the builders; redrawing
// when commands change.
#include <gtest/gtest.h>

#include "tests/framework/menus/menu_test_support.h"

using namespace menutest;

namespace {

using MenuBox = MenuTest;

// Opens bar entry `letter` with Alt, runs `check` while it is open, then closes it.
void WithOpenBox(TScriptedRoot& root, char letter, const std::function<void()>& check) {
    root.Keys({AltLetter(letter)});
    root.Check(check);
    root.Keys({kbEsc, kbEsc});
    root.Run();
}

TEST_F(MenuBox, FileBoxPicture) {
    TScriptedRoot root;
    root.AddMenuBar();
    WithOpenBox(root, 'F', [&] {
        TScreenBuffer s = root.Paint();
        const std::vector<std::string> picture = {
            " ┌─────────────┐ ", " │ Open...  F3 │ ", " │ New    New! │ ", " ├─────────────┤ ",
            " │ Save     F2 │ ", " │ Save as...  │ ", " ├─────────────┤ ", " │ Shell       │ ",
            " │ Exit  Alt-X │ ", " └─────────────┘ ",
        };
        for (int y = 0; y < static_cast<int>(picture.size()); ++y) {
            EXPECT_EQ(Cells(s, 6, 1 + y, 17), picture[static_cast<std::size_t>(y)]) << y;
        }
        // The shadow darkens two columns at the right and the row below, keeping the text.
        EXPECT_EQ(s.At(24, 2).Attr, ShadowAttr);
        EXPECT_EQ(s.At(15, 11).Attr, ShadowAttr);
        EXPECT_NE(s.At(7, 11).Attr, ShadowAttr);
        // The first item is highlighted from the frame to the frame; its hot letter stands out.
        EXPECT_EQ(s.At(8, 2).Attr, 0x20);
        EXPECT_EQ(s.At(10, 2).Attr, 0x20);  // 'p' of Open
        EXPECT_EQ(s.At(9, 2).Attr, 0x24);   // the hot 'O'
        EXPECT_EQ(s.At(7, 2).Attr, 0x70);   // the frame keeps the normal colour
        EXPECT_EQ(s.At(9, 3).Attr, 0x74);   // hot 'N' of an item not highlighted
        // The bar shows its entry highlighted.
        EXPECT_EQ(s.At(8, 0).Attr, 0x24);
        EXPECT_EQ(s.At(9, 0).Attr, 0x20);
    });
}

TEST_F(MenuBox, EveryHintEndsOneBlankBeforeTheRightFrame) {
    // For each submenu: open it, find each item's row and check the hint's position.
    TScriptedRoot root;
    root.AddMenuBar();
    TMenu& bar = *root.Bar->Menu;
    for (const TMenuItem& title : bar.Items) {
        if (!title.IsSubMenu())
            continue;
        WithOpenBox(root, title.HotLetter(), [&] {
            TMenuView* box = root.OpenBox();
            ASSERT_NE(box, nullptr);
            TScreenBuffer s = root.Paint();
            TRect r = box->GetBounds();
            for (std::size_t i = 0; i < title.SubMenu->Items.size(); ++i) {
                const TMenuItem& item = title.SubMenu->Items[i];
                std::string row = s.RowText(r.A.Y + 1 + static_cast<int>(i))
                                      .substr(static_cast<std::size_t>(r.A.X),
                                              static_cast<std::size_t>(r.B.X - r.A.X));
                if (item.IsSeparator()) {
                    EXPECT_EQ(row.substr(1, 2), "\xC3\xC4");
                    EXPECT_EQ(row.substr(row.size() - 3, 2), "\xC4\xB4");
                    continue;
                }
                std::string hint = item.Param.str();
                EXPECT_EQ(row.substr(row.size() - 3 - hint.size(), hint.size() + 3),
                          hint + " \xB3 ")
                    << item.Name.str();
                EXPECT_EQ(row.substr(0, 3), " \xB3 ");
            }
        });
    }
}

TEST_F(MenuBox, CodePage437TextsAreDrawnAsTheirBytes) {
    TScriptedRoot root;
    root.AddMenuBar();
    WithOpenBox(root, 'W', [&] {
        // The Window entry is at x 19, its box at x 18.
        EXPECT_EQ(Cells(root.Paint(), 18, 4, 19), " │ Übersicht     │ ");
    });
}

TEST_F(MenuBox, DisabledItemsAreDimmedAndFollowTheCommandSet) {
    TScriptedRoot root;
    root.AddMenuBar();
    TView::DisableCommands({cmSave, cmSaveAs});
    TEvent changed = TEvent::Broadcast(cmCommandSetChanged);
    TView::RepaintPending = false;
    root.HandleEvent(changed);
    EXPECT_TRUE(TView::RepaintPending);
    WithOpenBox(root, 'F', [&] {
        TScreenBuffer s = root.Paint();
        for (int x = 8; x < 21; ++x) {
            EXPECT_EQ(s.At(x, 5).Attr, 0x78) << x;  // Save, hot letter and hint too
        }
        EXPECT_EQ(s.At(9, 6).Attr, 0x78);  // Save as
        EXPECT_EQ(s.At(9, 8).Attr, 0x70);  // Shell
    });
    // Highlighted while disabled: the selected-disabled colour.
    root.Keys({AltLetter('F'), kbHome, kbDown, kbDown});
    root.Check([&] { EXPECT_EQ(root.Paint().At(10, 5).Attr, 0x28); });
    root.Keys({kbEsc, kbEsc});
    root.Run();

    TView::EnableCommands({cmSave, cmSaveAs});
    root.HandleEvent(changed);
    // Opens on Save again (the remembered item): highlighted, no longer dimmed.
    WithOpenBox(root, 'F', [&] { EXPECT_EQ(root.Paint().At(9, 5).Attr, 0x24); });
}

TEST_F(MenuBox, NestedSubmenuOpensBesideItsItemAndClosesOneLevel) {
    constexpr TCommand cmOne = 200, cmTwo = 201;
    constexpr std::uint16_t hcTools = 300, hcTwo = 301;
    TScriptedRoot root;
    root.Bar = root.Insert(std::make_unique<TMenuBar>(
        TRect(0, 0, 80, 1),
        NewMenu(TSubMenu(
            "~T~ools", kbNoKey, hcTools,
            NewMenu(TMenuItem("~O~ne", cmOne, kbNoKey),
                    TSubMenu("~M~ore", kbNoKey, 0,
                             NewMenu(TMenuItem("~T~wo", cmTwo, kbCtrlF1, hcTwo, "Ctrl-F1"))))))));
    root.Keys({AltLetter('T'), kbDown, kbEnter});
    root.Check([&] {
        TMenuView* inner = root.OpenBox();
        ASSERT_NE(inner, nullptr);
        ASSERT_NE(inner->ParentMenu, root.Bar);
        EXPECT_EQ(inner->GetHelpCtx(), hcTwo);
        TScreenBuffer s = root.Paint();
        // The outer box at x 0 shows the arrow; the inner one hangs below "More" from x 2.
        EXPECT_EQ(Cells(s, 0, 3, 13), " │ More  ► │ ");
        EXPECT_EQ(Cells(s, 2, 4, 18), " ┌──────────────┐ ");
        EXPECT_EQ(Cells(s, 2, 5, 18), " │ Two  Ctrl-F1 │ ");
    });
    root.Keys({kbEsc});
    root.Check([&] {
        ASSERT_NE(root.OpenBox(), nullptr);
        EXPECT_EQ(root.OpenBox()->ParentMenu, root.Bar);
        // "More" has no context of its own: the title's.
        EXPECT_EQ(root.OpenBox()->GetHelpCtx(), hcTools);
    });
    root.Keys({'m', 't'});
    root.Run();
    EXPECT_EQ(root.Fired, (std::vector<TCommand>{cmTwo}));

    TEvent key = TEvent::Key(kbCtrlF1);
    root.Bar->HandleEvent(key);
    EXPECT_EQ(root.Pending.Message.Command, cmTwo);
}

TEST_F(MenuBox, BoxKeepsInsideTheSpaceItIsGiven) {
    TMenu menu(std::vector<TMenuItem>{});
    menu.Items.emplace_back("~L~ong item name", cmOK, kbNoKey, 0, "Hint");
    // Offered space too narrow on the right and too short below: the box moves left and up.
    TMenuBox box(TRect(70, 23, 80, 25), &menu, nullptr);
    EXPECT_EQ(box.GetBounds(), TRect(54, 22, 80, 25));
    TMenuBox fits(TRect(0, 1, 80, 25), &menu, nullptr);
    EXPECT_EQ(fits.GetBounds(), TRect(0, 1, 26, 4));
}

}  // namespace
