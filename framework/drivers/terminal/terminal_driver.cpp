// The terminal driver: terminfo (through ncursesw's setupterm, loaded once) gives every escape
// sequence; TTerminalRenderer turns each flushed screen into one buffer of bytes, written at
// once. Invariants: at most one driver owns the terminal; while it does (and is not suspended)
// the signal handlers can put the terminal back from precomputed bytes and the termios saved
// at start. Hang-up, SIGTERM and SIGQUIT only set a flag and wake the wait for input, so the
// program ends from its own loop and can keep unsaved texts; a crash calls the program's crash
// rescue from the handler; a stop from outside gives the terminal back until the process
// continues; while the terminal is handed over, its signal keys are not the driver's. Once an
// end is asked for, nothing stops the rescue but SIGKILL, and no write to the terminal waits:
// the terminal is written through a description of its own that never blocks.
#include "framework/drivers/terminal/terminal_driver.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/code_page_437.h"
#include "framework/core/locale_name.h"
#include "framework/drivers/terminal/clipboard_sequence.h"
#include "framework/drivers/terminal/input_decoder.h"
#include "framework/drivers/terminal/terminal_renderer.h"

// Last: term.h defines capability names (lines, columns, buttons, ...) as macros.
#include <curses.h>
#include <term.h>

namespace {

enum class TColourMode { Mono, Eight, Sixteen };

constexpr std::string_view MouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr std::string_view MouseOff = "\x1b[?1006l\x1b[?1002l";
// Bracketed paste, and focus reports (so the program can look at its files when the user comes
// back from another window).
constexpr std::string_view PasteOn = "\x1b[?2004h\x1b[?1004h";
constexpr std::string_view PasteOff = "\x1b[?1004l\x1b[?2004l";
// What a read of the terminal takes at most; a large paste arrives in few reads.
constexpr std::size_t ReadChunk = 64 * 1024;

// Shown where the terminal has neither the Unicode glyph nor a line-graphics character.
constexpr std::string_view AsciiFallback =
    " oo*****#o#??dd*><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>"
    "###|++++++|+++++++++-++++++++-++"
    "+++++++++++#####"
    "asGpSsutFTOd8fen=+><()/~o..vn2# ";
static_assert(AsciiFallback.size() == 256);

// The PC's colour order (blue first) in curses numbers (red first).
constexpr short CursesColour(int pc) {
    constexpr short Base[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    return static_cast<short>(Base[pc & 7] + (pc & 8));
}

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A terminfo string capability with its padding ("$<5>") removed, or "" when absent.
std::string Capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1))
        return {};
    std::string out;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

// A TERM value fit for a one-line message.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40))
        out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    return out;
}

bool IsUtf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Takes the character set from the environment; a system that set none gets C.UTF-8, since
// today's terminals speak UTF-8 unless told otherwise, and so does a locale named UTF-8 that is
// not installed (what an ssh session brings to a server that lacks it). Only LC_CTYPE: number
// formats and the like stay "C" for the rest of the program (a German locale would write 1,5
// for 1.5).
bool ChooseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (IsUtf8Locale())
        return true;
    const std::string named = CharacterSetLocale([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value == nullptr ? "" : value);
    });
    if ((named.empty() || NamesUtf8Codeset(named)) &&
        std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
        return IsUtf8Locale();
    }
    return false;
}

// Checks the terminal before anything is changed and loads its terminfo entry (kept as
// cur_term for the driver's lifetime). Returns the terminfo name in use.
std::string CheckTerminal() {
    if (!isatty(STDIN_FILENO))
        throw TTerminalError(TTerminalRefusal::InputNotTerminal);
    if (!isatty(STDOUT_FILENO))
        throw TTerminalError(TTerminalRefusal::OutputNotTerminal);
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        throw TTerminalError(TTerminalRefusal::NoTerminalType);
    }
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK) {
        throw TTerminalError(TTerminalRefusal::UnknownTerminalType, Printable(term));
    }
    if (Capability("cup").empty()) {
        del_curterm(cur_term);
        throw TTerminalError(TTerminalRefusal::NoCursorAddressing, Printable(term));
    }
    // COLORTERM tells that the terminal shows more colours than an 8-colour TERM admits; its
    // 256-colour entry (same terminal, more colours) then gives the bright ones.
    std::string name = term;
    const char* colorterm = std::getenv("COLORTERM");
    if (tigetnum("colors") < 16 && colorterm != nullptr &&
        (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
        std::string richer = name + "-256color";
        TERMINAL* plain = cur_term;
        if (setupterm(richer.c_str(), STDOUT_FILENO, &error) == OK) {
            TERMINAL* rich = cur_term;
            del_curterm(plain);
            set_curterm(rich);
            name = richer;
        } else {
            set_curterm(plain);
        }
    }
    return name;
}

