// TDialogTestRoot: a stand-in for the program in dialog tests. It holds a desktop, hands out a
// script of events (repainting its screen before each, as the program does), keeps the one
// event put back, and runs dialogs on its desktop through the ExecDialog hook while it lives.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/code_page_437.h"
#include "framework/core/group.h"
#include "framework/core/palettes.h"
#include "framework/core/screen_buffer.h"
#include "framework/dialogs/dialog.h"
#include "framework/windows/desktop.h"

class TDialogTestRoot : public TGroup {
  public:
    explicit TDialogTestRoot(int width = 80, int height = 25)
        : TGroup(TRect(0, 0, width, height)), Screen(width, height) {
        State |= sfActive | sfSelected | sfFocused;
        // Row 0 and the last row stand for the menu bar and the status line.
        Desktop = Insert(std::make_unique<TDesktop>(TRect(0, 1, width, height - 1)));
        Active() = this;
        PreviousHook =
            SetExecDialogHook([](TView* view) { return Active()->Desktop->ExecView(view); });
    }
    ~TDialogTestRoot() override {
        SetExecDialogHook(PreviousHook);
        Active() = nullptr;
    }

    TPalette GetPalette() const override { return cpAppColor; }

    void Push(const TEvent& event) { Script.push_back(event); }
    void PushKey(TKeyCode code, std::uint16_t shift = 0) { Push(TEvent::Key(code, shift)); }
    void PushText(std::string_view text) {
        for (char ch : text)
            PushKey(static_cast<TKeyCode>(static_cast<unsigned char>(ch)));
    }
    void PushClick(TPoint where, bool isDouble = false) {
        TEvent down = TEvent::MouseAt(evMouseDown, where);
        down.Mouse.Double = isDouble;
        Push(down);
        Push(TEvent::MouseAt(evMouseUp, where, 0));
    }

    void GetEvent(TEvent& event) override {
        if (Pending.What != evNothing) {
            event = Pending;
            Pending = TEvent();
            return;
        }
        Paint();
        Shots.push_back(Screen);
        if (Script.empty())
            throw std::runtime_error("the dialog wants more events than the test gave");
        event = Script.front();
        Script.pop_front();
    }
    void PutEvent(TEvent& event) override { Pending = event; }

    void Paint() {
        Screen.Resize(Size.X, Size.Y);
        PaintViewTree(*this, Screen);
    }
    // Row y of the last painted screen as UTF-8.
    std::string Row(int y) const { return cp437::ToUtf8(Screen.RowText(y), false); }
    std::string Text(int x, int y, int width) const {
        std::string bytes =
            Screen.RowText(y).substr(static_cast<std::size_t>(x), static_cast<std::size_t>(width));
        return cp437::ToUtf8(bytes, false);
    }
    std::uint8_t Attr(int x, int y) const { return Screen.At(x, y).Attr; }
    // Row y of the screen as it was painted before scripted event `shot` was handed out.
    std::string ShotRow(std::size_t shot, int y) const {
        return cp437::ToUtf8(Shots.at(shot).RowText(y), false);
    }

    TDesktop* Desktop = nullptr;
    TScreenBuffer Screen;
    std::deque<TEvent> Script;
    std::vector<TScreenBuffer> Shots;
    TEvent Pending;

  private:
    static TDialogTestRoot*& Active() {
        static TDialogTestRoot* active = nullptr;
        return active;
    }
    TExecDialogHook PreviousHook = nullptr;
};
