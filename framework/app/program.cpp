// The event loop, repaint, screen mode and memory reserve of the program.
#include "framework/app/program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

#include "framework/core/palettes.h"
#include "framework/core/text_mode.h"
#include "framework/dialogs/dialog.h"
#include "framework/host/host.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_line.h"
#include "framework/windows/desktop.h"
#include "framework/windows/window.h"

TProgram* Application = nullptr;
TDesktop* Desktop = nullptr;
TMenuBar* MenuBar = nullptr;
TStatusLine* StatusLine = nullptr;

namespace {

// How long the loop waits for input before it lets Idle run (the clock needs a few per second).
constexpr int IdleWaitMs = 100;
// The line of long work is drawn again at most this often.
constexpr auto WorkRedraw = std::chrono::milliseconds(250);
// Keys typed during long work that are kept for afterwards.
constexpr std::size_t MaxDeferred = 256;
// Memory made ready when the program first waits in vain: what a burst of some ten thousand
// typed characters takes, twice over, and little beside a big text.
constexpr std::size_t WarmHeapBytes = 256 * 1024;
// Mouse buttons held this long without a report produce evMouseAuto (scroll bar arrows).
constexpr auto MouseAutoDelay = std::chrono::milliseconds(50);

// A reserve that is given back when an allocation fails, so the program can still show its
// out-of-memory message; while it cannot be held again, memory is low.
constexpr std::size_t SafetyPoolSize = 64 * 1024;
std::unique_ptr<char[]> SafetyPool;
bool ForcedLowMemory = false;

void ReleaseSafetyPool() {
    if (SafetyPool) {
        SafetyPool.reset();
    } else {
        std::set_new_handler(nullptr);
    }
}

}  // namespace

bool LowMemory() {
    if (ForcedLowMemory)
        return true;
    if (!SafetyPool) {
        SafetyPool.reset(new (std::nothrow) char[SafetyPoolSize]);
        if (!SafetyPool)
            return true;
        std::set_new_handler(ReleaseSafetyPool);
    }
    return false;
}

namespace {

std::terminate_handler PreviousTerminate = nullptr;

// The last way out, for an exception nobody catches (or another call of std::terminate): the
// texts are kept and the screen given back as on a hang-up, then the handler from before ends
// the process (saying why).
[[noreturn]] void KeepTextsAndTerminate() {
    static bool entered = false;
    if (!entered && Application != nullptr) {
        entered = true;
        try {
            Application->KeepTextsAndGiveBackTheScreen();
        } catch (...) {
            // What could not be kept here, the crash rescue that the abort brings may still keep.
        }
    }
    if (PreviousTerminate != nullptr)
        PreviousTerminate();
    std::abort();
}

}  // namespace

void SetLowMemoryForTesting(bool low) {
    ForcedLowMemory = low;
}

TProgram::TProgram(std::unique_ptr<TDriver> driver)
    : TGroup(TRect({0, 0}, driver->Size())), ScreenDriver(std::move(driver)) {
    Application = this;
    SetUnicodeScreen(ScreenDriver->UnicodeTexts());
    State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    Options = 0;
    Buffer.Resize(Size.X, Size.Y);
    std::uint16_t mode = ScreenDriver->ScreenMode();
    AppPalette = (mode & 0xFF) == smMono   ? apMonochrome
                 : (mode & 0xFF) == smBW80 ? apBlackWhite
                                           : apColor;
    LowMemory();
    // Dialogs and message boxes run modally on the desktop of the program.
    SetExecDialogHook([](TView* view) { return Application->ExecView(view); });
    SetOutOfMemoryHook([] { Application->OutOfMemory(); });
    PreviousTerminate = std::set_terminate(KeepTextsAndTerminate);
    SetWorkProgress(this);
}

TProgram::~TProgram() {
    std::set_terminate(PreviousTerminate);
    SetOutOfMemoryHook(nullptr);
    SetWorkProgress(nullptr);
    // The views go first, while the globals still point at live objects for their destructors.
    while (!Subviews().empty())
        Destroy(Subviews().back());
    Desktop = nullptr;
    MenuBar = nullptr;
    StatusLine = nullptr;
    if (Application == this)
        Application = nullptr;
}

void TProgram::InitViews() {
    TRect r = GetExtent();
    StatusLine = Insert(InitStatusLine(r));
    MenuBar = Insert(InitMenuBar(r));
    Desktop = Insert(InitDesktop(r));
}