// What the signal handlers need, set while a driver owns the terminal.
volatile sig_atomic_t TerminalTaken = 0;
struct termios SavedTermios;
struct termios RawTermios;
char RestoreBytes[512];
std::size_t RestoreLength = 0;
// Wakes the wait for input from a signal handler: a resize, an end request, a continue.
int WakePipe[2] = {-1, -1};
volatile sig_atomic_t EndSignal = 0;  // the first signal that asked to end
volatile sig_atomic_t Continued = 0;  // the process was continued after a stop
volatile sig_atomic_t Resized = 0;    // the terminal's size was set, to whatever value
// The terminal's output and standard error, each opened anew without blocking where they are a
// terminal (the shell's own descriptions stay as they were); else the descriptors themselves.
int TerminalOut = STDOUT_FILENO;
int TerminalErr = STDERR_FILENO;

// Crashes: what the crash rescue can keep, the terminal back, then the end the signal brings.
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
// Every other signal whose default is the end: the program rescues the texts and ends.
constexpr int EndSignals[] = {
    SIGHUP,    SIGTERM,   SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE,
    SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Real-time signals end the process too; their numbers are known only at run time.
constexpr int MaxRealTime = 64;
struct sigaction SavedActions[std::size(FatalSignals)];
struct sigaction SavedEndActions[std::size(EndSignals)];
struct sigaction SavedRealTime[MaxRealTime];
struct sigaction SavedWinch;
struct sigaction SavedStop;
struct sigaction SavedCont;
struct sigaction SavedFileSize;
struct sigaction StopAction;
// The terminal's own signals, ignored while the terminal is someone else's (a program run from
// the editor, and the hand-over to it and back): they are meant for that program.
constexpr int KeyboardSignals[] = {SIGINT, SIGQUIT, SIGTSTP};
struct sigaction HeldKeyboard[std::size(KeyboardSignals)];
volatile sig_atomic_t KeyboardHeld = 0;
// The crash rescue the program set, its report, and the stack its handler runs on (a crash
// may be a stack that overflowed).
TCrashRescue CrashRescue = nullptr;
char CrashReport[8192];
volatile sig_atomic_t Crashing = 0;
alignas(16) char CrashStack[256 * 1024];

void WakeUp() {
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(WakePipe[1], &byte, 1);
}

// Writes to a terminal description opened without blocking. While the terminal is slow, waits
// in steps of 100 ms up to `maxWaits` of them (negative: as long as it takes); once an end is
// asked for, what cannot be written at once is dropped. Async-signal-safe.
void WriteTerminal(int fd, std::string_view bytes, int maxWaits = -1) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR && EndSignal == 0)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || EndSignal != 0 ||
            maxWaits == 0) {
            return;
        }
        if (maxWaits > 0)
            --maxWaits;
        pollfd out = {fd, POLLOUT, 0};
        poll(&out, 1, 100);
    }
}

int OpenWithoutBlocking(int fd) {
    char name[256];
    if (!isatty(fd) || ttyname_r(fd, name, sizeof name) != 0)
        return fd;
    int own = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return own >= 0 ? own : fd;
}

// From a signal handler: a terminal that takes nothing gets a second at most.
void GiveTerminalBack() {
    WriteTerminal(TerminalOut, std::string_view(RestoreBytes, RestoreLength), 10);
    tcsetattr(STDIN_FILENO, TCSANOW, &SavedTermios);
}

// Raw mode again at once; the loop redraws everything when it sees Continued.
void TakeTerminalAgain() {
    if (TerminalTaken) {
        tcsetattr(STDIN_FILENO, TCSANOW, &RawTermios);
        Continued = 1;
        WakeUp();
    }
}

