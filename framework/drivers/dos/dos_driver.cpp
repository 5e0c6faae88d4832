// The DOS driver: video memory through the extender's flat mapping of the first megabyte, the
// BIOS and the mouse driver through real-mode interrupts (framework/host/dos_services.h).
#include "framework/drivers/dos/dos_driver.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "framework/core/code_page_437.h"
#include "framework/host/dos_services.h"

namespace {

// Runs a text screen, keyboard and mouse by polling, with no interrupt handlers of its own. The
// constructor probes the hardware, saves the user's screen and only then installs the signal
// handlers; the destructor drops the handlers and puts the screen back. In between, Flush writes
// the cells that differ from Shown, and GetEvent either polls the BIOS and mouse or replays a
// script. Mode, Columns, Rows and Shown are set together by ReadScreenShape, so a mode change must
// be followed by it before the next Flush.
constexpr std::uint32_t ColourVideo = 0xb8000, MonoVideo = 0xb0000;
constexpr std::uint32_t BiosRows = 0x484;
constexpr std::uint32_t ZeroFlag = 0x40;
constexpr int ScriptPatienceMs = 5000;

TDosRegs Interrupt(std::uint8_t number, std::uint32_t eax, std::uint32_t ebx = 0,
                   std::uint32_t ecx = 0, std::uint32_t edx = 0) {
    TDosRegs regs;
    regs.Eax = eax;
    regs.Ebx = ebx;
    regs.Ecx = ecx;
    regs.Edx = edx;
    DosInterrupt(number, regs);
    return regs;
}

std::uint16_t CursorShapeBits(TCursorShape shape) {
    switch (shape) {
        case TCursorShape::Hidden:
            return 0x2000;
        case TCursorShape::Underline:
            return 0x0607;
        case TCursorShape::Block:
            break;
    }
    return 0x0007;
}

// A key as the BIOS gives it: the enhanced keyboard's 0xE0 marks its own grey keys, which are
// the same keys as the others for the framework.
TEvent KeyEvent(std::uint16_t code, std::uint16_t shift) {
    std::uint8_t character = static_cast<std::uint8_t>(code);
    // Grey Up arrives as 0x48E0 and becomes 0x4800. With a zero high byte, 0xE0 is a real
    // character and is kept.
    if (character == 0xe0 && (code >> 8) != 0)
        code = static_cast<std::uint16_t>(code & 0xff00);
    character = static_cast<std::uint8_t>(code);
    TEvent event = TEvent::Key(code, shift);
    // Tested after the masking, so grey keys, whose low byte is now 0, carry no Unicode, just like
    // control characters.
    if (character >= 0x20)
        event.KeyDown.Unicode = cp437::Glyphs[character];
    return event;
}

// A byte of the first megabyte (the BIOS data area), which the extender maps where it lies.
std::uint8_t LowByte(std::uint32_t address) {
    const volatile std::uint8_t* byte;
    // The empty asm hides the constant from the optimiser, which could otherwise treat a read at a
    // fixed low address as outside any object.
    asm("" : "=r"(byte) : "0"(static_cast<std::uintptr_t>(address)));
    return *byte;
}

constexpr int FatalSignals[] = {SIGSEGV, SIGILL, SIGFPE, SIGBUS, SIGABRT, SIGTRAP};
TDosCrashRescue CrashRescue = nullptr;
volatile std::sig_atomic_t Crashing = 0;
char CrashReport[8192];
// The video mode to give back; set while a driver lives.
volatile int CrashVideoMode = -1;

// The texts first, then the screen in its mode (which clears it) and the report below the
// prompt; a fault inside the rescue comes here again and only ends.
extern "C" void OnFatalSignal(int sig) {
    std::size_t report = 0;
    // Set before the rescue is called: a second fault skips this block with report still 0, so it
    // prints nothing.
    if (!Crashing) {
        Crashing = 1;
        if (CrashRescue != nullptr)
            report = CrashRescue(CrashReport, sizeof CrashReport);
    }
    if (CrashVideoMode >= 0)
        Interrupt(0x10, static_cast<std::uint32_t>(CrashVideoMode));
    // write may take fewer bytes than asked, hence the loop; an error or 0 ends it, so the handler
    // cannot spin.
    for (std::size_t done = 0; done < report;) {
        const ssize_t n = write(STDERR_FILENO, CrashReport + done, report - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // With the handler still in place, raise would lead back here instead of ending the program.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

}  // namespace

void SetDosCrashRescue(TDosCrashRescue rescue) {
    CrashRescue = rescue;
}

TDosDriver::TDosDriver() {
    // A BIOS that knows this function echoes 0x1A in AL, which is taken as the sign of a VGA.
    Vga = (Interrupt(0x10, 0x1a00).Eax & 0xff) == 0x1a;
    const TDosRegs mouse = Interrupt(0x33, 0);
    Mouse = (mouse.Eax & 0xffff) == 0xffff;
    if (const char* keys = std::getenv("KE_DOS_KEYS")) {
        Scripted = true;
        std::ifstream file(keys);
        std::string word;
        while (file >> word) {
            if (word.rfind("t:", 0) == 0) {
                for (std::size_t i = 2; i < word.size(); ++i)
                    Script.push_back(
                        TEvent::Typed(cp437::Glyphs[static_cast<unsigned char>(word[i])]));
            } else if (word == "w") {
                // An event with nothing in it is a pause: GetEvent takes it off the script and
                // answers false.
                Script.push_back(TEvent{});
            } else if (word == "!") {
                // Counts the events before the fault: "k:1E61 !" gives 1, so the first call
                // delivers the key and the second one faults.
                FaultAfter = static_cast<long>(Script.size());
            } else if (word.rfind("k:", 0) == 0) {
                // strtoul stops at the colon, so "k:3B00:03" yields code 0x3B00 and shift 3; the
                // search starts at 2 to pass over the prefix's own colon.
                const unsigned long code = std::strtoul(word.c_str() + 2, nullptr, 16);
                const std::size_t colon = word.find(':', 2);
                const unsigned long shift =
                    colon == std::string::npos
                        ? 0
                        : std::strtoul(word.c_str() + colon + 1, nullptr, 16);
                Script.push_back(
                    KeyEvent(static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(shift)));
            }
        }
        // Keeps a scripted run free of mouse calls in Flush and RestoreScreen too.
        Mouse = false;
    }
    SaveScreen();
    ReadScreenShape();
    // Needs SavedMode from SaveScreen, and comes before the handlers so that a fault finds the
    // mode to give back.
    CrashVideoMode = SavedMode;
    for (int sig : FatalSignals)
        std::signal(sig, OnFatalSignal);
}

TDosDriver::~TDosDriver() {
    for (int sig : FatalSignals)
        std::signal(sig, SIG_DFL);
    CrashVideoMode = -1;
    WriteScreenFile();
    RestoreScreen();
}

// The program may end without destroying its driver (std::exit), but it gives the screen back
// first: the file is written then too.
void TDosDriver::WriteScreenFile() const {
    const char* path = std::getenv("KE_DOS_SCREEN");
    // Flush fills LastFrame only in a scripted run, so without a script no file is written.
    if (path == nullptr || LastFrame.empty())
        return;
    if (std::FILE* file = std::fopen(path, "wb")) {
        for (const std::string& row : LastFrame) {
            std::fputs(row.c_str(), file);
            std::fputs("\r\n", file);
        }
        std::fclose(file);
    }
}

std::uint16_t* TDosDriver::Video() const {
    return reinterpret_cast<std::uint16_t*>(
        static_cast<std::uintptr_t>(Mode == 7 ? MonoVideo : ColourVideo));
}

void TDosDriver::ReadScreenShape() {
    const TDosRegs mode = Interrupt(0x10, 0x0f00);
    // AL holds the mode and AH the columns: 0x5003 gives mode 3 with 80 columns.
    Mode = static_cast<std::uint8_t>(mode.Eax & 0x7f);
    Columns = static_cast<int>((mode.Eax >> 8) & 0xff);
    if (Columns <= 0)
        Columns = 80;
    Rows = 25;
    if (Vga) {
        // The BIOS keeps the number of the last row, so 49 means 50 rows; a result outside 25 to
        // 60 leaves 25.
        const int rows = LowByte(BiosRows) + 1;
        if (rows >= 25 && rows <= 60)
            Rows = rows;
    }
    // No cell value is negative, so -1 makes the next Flush write every cell it covers.
    Shown.assign(static_cast<std::size_t>(Columns * Rows), -1);
    ShownCursor = {-1, -1};
}

void TDosDriver::SaveScreen() {
    // Must come first: Video() depends on Mode, and the number of cells on Columns and Rows.
    ReadScreenShape();
    SavedMode = Mode;
    SavedCells.assign(Video(), Video() + Columns * Rows);
    const TDosRegs cursor = Interrupt(0x10, 0x0300);
    SavedCursor = static_cast<std::uint16_t>(cursor.Edx);
    SavedCursorShape = static_cast<std::uint16_t>(cursor.Ecx);
}

void TDosDriver::RestoreScreen() {
    if (Mouse)
        Interrupt(0x33, 2);
    const TDosRegs mode = Interrupt(0x10, 0x0f00);
    if ((mode.Eax & 0x7f) != SavedMode)
        Interrupt(0x10, SavedMode);
    ReadScreenShape();
    // Copies no more than both screens hold: 4000 saved cells on a screen of 2000 give 2000.
    const std::size_t cells = std::min(SavedCells.size(), static_cast<std::size_t>(Columns * Rows));
    std::memcpy(Video(), SavedCells.data(), cells * sizeof(std::uint16_t));
    Interrupt(0x10, 0x0200, 0, 0, SavedCursor);
    Interrupt(0x10, 0x0100, 0, SavedCursorShape);
}

void TDosDriver::Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) {
    const int width = std::min(screen.GetWidth(), Columns);
    const int height = std::min(screen.GetHeight(), Rows);
    bool hidden = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TScreenCell& cell = screen.At(x, y);
            // Laid out as in video memory: attribute 0x1F with byte 0x41 gives 0x1F41.
            const std::int32_t value =
                static_cast<std::int32_t>(cell.Attr << 8 | static_cast<std::uint8_t>(cell.Byte()));
            std::int32_t& shown = Shown[static_cast<std::size_t>(y * Columns + x)];
            if (shown == value)
                continue;
            // One hide at the first changed cell is matched by one show after the loop, because
            // the mouse driver counts these calls; a frame without changes makes neither.
            if (Mouse && !hidden) {
                Interrupt(0x33, 2);
                hidden = true;
            }
            Video()[y * Columns + x] = static_cast<std::uint16_t>(value);
            shown = value;
        }
    }
    if (hidden)
        Interrupt(0x33, 1);
    if (Scripted && height > 0) {
        LastFrame.assign(static_cast<std::size_t>(height), std::string());
        for (int y = 0; y < height; ++y)
            LastFrame[static_cast<std::size_t>(y)] = screen.RowText(y);
    }
    if (cursor.X != ShownCursor.X || cursor.Y != ShownCursor.Y) {
        // Row in the high byte, column in the low: X 10, Y 5 gives 0x050A.
        Interrupt(0x10, 0x0200, 0, 0,
                  static_cast<std::uint32_t>((cursor.Y & 0xff) << 8 | (cursor.X & 0xff)));
        ShownCursor = cursor;
    }
    if (shape != ShownShape) {
        Interrupt(0x10, 0x0100, 0, CursorShapeBits(shape));
        ShownShape = shape;
    }
}