std::unique_ptr<TStatusLine> TProgram::InitStatusLine(TRect) {
    return nullptr;
}

std::unique_ptr<TMenuBar> TProgram::InitMenuBar(TRect) {
    return nullptr;
}

std::unique_ptr<TDesktop> TProgram::InitDesktop(TRect bounds) {
    bounds.A.Y += 1;
    bounds.B.Y -= 1;
    return std::make_unique<TDesktop>(bounds);
}

void TProgram::Run() {
    Execute();
}

TPalette TProgram::GetPalette() const {
    switch (AppPalette) {
        case apBlackWhite:
            return cpAppBlackWhite;
        case apMonochrome:
            return cpAppMonochrome;
        default:
            return cpAppColor;
    }
}

void TProgram::CheckScreenSize() {
    TPoint size = ScreenDriver->Size();
    if (size == Size)
        return;
    Buffer.Resize(size.X, size.Y);
    ChangeBounds(TRect({0, 0}, size));
    RepaintPending = true;
}

void TProgram::FindCursor(TPoint& where, TCursorShape& shape) {
    shape = TCursorShape::Hidden;
    TView* v = this;
    for (;;) {
        auto* group = dynamic_cast<TGroup*>(v);
        if (group == nullptr || group->Current == nullptr)
            break;
        v = group->Current;
    }
    if (v == this || !v->GetState(sfCursorVis) || !v->Exposed())
        return;
    TRect clip = v->GetClipRect();
    if (!clip.Contains(v->Cursor))
        return;
    where = v->MakeGlobal(v->Cursor);
    shape = v->GetState(sfCursorIns) ? TCursorShape::Block : TCursorShape::Underline;
}

void TProgram::Repaint() {
    CheckScreenSize();
    TEvent update = TEvent::Broadcast(cmUpdateShown);
    TGroup::HandleEvent(update);
    Paint();
}

void TProgram::Paint() {
    if (Buffer.Size() != Size)
        Buffer.Resize(Size.X, Size.Y);
    RepaintPending = false;
    PaintViewTree(*this, Buffer);
    if (!WorkLine.empty() && Size.Y > 0) {
        const auto attr = static_cast<std::uint8_t>(
            StatusLine != nullptr ? StatusLine->GetColor(1) & 0xFF : 0x70);
        const int y = Size.Y - 1;
        for (int x = 0; x < Size.X; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) - 1;
            const char ch = x > 0 && i < WorkLine.size() ? WorkLine[i] : ' ';
            Buffer.At(x, y) = {static_cast<std::uint8_t>(ch), attr};
        }
    }
    TPoint cursor;
    TCursorShape shape;
    FindCursor(cursor, shape);
    ScreenDriver->Flush(Buffer, cursor, shape);
}

bool TProgram::Poll(std::string_view line, bool canStop) {
    // Keeping the texts at the end is long work too; it runs to its end, unshown.
    if (Ending)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (!line.empty() && (WorkLine.empty() || now - WorkDrawn >= WorkRedraw)) {
        WorkLine = line;
        WorkDrawn = now;
        // Neither resized nor brought up to date: the views are in the middle of a change.
        Paint();
    }
    bool stop = false;
    TEvent event;
    while (canStop && ScreenDriver->GetEvent(event, 0)) {
        if (event.What == evKeyDown && event.KeyDown.KeyCode == kbEsc)
            stop = true;
        else if (event.What == evKeyDown && Deferred.size() < MaxDeferred)
            Deferred.push_back(event);
    }
    if (ScreenDriver->EndRequest() != TEndRequest::None)
        EndAtOnce();
    return stop;
}

void TProgram::ShowNow() {
    if (!Ending)
        EndBatch();
}

void TProgram::Finished() {
    if (!WorkLine.empty()) {
        WorkLine.clear();
        // The status line draws over the row again; without one it is left blank.
        if (Buffer.Size() == Size && Size.Y > 0) {
            for (int x = 0; x < Size.X; ++x)
                Buffer.At(x, Size.Y - 1) = {' ', 0x07};
        }
        RepaintPending = true;
    }
}

