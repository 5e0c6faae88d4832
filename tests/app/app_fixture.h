// A running TEditorApp on the headless driver with a fake host: tests push events, let the
// program run until the script is used up, and look at the screen as it was at that moment.
#pragma once

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "framework/core/code_page_437.h"
#include "framework/drivers/headless/headless_driver.h"
#include "framework/gadgets/clock_view.h"
#include "framework/host/fake_host.h"

class AppFixture {
  public:
    explicit AppFixture(int width = 80, int height = 25, std::vector<std::string> args = {},
                        std::map<std::string, std::string> env = {}) {
        TClockView::Now = [] {
            std::tm t{};
            t.tm_hour = 9;
            t.tm_min = 5;
            t.tm_sec = 7;
            return t;
        };
        Host.Args = {"/usr/bin/ke"};
        for (auto& a : args)
            Host.Args.push_back(a);
        Host.Env = std::move(env);
        auto driver = std::make_unique<THeadlessDriver>(width, height);
        Driver = driver.get();
        App = std::make_unique<TEditorApp>(std::move(driver));
    }

    // Runs action (which runs something modally) with the events queued; when they are used up
    // the screen is kept and closeWith is queued to end the modal run.
    template <typename Action>
    auto Modal(Action action, const std::vector<TEvent>& events,
               const std::vector<TEvent>& closeWith) {
        for (const TEvent& e : events)
            Driver->Push(e);
        int dryPolls = 0;
        Driver->OnIdle = [&](THeadlessDriver& d) {
            // The first dry poll lets the program's Idle run (status line, clock, commands).
            if (++dryPolls != 2)
                return;
            App->Repaint();
            Rows.clear();
            for (int y = 0; y < d.Size().Y; ++y)
                Rows.push_back(d.Row(y));
            Screen = d.Screen();
            for (const TEvent& e : closeWith)
                d.Push(e);
        };
        auto result = action();
        Driver->OnIdle = nullptr;
        return result;
    }

    // Runs the program on the events; when they are used up the screen is kept, the menus are
    // closed and the program is ended.
    void Play(const std::vector<TEvent>& events) {
        std::vector<TEvent> close(4, TEvent::Key(kbEsc));
        close.push_back(TEvent::Command(cmQuit));
        Modal(
            [&] {
                App->Run();
                return 0;
            },
            events, close);
    }

    // The first row (from the top) holding text, or -1.
    int FindRow(const std::string& utf8Text) const {
        for (std::size_t y = 0; y < Rows.size(); ++y) {
            if (cp437::ToUtf8(Rows[y]).find(utf8Text) != std::string::npos) {
                return static_cast<int>(y);
            }
        }
        return -1;
    }

    // The row as UTF-8, for readable expectations.
    std::string Row(int y) const { return cp437::ToUtf8(Rows.at(static_cast<std::size_t>(y))); }
    std::uint8_t AttrAt(int x, int y) const { return Screen.At(x, y).Attr; }

    TFakeHost Host;
    TScopedHost Scoped{Host};
    THeadlessDriver* Driver = nullptr;
    std::unique_ptr<TEditorApp> App;
    std::vector<std::string> Rows;
    TScreenBuffer Screen;
};
