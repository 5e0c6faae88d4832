// A focused root group for the windows tests: it hands out scripted events to the views' modal
// loops (dragging, mouse tracking) and keeps what they put back, so tests can deliver it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "framework/core/code_page_437.h"
#include "framework/core/group.h"
#include "framework/core/screen_buffer.h"

class TTestRoot : public TGroup {
  public:
    explicit TTestRoot(const TRect& bounds) : TGroup(bounds) {
        State |= sfSelected | sfFocused | sfExposed;
    }

    void GetEvent(TEvent& event) override {
        if (!Script.empty()) {
            event = Script.front();
            Script.pop_front();
            return;
        }
        // A loop waiting for more than the script holds: end it whichever event it waits for.
        ADD_FAILURE() << "script ran out";
        event = (++Starved % 2) != 0 ? TEvent::MouseAt(evMouseUp, {}, 0) : TEvent::Key(kbEsc);
    }
    void PutEvent(TEvent& event) override { Put.push_back(event); }

    // Hands the events put back to the views, as the program's loop would.
    void DeliverPut() {
        std::vector<TEvent> pending;
        pending.swap(Put);
        for (TEvent& e : pending)
            HandleEvent(e);
    }

    std::vector<std::string> Picture() {
        TScreenBuffer screen(Size.X, Size.Y);
        PaintViewTree(*this, screen);
        std::vector<std::string> rows;
        for (int y = 0; y < Size.Y; ++y)
            rows.push_back(cp437::ToUtf8(screen.RowText(y), false));
        return rows;
    }

    std::deque<TEvent> Script;
    std::vector<TEvent> Put;
    int Starved = 0;
};

inline TEvent MouseAt(std::uint16_t what, int x, int y) {
    return TEvent::MouseAt(what, {x, y});
}
