// TWorkProgress: how long work inside one command (replace all, find, loading and saving a big
// text) shows that it is working and learns that the user wants it stopped. The work asks a
// TLongWork often; only every few milliseconds does that reach the installed display, which
// shows the line once the work has taken longer than half a second, redraws it a few times a
// second and reports Esc. Without a display installed the work just runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

class TWorkProgress {
  public:
    virtual ~TWorkProgress() = default;
    // `line` is what to show (empty: nothing yet, the work is still young). Work that can
    // stop has the input looked at for Esc: true when the user asked to stop. Work that cannot
    // leaves the input where it waits, so every key, click and paste comes afterwards in order.
    virtual bool Poll(std::string_view line, bool canStop) = 0;
    // The work is over: whatever was shown goes.
    virtual void Finished() = 0;
    // The screen as the views are now, at once: work that has a first result shows it while it
    // goes on.
    virtual void ShowNow() {}
};

// Installs the display (not owned) and returns the one before; nullptr removes it.
TWorkProgress* SetWorkProgress(TWorkProgress* progress);
// How often the display is asked at most (tests ask at every call with 0).
void SetWorkPollInterval(std::chrono::milliseconds interval);
// Asks the installed display to show the screen now (ShowNow); nothing without one. The work
// running then has its first result on the screen: its line shows from its next look on,
// however young the work.
void ShowWorkNow();

class TLongWork {
  public:
    // The line reads "<what> ... 45 %<stopHint>"; with an empty stopHint Esc is not offered
    // and not honoured.
    TLongWork(std::string_view what, std::string_view stopHint);
    ~TLongWork();
    TLongWork(const TLongWork&) = delete;
    TLongWork& operator=(const TLongWork&) = delete;

    // Cheap enough to call for every piece of work. True once the user asked to stop.
    bool Stopped(std::uint64_t done, std::uint64_t total);
    // Whether Stopped has said so, without looking again.
    bool WasStopped() const { return Stop; }

  private:
    using Clock = std::chrono::steady_clock;
    friend void ShowWorkNow();
    void ShowFromNow();

    std::string What;
    std::string StopHint;
    bool CanStop;
    bool Stop = false;
    bool Polled = false;
    Clock::time_point Start;
    Clock::time_point LastPoll;
    TLongWork* Outer;  // the work this one runs inside, if any
};