// Sends sig to this process again with the system's own action for it, unblocked inside the
// handler that caught it.
void RaiseAsDefault(int sig) {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(sig, &plain, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(sig);
}

// The texts first, while the terminal may still be slow; the report once the shell's screen is
// back, where it stays. A crash inside the rescue comes here again and only ends.
extern "C" void OnFatalSignal(int sig) {
    std::size_t report = 0;
    if (!Crashing) {
        Crashing = 1;
        if (CrashRescue != nullptr)
            report = CrashRescue(CrashReport, sizeof CrashReport);
    }
    if (TerminalTaken) {
        TerminalTaken = 0;
        GiveTerminalBack();
    }
    WriteTerminal(TerminalErr, std::string_view(CrashReport, report), 10);
    // Ends the process as the signal would; a fault returns to its instruction and ends there.
    RaiseAsDefault(sig);
}

// Only the first request counts: a shell that hangs up re-sends SIGHUP after the kernel's, and
// a session manager follows SIGTERM with SIGHUP; none of them may cut the rescue short.
extern "C" void OnEndSignal(int sig) {
    int saved = errno;
    if (EndSignal == 0) {
        EndSignal = sig;
        WakeUp();
    }
    errno = saved;
}

// Ctrl-C, Ctrl-\ and Ctrl-Z typed while the terminal had its signal keys (the kernel sends
// them): meant for the program that had the terminal. The kernel may still send one just after
// the terminal is raw again, having looked before the switch; a raw terminal sends none of its
// own, so such signals never count. The same signals from kill do.
bool FromTerminalKeys(const siginfo_t* info) {
    return info != nullptr && info->si_code == SI_KERNEL;
}

extern "C" void OnKeyboardEndSignal(int sig, siginfo_t* info, void*) {
    if (!FromTerminalKeys(info))
        OnEndSignal(sig);
}

extern "C" void OnWinch(int) {
    int saved = errno;
    Resized = 1;
    WakeUp();
    errno = saved;
}

// Stopped from outside: the terminal is the shell's while the process stands still.
extern "C" void OnStop(int, siginfo_t* info, void*) {
    if (FromTerminalKeys(info))
        return;
    int saved = errno;
    if (TerminalTaken)
        GiveTerminalBack();
    RaiseAsDefault(SIGTSTP);
    // Continued, or never stopped (an orphaned process group is not): the terminal is ours again.
    sigaction(SIGTSTP, &StopAction, nullptr);
    TakeTerminalAgain();
    errno = saved;
}

// Also after a stop that could not be caught (SIGSTOP): the shell had the terminal meanwhile.
extern "C" void OnContinue(int) {
    int saved = errno;
    TakeTerminalAgain();
    errno = saved;
}

TTerminalDriver::TState* ActiveState = nullptr;

}  // namespace

struct TTerminalDriver::TState {
    bool Utf8 = false;
    TColourMode Colours = TColourMode::Mono;
    std::uint16_t Mode = smCO80;
    TInputDecoder Decoder;
    std::unique_ptr<TTerminalRenderer> Renderer;
    bool Suspended = false;
    bool InputGone = false;  // reading the terminal failed for good
    bool ScreenLost = false;
    std::string Pending;       // sent before the next draw: entering the alternate screen and modes
    std::string ClipboardOut;  // the newest copied block's OSC 52, sent with the next draw
    // A draw's bytes and the bytes read, in memory kept from call to call: the first draw or
    // read after a pause then finds its memory ready, and the loop's stack stays small.
    std::string Out;
    std::vector<char> In = std::vector<char>(ReadChunk);
    int Width = 0;
    int Height = 0;
    std::string Enter;  // smcup and enacs
    std::string ShapeReset;
    std::string MetaOff;  // sent while the driver owns the terminal, when there is a meta mode
    std::string MetaOn;   // put back on exit when meta mode was switched off
    std::string Leave;    // sgr0, cnorm, rmcup

    std::array<TPen, 256> BuildPens();
    std::array<TGlyphBytes, 256> BuildGlyphs() const;
    void BuildRestoreBytes();
    void ReadSize();
    void Release();
    // After the terminal was someone else's: its modes set again and everything drawn anew
    // with the next Flush.
    void TakeBack();
};

void TTerminalDriver::TState::TakeBack() {
    Renderer->Invalidate();
    ScreenLost = true;
    Pending = Enter + MetaOff + std::string(MouseOn) + std::string(PasteOn);
}

