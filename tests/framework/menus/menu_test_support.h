// Test support for the menus: a root group that plays a script of events the way the program's
// loop hands them out (a put-back event first, key and mouse-down events offered to the status
// line first, "idle" moments that update the status line and run a check), and a small menu
// tree and status definitions of the tests' own, written as tables and built with the builders.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/code_page_437.h"
#include "framework/core/group.h"
#include "framework/core/palettes.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/menu_box.h"
#include "framework/menus/status_line.h"

namespace menutest {

// The commands and help contexts of the test menus.
inline constexpr TCommand cmInfo = 1000, cmLoad = 1001, cmNewText = 1002, cmShell = 1003,
                          cmOverview = 1004, cmSign = 1005, cmManual = 1006;
inline constexpr std::uint16_t hcExit = 3001, hcBar = 3002;

// One row of the test menu tree. Level 0: a bar entry (a submenu title when Command is 0, its
// items follow at level 1). Text "-" is a separator.
struct TMenuRow {
    int Level;
    std::string_view Text;
    std::string_view Hint;
    TKeyCode Key;
    TCommand Command;
    std::uint16_t HelpCtx;
};

// Bar entries: a command without a hot letter, three submenus, two more commands (one of them
// with a command a box item has too).
inline const std::vector<TMenuRow>& MenuRows() {
    static const std::vector<TMenuRow> rows = {
        {0, "Info", "", kbF1, cmInfo, hcBar},
        {0, "~F~ile", "", kbNoKey, 0, hcBar},
        {1, "~O~pen...", "F3", kbF3, cmLoad, 0},
        {1, "~N~ew", "New!", kbNoKey, cmNewText, 0},
        {1, "-", "", 0, 0, 0},
        {1, "~S~ave", "F2", kbF2, cmSave, 0},
        {1, "Save ~a~s...", "", kbNoKey, cmSaveAs, 0},
        {1, "-", "", 0, 0, 0},
        {1, "S~h~ell", "", kbNoKey, cmShell, 0},
        {1, "E~x~it", "Alt-X", kbAltX, cmQuit, hcExit},
        {0, "~E~dit", "", kbNoKey, 0, hcBar},
        {1, "Cu~t~", "Shift-Del", kbShiftDel, cmCut, 0},
        {1, "~C~opy", "Ctrl-Ins", kbCtrlIns, cmCopy, 0},
        {1, "~P~aste", "Shift-Ins", kbShiftIns, cmPaste, 0},
        {1, "-", "", 0, 0, 0},
        {1, "~U~ndo", "F9", kbF9, cmUndo, hcBar},
        {0, "~W~indow", "", kbNoKey, 0, hcBar},
        {1, "~Z~oom", "F5", kbF5, cmZoom, 0},
        {1, "~N~ext", "F6", kbF6, cmNext, 0},
        {1, "Ü~b~ersicht"_cp, "", kbNoKey, cmOverview, 0},
        {1, "Sign ~!~", "Alt-G", AltLetter('G'), cmSign, 0},
        {0, "Undo", "F9", kbF9, cmUndo, hcBar},
        {0, "~H~elp", "Alt-F1", kbAltF1, cmManual, hcBar},
    };
    return rows;
}

// The tree of the rows, built with the item constructors and NewLine.
inline std::unique_ptr<TMenu> BuildMenuTree() {
    auto bar = std::make_unique<TMenu>();
    TMenu* box = nullptr;
    for (const TMenuRow& row : MenuRows()) {
        if (row.Level == 0 && row.Command == 0) {
            bar->Items.push_back(TSubMenu(row.Text, kbNoKey, row.HelpCtx, NewMenu()));
            box = bar->Items.back().SubMenu.get();
        } else if (row.Level == 0) {
            bar->Items.emplace_back(row.Text, row.Command, row.Key, row.HelpCtx, row.Hint);
            box = nullptr;
        } else if (row.Text == "-") {
            box->Items.push_back(NewLine());
        } else {
            box->Items.emplace_back(row.Text, row.Command, row.Key, row.HelpCtx, row.Hint);
        }
    }
    return bar;
}

// Three status definitions: one for the exit item, one without a menu open, one for the menus.
// The second just fits the row, its last closing blank falling off; with `wide` its last item
// would end beyond the row and is left out.
inline std::vector<TStatusDef> BuildStatusDefs(bool wide = false) {
    return {
        {hcExit,
         hcExit,
         {{"~Alt-X~ Really exit?", kbAltX, cmQuit}, {"~Esc~ Cancel", kbEsc, cmCancel}}},
        {hcNoContext,
         hcNoContext,
         {{"~Menu~ │"_cp, kbF10, cmMenu},
          {"~F2~ Save", kbF2, cmSave},
          {"~F3~ Open", kbF3, cmLoad},
          {"~Alt-F3~ Close frame", kbAltF3, cmClose},
          {"~F5~ Zoom", kbF5, cmZoom},
          {wide ? "~F6~ Next windows" : "~F6~ Next window", kbF6, cmNext},
          {"~F10~ Menu", kbF10, cmMenu},
          {"", kbCtrlF5, cmResize}}},
        {1,
         65535,
         {{"Test │ ~F1~ Info"_cp, kbF1, cmInfo},
          {"~Esc~ Back", kbEsc, cmCancel},
          {"~Alt-X~ Exit", kbAltX, cmQuit},
          {"~Alt-F1~ Help", kbAltF1, cmManual}}},
    };
}

// A selectable view standing for the desktop: its help context is the program's when no menu
// is open.
class TFocusProbe : public TView {
  public:
    explicit TFocusProbe(const TRect& r) : TView(r) { Options |= ofSelectable; }
};

// The root: events come from Script; a step with a check is an idle moment (the status line
// follows the help context, the command set change is broadcast) followed by the check.
class TScriptedRoot : public TGroup {
  public:
    explicit TScriptedRoot(int width = 80, int height = 25) : TGroup(TRect(0, 0, width, height)) {
        State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
        Options = 0;
        Focus = Insert(std::make_unique<TFocusProbe>(TRect(0, 1, width, height - 1)));
    }

