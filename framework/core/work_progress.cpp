// TLongWork: the clock decides when the display is asked at all, so that the work itself pays
// for a clock reading per call and nothing else.
#include "framework/core/work_progress.h"

#include <algorithm>

namespace {

TWorkProgress* Installed = nullptr;
// The innermost work running.
TLongWork* Running = nullptr;

// Keys are looked at this often; the display redraws less often than that.
std::chrono::milliseconds PollEvery(40);
// Work done sooner than this shows nothing.
constexpr auto ShowAfter = std::chrono::milliseconds(500);

}  // namespace

TWorkProgress* SetWorkProgress(TWorkProgress* progress) {
    TWorkProgress* before = Installed;
    Installed = progress;
    return before;
}

void SetWorkPollInterval(std::chrono::milliseconds interval) {
    PollEvery = interval;
}

void ShowWorkNow() {
    if (Installed != nullptr)
        Installed->ShowNow();
    if (Running != nullptr)
        Running->ShowFromNow();
}

TLongWork::TLongWork(std::string_view what, std::string_view stopHint)
    : What(what),
      StopHint(stopHint),
      CanStop(!stopHint.empty()),
      Start(Clock::now()),
      LastPoll(Start),
      Outer(Running) {
    Running = this;
}

TLongWork::~TLongWork() {
    Running = Outer;
    if (Polled && Installed != nullptr)
        Installed->Finished();
}

bool TLongWork::Stopped(std::uint64_t done, std::uint64_t total) {
    if (Stop || Installed == nullptr)
        return Stop;
    const Clock::time_point now = Clock::now();
    if (now - LastPoll < PollEvery)
        return false;
    LastPoll = now;
    Polled = true;
    std::string line;
    if (now - Start >= ShowAfter) {
        const std::uint64_t percent = total == 0 ? 0 : done >= total ? 100 : done * 100 / total;
        line = What + " ... " + std::to_string(percent) + " %";
        line += StopHint;
    }
    Stop = Installed->Poll(line, CanStop) && CanStop;
    return Stop;
}

void TLongWork::ShowFromNow() {
    const Clock::time_point now = Clock::now();
    Start = std::min(Start, now - ShowAfter);
    LastPoll = now - PollEvery;
}