std::array<TPen, 256> TTerminalDriver::TState::BuildPens() {
    std::array<TPen, 256> pens{};
    Colours = TColourMode::Mono;
    bool colour = (!Capability("setaf").empty() && !Capability("setab").empty()) ||
                  (!Capability("setf").empty() && !Capability("setb").empty());
    int colours = tigetnum("colors");
    int pairs = tigetnum("pairs");
    if (colour && colours >= 8 && pairs >= 64)
        Colours = colours >= 16 && pairs >= 256 ? TColourMode::Sixteen : TColourMode::Eight;
    Mode = Colours == TColourMode::Mono ? smMono : smCO80;
    // setf/setb count colours in the PC's order, setaf/setab in ANSI's.
    bool pcOrder = Capability("setaf").empty();
    auto number = [&](int pc) { return pcOrder ? pc : CursesColour(pc); };
    for (int a = 0; a < 256; ++a) {
        int fg = a & 0x0F;
        int bg = a >> 4;
        TPen& pen = pens[static_cast<std::size_t>(a)];
        if (Colours == TColourMode::Mono) {
            // Monochrome: a lit background is reverse video, a bright foreground bold, and the
            // PC's monochrome underline (blue on black) underlined.
            pen.Reverse = (bg & 7) != 0;
            pen.Bold = (fg & 8) != 0;
            pen.Underline = (bg & 7) == 0 && (fg & 7) == 1;
        } else if (Colours == TColourMode::Sixteen) {
            pen.Fg = number(fg);
            pen.Bg = number(bg);
        } else {
            // Eight colours: bright foregrounds as bold, bright backgrounds dropped.
            pen.Fg = number(fg & 7);
            pen.Bg = number(bg & 7);
            pen.Bold = (fg & 8) != 0;
        }
    }
    return pens;
}

namespace {

// The VT100 line-graphics character (as terminfo's acsc names it) for a glyph, or 0.
char LineGraphic(char32_t ch) {
    switch (ch) {
        case U'─':
        case U'═':
            return 'q';
        case U'│':
        case U'║':
            return 'x';
        case U'┌':
        case U'╔':
        case U'╒':
        case U'╓':
            return 'l';
        case U'┐':
        case U'╗':
        case U'╕':
        case U'╖':
            return 'k';
        case U'└':
        case U'╚':
        case U'╘':
        case U'╙':
            return 'm';
        case U'┘':
        case U'╝':
        case U'╛':
        case U'╜':
            return 'j';
        case U'├':
        case U'╠':
        case U'╞':
        case U'╟':
            return 't';
        case U'┤':
        case U'╣':
        case U'╡':
        case U'╢':
            return 'u';
        case U'┬':
        case U'╦':
        case U'╤':
        case U'╥':
            return 'w';
        case U'┴':
        case U'╩':
        case U'╧':
        case U'╨':
            return 'v';
        case U'┼':
        case U'╬':
        case U'╪':
        case U'╫':
            return 'n';
        case U'░':
            return 'h';
        case U'▒':
        case U'▓':
            return 'a';
        case U'█':
        case U'▄':
        case U'▀':
        case U'▌':
        case U'▐':
        case U'■':
            return '0';
        case U'·':
        case U'∙':
            return '~';
        case U'♦':
            return '`';
        case U'°':
            return 'f';
        case U'±':
            return 'g';
        case U'≤':
            return 'y';
        case U'≥':
            return 'z';
        case U'π':
            return '{';
        case U'£':
            return '}';
        case U'↑':
        case U'▲':
            return '-';
        case U'↓':
        case U'▼':
            return '.';
        case U'←':
        case U'◄':
            return ',';
        case U'→':
        case U'►':
            return '+';
        default:
            return 0;
    }
}

// The character in the current locale's encoding, or "" when it has none of one cell.
std::string LocaleBytes(wchar_t ch) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t n = std::wcrtomb(bytes, ch, &state);
    if (n == static_cast<std::size_t>(-1) || wcwidth(ch) != 1)
        return {};
    return std::string(bytes, n);
}

}  // namespace

