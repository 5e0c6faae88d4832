// The program's event loop on the headless driver: everything already waiting is handled in
// order before the screen is drawn, once per batch, in the program's own loop as in a modal
// one; a key that arrives while the loop waits is drawn before it waits again; a view may look
// at the events waiting and take them, and what it leaves comes in order after what it put back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/program.h"
#include "framework/core/group.h"
#include "framework/core/work_progress.h"
#include "framework/drivers/headless/headless_driver.h"
#include "framework/host/fake_host.h"

namespace {

// Remembers how many waits for input had passed at each flush.
class TCountingDriver : public THeadlessDriver {
  public:
    void Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) override {
        THeadlessDriver::Flush(screen, cursor, shape);
        WaitsAtFlush.push_back(Waits);
    }
    std::vector<int> WaitsAtFlush;
};

// Writes down every event it gets with the number of flushes before it, and shows the last
// key it got. Esc ends its modal run.
class TRecorder : public TGroup {
  public:
    explicit TRecorder(TCountingDriver& driver) : TGroup(TRect(0, 0, 80, 25)), Driver(driver) {
        Options |= ofSelectable;
        EventMask = 0xFFFF;
    }
    void Draw() override { WriteStr(0, 0, std::string(1, LastKey), 0x07); }
    void HandleEvent(TEvent& event) override {
        if (event.What == evKeyDown && event.KeyDown.KeyCode == kbEsc) {
            EndModal(cmCancel);
            ClearEvent(event);
            return;
        }
        std::string seen;
        switch (event.What) {
            case evKeyDown:
                LastKey = static_cast<char>(event.KeyDown.CharCode());
                seen = std::string("key ") + LastKey;
                break;
            case evPaste:
                seen = "paste " + std::string(event.Paste.Text);
                break;
            case evMouseDown:
                seen = "down " + std::to_string(event.Mouse.Where.X);
                break;
            case evMouseUp:
                seen = "up";
                break;
            case evCommand:
                if (event.Message.Command != cmPutBack)
                    return;
                seen = "put back";
                break;
            case evBroadcast:
                if (event.Message.Command == cmUpdateShown)
                    ++UpdateShown;
                return;
            default:
                return;
        }
        Seen.push_back(seen);
        FlushesBefore.push_back(Driver.FlushCount);
        // Typed while the batch is handled: it joins it.
        if (LastKey == 'b' && event.What == evKeyDown)
            Driver.PushKey('z');
        if (TakesLetters && event.What == evKeyDown)
            TakeWaitingLetters();
        // Long work: the keys typed meanwhile are kept for afterwards, and more come.
        if (LastKey == 'w' && event.What == evKeyDown) {
            SetWorkPollInterval(std::chrono::milliseconds(0));
            TLongWork work("Arbeit", WorkStopHint);
            work.Stopped(0, 1);
            SetWorkPollInterval(std::chrono::milliseconds(40));
            Driver.PushText("CD");
            Driver.PushClick({7, 3});
            TakeWaitingTypes();
        }
        ClearEvent(event);
        DrawView();
    }

    // The letters waiting behind a key are taken at once; then an event is put back, ahead of
    // the one looked at and left.
    void TakeWaitingLetters() {
        TEvent next;
        TEvent again;
        while (PeekEvent(next) && next.What == evKeyDown && next.KeyDown.CharCode() >= 'a' &&
               next.KeyDown.CharCode() <= 'y') {
            // Looking again shows the same event.
            if (!PeekEvent(again) || again.KeyDown.KeyCode != next.KeyDown.KeyCode)
                Seen.push_back("looked again, saw another");
            TakeEvent();
            LastKey = static_cast<char>(next.KeyDown.CharCode());
            Seen.push_back(std::string("took ") + LastKey);
        }
        TakesLetters = false;
        TEvent command = TEvent::Command(cmPutBack);
        PutEvent(command);
    }
    static constexpr TCommand cmPutBack = 1000;

    // Plain text is taken as a run, other keys one by one, up to anything else.
    void TakeWaitingTypes() {
        for (;;) {
            const std::string_view text = PeekText();
            TEvent next;
            if (!text.empty()) {
                Seen.push_back("text " + std::string(text));
                TakeText(text.size());
            } else if (PeekEvent(next) && next.What == evKeyDown) {
                TakeEvent();
                Seen.push_back(std::string("took ") + static_cast<char>(next.KeyDown.CharCode()));
            } else {
                break;
            }
        }
    }

    TCountingDriver& Driver;
    // Work that Esc stops looks at the input; other work leaves it waiting.
    std::string WorkStopHint = " (Esc)";
    bool TakesLetters = false;
    char LastKey = '-';
    int UpdateShown = 0;
    std::vector<std::string> Seen;
    std::vector<int> FlushesBefore;
};