bool TProgram::ReadEvent(TEvent& event, int timeoutMs) {
    bool got = ScreenDriver->GetEvent(event, timeoutMs);
    if (ScreenDriver->EndRequest() != TEndRequest::None)
        EndAtOnce();
    if (ScreenDriver->TakeScreenLost())
        RepaintPending = true;
    // A resize takes its place among the events: what follows it sees the new size.
    CheckScreenSize();
    if (got && (event.What & (evMouseDown | evMouseUp | evMouseMove))) {
        MouseButtons = event.What == evMouseUp ? 0 : event.Mouse.Buttons;
        LastMouse = event.Mouse.Where;
        LastMouseTime = std::chrono::steady_clock::now();
    }
    return got;
}

void TProgram::RunIdle() {
    LastIdle = std::chrono::steady_clock::now();
    Idle();
}

void TProgram::EndBatch() {
    // Idle brings the status line and the command set up to date, so the screen is shown
    // complete before the loop waits.
    RunIdle();
    Repaint();
    IdleWorkLeft = true;
}

bool TProgram::IdleWork() {
    bool more = false;
    TEvent work = TEvent::Broadcast(cmIdleWork, &more);
    TGroup::HandleEvent(work);
    return more;
}

void TProgram::GetEvent(TEvent& event) {
    if (!Deferred.empty()) {
        event = Deferred.front();
        Deferred.pop_front();
    } else if (Pending.What != evNothing) {
        event = Pending;
        Pending.What = evNothing;
    } else if (ReadAhead.What != evNothing) {
        event = ReadAhead;
        ReadAhead.What = evNothing;
    } else if (!ReadEvent(event, 0)) {
        // Everything that was waiting has been handled: the screen is drawn once for all of
        // it, and only then does the loop wait.
        if (RepaintPending)
            EndBatch();
        // Work for idle moments goes a slice at a time, the input looked at in between; what a
        // slice changed is painted before the next.
        if (IdleWorkLeft && MouseButtons == 0) {
            IdleWorkLeft = IdleWork();
            if (RepaintPending)
                Repaint();
            if (IdleWorkLeft) {
                // The clock goes on meanwhile.
                if (std::chrono::steady_clock::now() - LastIdle >=
                    std::chrono::milliseconds(IdleWaitMs))
                    RunIdle();
                event = TEvent();
                return;
            }
        }
        int wait = MouseButtons != 0 ? static_cast<int>(MouseAutoDelay.count()) : IdleWaitMs;
        if (!ReadEvent(event, wait)) {
            event = TEvent();
            const auto now = std::chrono::steady_clock::now();
            if (MouseButtons != 0 && now - LastMouseTime >= MouseAutoDelay) {
                event = TEvent::MouseAt(evMouseAuto, LastMouse, MouseButtons);
                // A button held still where nothing repeats (a menu, a window's title) must
                // not stop the clock.
                if (now - LastIdle >= std::chrono::milliseconds(IdleWaitMs))
                    RunIdle();
            } else {
                RunIdle();
                // The first screen is shown and nothing is waiting: the moment to make memory
                // ready, once, for what comes; done before it, it would delay that screen.
                if (!MemoryWarmed) {
                    MemoryWarmed = true;
                    CurrentHost().WarmUpMemory(WarmHeapBytes);
                }
            }
        }
    }
    // Views that show state of others (scroll bars) are brought up to date before a mouse
    // event reaches them, as the user saw them.
    if (event.What & evMouse) {
        TEvent update = TEvent::Broadcast(cmUpdateShown);
        TGroup::HandleEvent(update);
    }
    // A key or click may be meant for a command that the events before it enabled: views that
    // keep the state of commands (the menus) hear of it first. While a burst is typed the set
    // stays as it is, so this is rare.
    if (CommandSetChanged && (event.What & (evKeyboard | evMouse))) {
        CommandSetChanged = false;
        TEvent changed = TEvent::Broadcast(cmCommandSetChanged);
        TGroup::HandleEvent(changed);
    }
    if (StatusLine != nullptr) {
        if (event.What == evKeyDown ||
            (event.What == evMouseDown &&
             FirstThat([&](TView* v) { return v->ContainsMouse(event); }) == StatusLine)) {
            StatusLine->HandleEvent(event);
        }
    }
}

void TProgram::PutEvent(TEvent& event) {
    Pending = event;
}

bool TProgram::PeekEvent(TEvent& event) {
    // In the order GetEvent hands them out.
    if (!Deferred.empty()) {
        event = Deferred.front();
        return true;
    }
    if (Pending.What != evNothing) {
        event = Pending;
        return true;
    }
    if (ReadAhead.What == evNothing && !ReadEvent(ReadAhead, 0)) {
        ReadAhead = TEvent();
        return false;
    }
    event = ReadAhead;
    return true;
}