std::array<TGlyphBytes, 256> TTerminalDriver::TState::BuildGlyphs() const {
    std::array<TGlyphBytes, 256> glyphs;
    // acsc: pairs of a VT100 line-graphics name and the character that draws it.
    std::string acsc = Capability("smacs").empty() ? std::string() : Capability("acsc");
    for (int b = 0; b < 256; ++b) {
        TGlyphBytes& glyph = glyphs[static_cast<std::size_t>(b)];
        auto unicode = static_cast<wchar_t>(cp437::Glyphs[static_cast<std::size_t>(b)]);
        glyph = {std::string(1, AsciiFallback[static_cast<std::size_t>(b)]), false};
        if (b >= 0x20 && b < 0x7F) {
            glyph.Bytes = std::string(1, static_cast<char>(b));
        } else if (Utf8) {
            std::string bytes = LocaleBytes(unicode);
            if (!bytes.empty())
                glyph.Bytes = bytes;
        } else if (char graphic = LineGraphic(unicode)) {
            for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
                if (acsc[i] == graphic) {
                    glyph = {std::string(1, acsc[i + 1]), true};
                    break;
                }
            }
        } else if (std::string bytes = LocaleBytes(unicode); !bytes.empty()) {
            glyph.Bytes = bytes;
        }
    }
    return glyphs;
}

void TTerminalDriver::TState::BuildRestoreBytes() {
    std::string bytes(MouseOff);
    bytes += PasteOff;
    bytes += Capability("sgr0");
    bytes += ShapeReset;
    bytes += MetaOn;
    bytes += Capability("cnorm");
    bytes += Capability("rmcup");
    RestoreLength = std::min(bytes.size(), sizeof RestoreBytes);
    std::memcpy(RestoreBytes, bytes.data(), RestoreLength);
}

void TTerminalDriver::TState::ReadSize() {
    struct winsize size {};
    int width = 0;
    int height = 0;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        width = size.ws_col;
        height = size.ws_row;
    } else if (Width > 0) {
        return;
    } else {
        // No size from the tty: what terminfo says (it honours LINES and COLUMNS), else 80x24.
        width = tigetnum("cols") > 0 ? tigetnum("cols") : 80;
        height = tigetnum("lines") > 0 ? tigetnum("lines") : 24;
    }
    Width = width;
    Height = height;
    Renderer->SetSize(width, height);
}

namespace {

// Before the terminal gets its signal keys back: Ctrl-C, Ctrl-\ and Ctrl-Z then reach the
// program that has the terminal, never the editor.
void HoldKeyboardSignals() {
    if (KeyboardHeld)
        return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < std::size(KeyboardSignals); ++i)
        sigaction(KeyboardSignals[i], &ignore, &HeldKeyboard[i]);
    KeyboardHeld = 1;
}

// Once the terminal is raw again and its keys are bytes.
void ReleaseKeyboardSignals() {
    if (!KeyboardHeld)
        return;
    for (std::size_t i = 0; i < std::size(KeyboardSignals); ++i)
        sigaction(KeyboardSignals[i], &HeldKeyboard[i], nullptr);
    KeyboardHeld = 0;
}

}  // namespace

void TTerminalDriver::TState::Release() {
    if (Suspended)
        return;
    TerminalTaken = 0;
    HoldKeyboardSignals();
    std::string bytes(MouseOff);
    bytes += PasteOff;
    bytes += ShapeReset;
    bytes += MetaOn;
    // The cursor to the bottom line, where the shell goes on when there is no alternate screen.
    const char* bottom = tiparm(Capability("cup").c_str(), Height - 1, 0);
    if (bottom != nullptr)
        bytes += bottom;
    bytes += Leave;
    WriteTerminal(TerminalOut, bytes);
    // Waiting for the output to drain could take for ever once the end is asked for.
    tcsetattr(STDIN_FILENO, EndSignal != 0 ? TCSANOW : TCSADRAIN, &SavedTermios);
    Suspended = true;
}