    // The test menu bar and status line (either may be left out).
    void AddMenuBar() {
        Bar = Insert(std::make_unique<TMenuBar>(TRect(0, 0, Size.X, 1), BuildMenuTree()));
    }
    void AddStatusLine(bool wide = false) {
        Status = Insert(std::make_unique<TStatusLine>(TRect(0, Size.Y - 1, Size.X, Size.Y),
                                                      BuildStatusDefs(wide)));
    }

    TPalette GetPalette() const override { return cpAppColor; }

    void Push(const TEvent& e) { Script.push_back({e, nullptr}); }
    void Keys(std::initializer_list<TKeyCode> keys) {
        for (TKeyCode k : keys)
            Push(TEvent::Key(k));
    }
    void Mouse(std::uint16_t what, TPoint where, std::uint8_t buttons = mbLeftButton) {
        Push(TEvent::MouseAt(what, where, buttons));
    }
    void Click(TPoint where) {
        Mouse(evMouseDown, where);
        Mouse(evMouseUp, where, 0);
    }
    void Check(std::function<void()> check) { Script.push_back({TEvent(), std::move(check)}); }

    // Plays the script to its end; commands that no view takes are recorded in Fired.
    void Run() {
        while (!Script.empty() || Pending.What != evNothing) {
            TEvent e;
            GetEvent(e);
            if (e.What != evNothing)
                HandleEvent(e);
        }
    }

    void GetEvent(TEvent& e) override {
        if (Pending.What != evNothing) {
            e = Pending;
            Pending = TEvent();
        } else if (!Script.empty()) {
            TStep step = std::move(Script.front());
            Script.pop_front();
            e = step.Event;
            if (step.CheckStep) {
                Idle();
                step.CheckStep();
            }
        } else {
            // A modal loop still waits: the test forgot to close a menu.
            throw std::runtime_error("the script ran dry inside a modal loop");
        }
        if (Status != nullptr &&
            (e.What == evKeyDown || (e.What == evMouseDown && FirstThat([&](TView* v) {
                                                                  return v->ContainsMouse(e);
                                                              }) == Status))) {
            Status->HandleEvent(e);
        }
    }
    void PutEvent(TEvent& e) override { Pending = e; }
    void HandleEvent(TEvent& e) override {
        TGroup::HandleEvent(e);
        if (e.What == evCommand) {
            Fired.push_back(e.Message.Command);
            ClearEvent(e);
        }
    }
    void Idle() {
        if (Status != nullptr)
            Status->Update();
        if (CommandSetChanged) {
            CommandSetChanged = false;
            TEvent e = TEvent::Broadcast(cmCommandSetChanged);
            TGroup::HandleEvent(e);
        }
    }

    TScreenBuffer Paint() {
        TScreenBuffer screen(Size.X, Size.Y);
        PaintViewTree(*this, screen);
        return screen;
    }
    // The open menu box (front view), or nullptr.
    TMenuView* OpenBox() const {
        return Subviews().empty() ? nullptr : dynamic_cast<TMenuBox*>(Subviews().back());
    }
    // Index of the status definition in force (0-based), -1 for none.
    int StatusDefIndex() const {
        const TStatusDef* def = Status->CurrentDef();
        return def == nullptr ? -1 : static_cast<int>(def - Status->Defs().data());
    }

    TMenuBar* Bar = nullptr;
    TStatusLine* Status = nullptr;
    TFocusProbe* Focus = nullptr;
    TEvent Pending;
    std::vector<TCommand> Fired;

  private:
    struct TStep {
        TEvent Event;
        std::function<void()> CheckStep;
    };
    std::deque<TStep> Script;
};

using MenuTest = ::testing::Test;

// Row y of a screen from column x, w cells, as UTF-8 for readable comparisons.
inline std::string Cells(const TScreenBuffer& s, int x, int y, int w) {
    return cp437::ToUtf8(
        s.RowText(y).substr(static_cast<std::size_t>(x), static_cast<std::size_t>(w)), false);
}

}  // namespace menutest