bool TDosDriver::NextKey(TEvent& event) {
    // This function only looks, setting the zero flag when no key waits. The read below would
    // block on an empty buffer, so it must not run without this check.
    if ((Interrupt(0x16, 0x1100).Flags & ZeroFlag) != 0)
        return false;
    const TDosRegs key = Interrupt(0x16, 0x1000);
    const TDosRegs shift = Interrupt(0x16, 0x1200);
    event =
        KeyEvent(static_cast<std::uint16_t>(key.Eax), static_cast<std::uint16_t>(shift.Eax & 0x0f));
    return true;
}

bool TDosDriver::NextMouse(TEvent& event) {
    const TDosRegs state = Interrupt(0x33, 3);
    const auto shift = static_cast<std::uint16_t>(Interrupt(0x16, 0x1200).Eax & 0x0f);
    return MouseState.Decode(static_cast<std::uint16_t>(state.Ebx),
                             static_cast<std::uint16_t>(state.Ecx),
                             static_cast<std::uint16_t>(state.Edx), shift, event);
}

bool TDosDriver::GetEvent(TEvent& event, int timeoutMs) {
    if (Scripted) {
        // Compared before an event is taken, so 0 faults on the first call, and -1 never matches.
        if (ScriptTaken == FaultAfter) {
            // The test's crash: an instruction the processor refuses.
            asm volatile("ud2");
        }
        if (!Script.empty()) {
            ++ScriptTaken;
            event = Script.front();
            Script.pop_front();
            ScriptIdleMs = 0;
            return event.What != evNothing;  // a pause: the program draws meanwhile
        }
        // A script that ran dry with the program still waiting: the test is over.
        if (timeoutMs != 0) {
            // No time really passes here; the timeouts asked for are added up. Fifty calls with
            // 100 ms reach 5000 and request the end, while a negative timeout does so at once.
            ScriptIdleMs +=
                timeoutMs < 0 ? ScriptPatienceMs : std::min(timeoutMs, ScriptPatienceMs);
            if (ScriptIdleMs >= ScriptPatienceMs)
                End = TEndRequest::Terminate;
        }
        return false;
    }
    const long start = MonotonicMs();
    for (;;) {
        // Keys go first, and the mouse is not asked when one is found, so its change stays for a
        // later call.
        if (NextKey(event) || (Mouse && NextMouse(event)))
            return true;
        if (timeoutMs == 0 || (timeoutMs > 0 && MonotonicMs() - start >= timeoutMs))
            return false;
        // Give the time to a multitasker where there is one.
        Interrupt(0x2f, 0x1680);
    }
}

void TDosDriver::Suspend() {
    WriteScreenFile();
    RestoreScreen();
}

void TDosDriver::Resume() {
    // Whatever is on the screen now becomes the one to give back, and the reset of Shown inside
    // makes the next Flush redraw.
    SaveScreen();
}

std::uint16_t TDosDriver::ScreenMode() const {
    return static_cast<std::uint16_t>(Mode | (Rows > 25 ? smFont8x8 : 0));
}

void TDosDriver::SetScreenMode(std::uint16_t mode) {
    if (Mode == 7)
        return;
    // Setting the mode also brings back the normal font, so the small one has to be loaded after
    // it.
    Interrupt(0x10, 0x0003);
    if ((mode & smFont8x8) && Vga)
        Interrupt(0x10, 0x1112, 0);
    ReadScreenShape();
    // The mode change resets the cursor, so the shape is recorded and sent together; otherwise
    // Flush would compare against a stale one.
    ShownShape = TCursorShape::Block;
    Interrupt(0x10, 0x0100, 0, CursorShapeBits(ShownShape));
}