namespace {

void RestoreAtExit() {
    if (ActiveState != nullptr)
        ActiveState->Release();
}

// Installs handler for the signal unless the parent chose to ignore it (nohup).
void CatchUnlessIgnored(int sig, const struct sigaction& action, struct sigaction& saved) {
    sigaction(sig, nullptr, &saved);
    if (saved.sa_handler != SIG_IGN)
        sigaction(sig, &action, nullptr);
}

void InstallSignalHandlers() {
    if (pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw TTerminalError(TTerminalRefusal::SetupFailed);
    }
    EndSignal = 0;
    Continued = 0;
    Resized = 0;
    TerminalOut = OpenWithoutBlocking(STDOUT_FILENO);
    TerminalErr = OpenWithoutBlocking(STDERR_FILENO);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnWinch;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &SavedWinch);
    action.sa_handler = OnContinue;
    sigaction(SIGCONT, &action, &SavedCont);
    StopAction = action;
    StopAction.sa_sigaction = OnStop;
    StopAction.sa_flags |= SA_SIGINFO;
    CatchUnlessIgnored(SIGTSTP, StopAction, SavedStop);
    // No restart: a write blocked on a terminal that stopped reading returns, and the rescue runs.
    action.sa_flags = 0;
    action.sa_handler = OnEndSignal;
    struct sigaction keyboard = action;
    keyboard.sa_sigaction = OnKeyboardEndSignal;
    keyboard.sa_flags = SA_SIGINFO;
    for (std::size_t i = 0; i < std::size(EndSignals); ++i) {
        const bool fromKeys = EndSignals[i] == SIGINT || EndSignals[i] == SIGQUIT;
        CatchUnlessIgnored(EndSignals[i], fromKeys ? keyboard : action, SavedEndActions[i]);
    }
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig - SIGRTMIN < MaxRealTime; ++sig)
        CatchUnlessIgnored(sig, action, SavedRealTime[sig - SIGRTMIN]);
    // A file-size limit fails the write (EFBIG), which a save reports; it does not end the program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &SavedFileSize);
    stack_t crashStack{};
    crashStack.ss_sp = CrashStack;
    crashStack.ss_size = sizeof CrashStack;
    sigaltstack(&crashStack, nullptr);
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_NODEFER | SA_ONSTACK;
    for (std::size_t i = 0; i < std::size(FatalSignals); ++i)
        CatchUnlessIgnored(FatalSignals[i], action, SavedActions[i]);
}

void RemoveSignalHandlers() {
    ReleaseKeyboardSignals();
    for (std::size_t i = 0; i < std::size(FatalSignals); ++i)
        sigaction(FatalSignals[i], &SavedActions[i], nullptr);
    for (std::size_t i = 0; i < std::size(EndSignals); ++i)
        sigaction(EndSignals[i], &SavedEndActions[i], nullptr);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig - SIGRTMIN < MaxRealTime; ++sig)
        sigaction(sig, &SavedRealTime[sig - SIGRTMIN], nullptr);
    sigaction(SIGXFSZ, &SavedFileSize, nullptr);
    sigaction(SIGTSTP, &SavedStop, nullptr);
    sigaction(SIGCONT, &SavedCont, nullptr);
    sigaction(SIGWINCH, &SavedWinch, nullptr);
    close(WakePipe[0]);
    close(WakePipe[1]);
    WakePipe[0] = WakePipe[1] = -1;
    for (int* fd : {&TerminalOut, &TerminalErr}) {
        if (*fd > STDERR_FILENO)
            close(*fd);
    }
    TerminalOut = STDOUT_FILENO;
    TerminalErr = STDERR_FILENO;
}

TTerminalCaps LoadCaps() {
    TTerminalCaps caps;
    caps.Cup = Capability("cup");
    caps.Hpa = Capability("hpa");
    caps.Vpa = Capability("vpa");
    caps.Cr = Capability("cr");
    caps.Cuf = Capability("cuf");
    caps.Cuf1 = Capability("cuf1");
    caps.Cub = Capability("cub");
    caps.Cub1 = Capability("cub1");
    caps.Cud = Capability("cud");
    caps.Cud1 = Capability("cud1");
    caps.Cuu = Capability("cuu");
    caps.Cuu1 = Capability("cuu1");
    caps.Ich = Capability("ich");
    caps.Ich1 = Capability("ich1");
    caps.Dch = Capability("dch");
    caps.Dch1 = Capability("dch1");
    caps.Rep = Capability("rep");
    caps.Clear = Capability("clear");
    caps.Sgr0 = Capability("sgr0");
    caps.Sgr = Capability("sgr");
    caps.Bold = Capability("bold");
    caps.Rev = Capability("rev");
    caps.Smul = Capability("smul");
    caps.Rmul = Capability("rmul");
    caps.Smacs = Capability("smacs");
    caps.Rmacs = Capability("rmacs");
    caps.Setaf = Capability("setaf");
    caps.Setab = Capability("setab");
    caps.Setf = Capability("setf");
    caps.Setb = Capability("setb");
    caps.Civis = Capability("civis");
    caps.Cnorm = Capability("cnorm");
    caps.Cvvis = Capability("cvvis");
    std::string shape = Capability("Ss");
    if (!shape.empty()) {
        caps.ShapeUnderline = tiparm(shape.c_str(), 4);
        caps.ShapeBlock = tiparm(shape.c_str(), 2);
    }
    caps.AutoMargins = tigetflag("am") > 0;
    caps.EatNewline = tigetflag("xenl") > 0;
    return caps;
}

}  // namespace