void TProgram::TakeEvent() {
    if (!Deferred.empty())
        Deferred.pop_front();
    else if (Pending.What != evNothing)
        Pending.What = evNothing;
    else
        ReadAhead.What = evNothing;
}

std::string_view TProgram::PeekText() {
    if (!Deferred.empty() || Pending.What != evNothing || ReadAhead.What != evNothing)
        return {};
    return ScreenDriver->WaitingText();
}

void TProgram::TakeText(std::size_t bytes) {
    if (Deferred.empty() && Pending.What == evNothing && ReadAhead.What == evNothing)
        ScreenDriver->TakeText(bytes);
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.What == evKeyDown) {
        TKeyCode code = event.KeyDown.KeyCode;
        // Alt-1 .. Alt-9 select the window with that number.
        if ((code & 0xFF) == 0 && code >= AltDigit(1) && code <= AltDigit(9)) {
            int number = ((code >> 8) - 0x77);
            TEvent select = TEvent::Broadcast(
                cmSelectWindowNum, reinterpret_cast<void*>(static_cast<intptr_t>(number)));
            if (Desktop != nullptr)
                Desktop->HandleEvent(select);
            if (select.What == evNothing)
                ClearEvent(event);
        }
    }
    TGroup::HandleEvent(event);
    if (event.What == evCommand && event.Message.Command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

void TProgram::Idle() {
    if (StatusLine != nullptr)
        StatusLine->Update();
    if (CommandSetChanged) {
        CommandSetChanged = false;
        TEvent e = TEvent::Broadcast(cmCommandSetChanged);
        TGroup::HandleEvent(e);
    }
}

void TProgram::OutOfMemory() {}

TRescueReport TProgram::EmergencySave() {
    TRescueReport report;
    TEvent save = TEvent::Broadcast(cmEmergencySave, &report);
    TGroup::HandleEvent(save);
    return report;
}

void TProgram::KeepTextsAndGiveBackTheScreen() {
    Ending = true;
    // The texts first: giving the screen back may find a terminal that takes nothing.
    const TRescueReport report = EmergencySave();
    ScreenDriver->Suspend();
    ScreenDriver->ReportEnd(report.Lines);
}

void TProgram::EndAtOnce() {
    KeepTextsAndGiveBackTheScreen();
    std::exit(ScreenDriver->EndStatus());
}

TWindow* TProgram::InsertWindow(std::unique_ptr<TWindow> window) {
    window = ValidView(std::move(window));
    if (!window || Desktop == nullptr)
        return nullptr;
    return Desktop->Insert(std::move(window));
}

TCommand TProgram::ExecView(TView* view) {
    if (Desktop == nullptr)
        return TGroup::ExecView(view);
    return Desktop->ExecView(view);
}

std::uint16_t TProgram::ScreenMode() const {
    return ScreenDriver->ScreenMode();
}

void TProgram::SetScreenMode(std::uint16_t mode) {
    ScreenDriver->SetScreenMode(mode);
    AppPalette = (mode & 0xFF) == smMono   ? apMonochrome
                 : (mode & 0xFF) == smBW80 ? apBlackWhite
                                           : apColor;
    CheckScreenSize();
    RepaintPending = true;
}

bool TProgram::HiResScreen() const {
    return ScreenDriver->CanChangeHeight();
}

void TProgram::Suspend() {
    ScreenDriver->Suspend();
}

void TProgram::Resume() {
    ScreenDriver->Resume();
    CheckScreenSize();
    RepaintPending = true;
}

TApplication::TApplication(std::unique_ptr<TDriver> driver) : TProgram(std::move(driver)) {}

TRect TApplication::GetTileRect() {
    return Desktop != nullptr ? Desktop->GetExtent() : TRect();
}

void TApplication::Cascade() {
    if (Desktop != nullptr)
        Desktop->Cascade(GetTileRect());
}

void TApplication::Tile() {
    if (Desktop != nullptr)
        Desktop->Tile(GetTileRect());
}

void TApplication::HandleEvent(TEvent& event) {
    TProgram::HandleEvent(event);
    if (event.What == evCommand) {
        switch (event.Message.Command) {
            case cmTile:
                Tile();
                ClearEvent(event);
                break;
            case cmCascade:
                Cascade();
                ClearEvent(event);
                break;
            default:
                break;
        }
    }
}