class EventLoop : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        auto owned = std::make_unique<TCountingDriver>();
        Driver = owned.get();
        Program = std::make_unique<TProgram>(std::move(owned));
        Recorder = Program->Insert(std::make_unique<TRecorder>(*Driver));
    }
    // In the program's own loop, or modally inside it (as menus and dialogs run).
    void RunLoop() {
        if (GetParam()) {
            Program->ExecView(Recorder);
        } else {
            Recorder->Select();
            Program->Run();
        }
    }
    // Ends the loop that RunLoop started.
    void End(THeadlessDriver& d) {
        if (GetParam())
            d.PushKey(kbEsc);
        else
            d.Push(TEvent::Command(cmQuit));
    }

    TCountingDriver* Driver = nullptr;
    std::unique_ptr<TProgram> Program;
    TRecorder* Recorder = nullptr;
};

TEST_P(EventLoop, EverythingWaitingIsHandledInOrderAndDrawnOnce) {
    Driver->PushText("ab");
    Driver->PushClick({7, 3});
    Driver->PushPaste("Text");
    Driver->PushText("c");
    int idle = 0;
    int flushes = -1;
    Driver->OnIdle = [&](THeadlessDriver& d) {
        if (++idle == 1) {
            flushes = d.FlushCount;
            End(d);
        }
    };
    RunLoop();
    const std::vector<std::string> expected = {"key a",      "key b", "down 7", "up",
                                               "paste Text", "key c", "key z"};
    EXPECT_EQ(Recorder->Seen, expected);
    EXPECT_EQ(Recorder->FlushesBefore, std::vector<int>(expected.size(), 0));
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(Driver->Row(0)[0], 'z');
}

TEST_P(EventLoop, AViewTakesTheEventsWaitingBehindOneAndLeavesTheRest) {
    Recorder->TakesLetters = true;
    Driver->PushText("abc");
    Driver->PushClick({7, 3});
    Driver->PushText("d");
    int idle = 0;
    Driver->OnIdle = [&](THeadlessDriver& d) {
        if (++idle == 1)
            End(d);
    };
    RunLoop();
    const std::vector<std::string> expected = {"key a",  "took b", "took c", "put back",
                                               "down 7", "up",     "key d"};
    EXPECT_EQ(Recorder->Seen, expected);
    EXPECT_EQ(Driver->FlushCount, 1);
    EXPECT_EQ(Driver->Row(0)[0], 'd');
}

TEST_P(EventLoop, KeysKeptDuringLongWorkComeBeforeTheTextWaitingBehindThem) {
    Driver->PushText("wAB");
    int idle = 0;
    Driver->OnIdle = [&](THeadlessDriver& d) {
        if (++idle == 1)
            End(d);
    };
    RunLoop();
    const std::vector<std::string> expected = {"key w",   "took A", "took B",
                                               "text CD", "down 7", "up"};
    EXPECT_EQ(Recorder->Seen, expected);
    EXPECT_EQ(Driver->FlushCount, 1);
}

TEST_P(EventLoop, WorkThatCannotStopLeavesTheInputWaitingInOrder) {
    Recorder->WorkStopHint.clear();
    Driver->PushText("wAB");
    Driver->PushPaste("P");
    int idle = 0;
    Driver->OnIdle = [&](THeadlessDriver& d) {
        if (++idle == 1)
            End(d);
    };
    RunLoop();
    const std::vector<std::string> expected = {"key w", "text AB", "paste P", "key C",
                                               "key D", "down 7",  "up"};
    EXPECT_EQ(Recorder->Seen, expected);
}

TEST_P(EventLoop, ALoneKeyIsDrawnBeforeTheLoopWaitsAgain) {
    int idle = 0;
    int flushesBefore = 0;
    int updatesBefore = 0;
    Driver->OnIdle = [&](THeadlessDriver& d) {
        ++idle;
        if (idle == 1) {
            flushesBefore = d.FlushCount;
            updatesBefore = Recorder->UpdateShown;
            d.PushKey('x');
        } else if (idle == 2) {
            EXPECT_EQ(d.FlushCount, flushesBefore + 1);
            EXPECT_EQ(Recorder->UpdateShown, updatesBefore + 1);
            EXPECT_EQ(d.Row(0)[0], 'x');
            End(d);
        }
    };
    RunLoop();
    ASSERT_GE(idle, 2);
    // The key came during the first wait and was on the screen before the second.
    ASSERT_GE(Driver->WaitsAtFlush.size(), 2u);
    EXPECT_EQ(Driver->WaitsAtFlush.back(), 1);
}

TEST_P(EventLoop, MemoryIsMadeReadyOnceWhenTheLoopFirstWaitsInVain) {
    TFakeHost host;
    TScopedHost scoped(host);
    std::vector<int> warmUps;
    std::vector<int> flushes;
    Driver->OnIdle = [&](THeadlessDriver& d) {
        warmUps.push_back(host.MemoryWarmUps);
        flushes.push_back(d.FlushCount);
        // A key comes during the first wait; the second comes to nothing; the third ends it.
        if (warmUps.size() == 1)
            d.PushKey('a');
        else if (warmUps.size() == 3)
            End(d);
    };
    RunLoop();
    // Not before the first screen, nor while a key was drawn: after the first empty wait only.
    EXPECT_EQ(warmUps, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(flushes, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(host.MemoryWarmUps, 1);
}

INSTANTIATE_TEST_SUITE_P(OwnAndModalLoop, EventLoop, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Modal" : "Program"; });

}  // namespace