TTerminalDriver::TTerminalDriver() : State(std::make_unique<TState>()) {
    if (ActiveState != nullptr)
        throw std::logic_error("a terminal driver exists already");
    std::string term = CheckTerminal();
    TState& s = *State;
    s.Utf8 = ChooseUtf8Locale();
    s.Decoder = TInputDecoder(FlavourOfTerm(term), s.Utf8);
    tcgetattr(STDIN_FILENO, &SavedTermios);
    InstallSignalHandlers();
    ActiveState = &s;
    // Raw: every byte as typed (Ctrl-C, Ctrl-Q, Ctrl-S included), nothing added on output.
    RawTermios = SavedTermios;
    cfmakeraw(&RawTermios);
    RawTermios.c_cc[VMIN] = 1;
    RawTermios.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &RawTermios);
    TTerminalCaps caps = LoadCaps();
    s.Renderer = std::make_unique<TTerminalRenderer>(caps, s.BuildGlyphs(), s.BuildPens());
    if (!caps.ShapeUnderline.empty())
        s.ShapeReset = Capability("Se");
    // xterm's "meta mode" would send Alt-x as one 8-bit character (in UTF-8 a stray letter);
    // off, Alt arrives as the Esc prefix the decoder expects.
    s.MetaOff = Capability("rmm");
    if (!s.MetaOff.empty())
        s.MetaOn = Capability("smm");
    s.Enter = Capability("smcup") + Capability("enacs");
    s.Leave = Capability("sgr0") + Capability("cnorm") + Capability("rmcup");
    s.BuildRestoreBytes();
    s.ReadSize();
    TerminalTaken = 1;
    static bool atExitRegistered = false;
    if (!atExitRegistered) {
        std::atexit(RestoreAtExit);
        atExitRegistered = true;
    }
    s.Pending = s.Enter + s.MetaOff + std::string(MouseOn) + std::string(PasteOn);
}

TTerminalDriver::~TTerminalDriver() {
    State->Release();
    del_curterm(cur_term);
    RemoveSignalHandlers();
    ActiveState = nullptr;
}

TPoint TTerminalDriver::Size() const {
    return {State->Width, State->Height};
}

void TTerminalDriver::Flush(const TScreenBuffer& screen, TPoint cursor, TCursorShape shape) {
    TState& s = *State;
    if (s.Suspended)
        return;
    std::string& bytes = s.Out;
    bytes.assign(s.Pending);
    s.Pending.clear();
    bytes += s.ClipboardOut;
    s.ClipboardOut.clear();
    s.Renderer->Render(screen, cursor, shape, bytes);
    WriteTerminal(TerminalOut, bytes);
}

bool TTerminalDriver::GetEvent(TEvent& event, int timeoutMs) {
    TState& s = *State;
    // The clock is read once per round, and not at all for a plain character already there: on
    // some machines reading it costs more than decoding a key.
    if (s.Decoder.NextPlain(event))
        return true;
    const std::int64_t start = NowMs();
    bool polled = false;
    for (std::int64_t now = start;; now = NowMs()) {
        if (s.Decoder.Next(event, now))
            return true;
        if (polled && timeoutMs >= 0 && now - start >= timeoutMs)
            return false;
        int wait = timeoutMs < 0
                       ? -1
                       : static_cast<int>(std::max<std::int64_t>(0, start + timeoutMs - now));
        int pending = s.Decoder.MsUntilTimeout(now);
        if (pending >= 0 && (wait < 0 || pending < wait))
            wait = std::max(pending, 1);
        // A terminal that is gone is not polled again: it would be ready at once, for ever.
        pollfd fds[2] = {{WakePipe[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        int ready = poll(fds, s.InputGone ? 1 : 2, wait);
        polled = true;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        const bool woken = (fds[0].revents & POLLIN) != 0;
        if (woken) {
            char drain[64];
            while (read(WakePipe[0], drain, sizeof drain) > 0) {
            }
            if (Continued) {
                Continued = 0;
                s.TakeBack();
            }
            if (!s.Suspended)
                s.ReadSize();
            // A terminal may have reflowed or cut its contents for sizes that came and went
            // before we looked, even when the size is back where it was: all of it anew.
            if (Resized) {
                Resized = 0;
                if (!s.Suspended) {
                    s.Renderer->Invalidate();
                    s.ScreenLost = true;
                }
            }
        }
        if (!s.InputGone && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
            ssize_t n =
                (fds[1].revents & POLLNVAL) ? 0 : read(STDIN_FILENO, s.In.data(), s.In.size());
            if (n > 0) {
                s.Decoder.Feed(std::string_view(s.In.data(), static_cast<std::size_t>(n)), NowMs());
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The terminal is gone: the program ends as on a hang-up, even when hang-ups
                // are ignored (nohup).
                s.InputGone = true;
                if (EndSignal == 0)
                    EndSignal = SIGHUP;
                return false;
            }
        }
        // The program looks at Size() and EndRequest() after every call; input that came
        // with the wake-up is not held back behind it.
        if (woken)
            return s.Decoder.Next(event, NowMs());
    }
}

std::string_view TTerminalDriver::WaitingText() {
    return State->Decoder.PlainText();
}

void TTerminalDriver::TakeText(std::size_t bytes) {
    State->Decoder.TakePlain(bytes);
}

TEndRequest TTerminalDriver::EndRequest() const {
    switch (EndSignal) {
        case 0:
            return TEndRequest::None;
        case SIGHUP:
            return TEndRequest::HangUp;
        default:
            return TEndRequest::Terminate;
    }
}

int TTerminalDriver::EndStatus() const {
    return 128 + EndSignal;
}

void TTerminalDriver::ReportEnd(const std::vector<std::string>& report) {
    for (const std::string& line : report)
        WriteTerminal(TerminalErr, line + "\n");
}

bool TTerminalDriver::TakeScreenLost() {
    return std::exchange(State->ScreenLost, false);
}

void TTerminalDriver::Suspend() {
    TState& s = *State;
    if (s.Suspended)
        return;
    s.Pending.clear();
    s.Release();
}

void TTerminalDriver::Resume() {
    TState& s = *State;
    if (!s.Suspended)
        return;
    // Raw mode at once; the alternate screen comes back with the next Flush, drawn whole. Once
    // the end is asked for (a hang-up while the terminal was away), waiting for the output to
    // drain could take for ever.
    tcsetattr(STDIN_FILENO, EndSignal != 0 ? TCSANOW : TCSADRAIN, &RawTermios);
    ReleaseKeyboardSignals();
    s.Suspended = false;
    s.Decoder.Reset();
    s.ReadSize();
    TerminalTaken = 1;
    s.TakeBack();
}

bool TTerminalDriver::UnicodeTexts() const {
    return State->Utf8;
}

std::uint16_t TTerminalDriver::ScreenMode() const {
    return State->Mode;
}

void TTerminalDriver::SetScreenMode(std::uint16_t mode) {
    // The terminal's height is its own; only the colour choice is kept.
    State->Mode = static_cast<std::uint16_t>(mode & ~smFont8x8);
}

TClipboardCopy TTerminalDriver::CopyToClipboard(std::string_view utf8) {
    std::optional<std::string> sequence = ClipboardSequence(utf8);
    if (!sequence)
        return TClipboardCopy::TooLarge;
    // Only the newest copy matters to the terminal; it waits for the screen's next update,
    // written the way the screen is.
    State->ClipboardOut = std::move(*sequence);
    return TClipboardCopy::Copied;
}

void SetCrashRescue(TCrashRescue rescue) {
    CrashRescue = rescue;
}

std::unique_ptr<TDriver> CreateTerminalDriver() {
    return std::make_unique<TTerminalDriver>();
}
