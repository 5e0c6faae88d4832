// The ncursesw terminal driver. Invariants: at most one driver owns the terminal; while it does
// (and is not suspended) the signal handlers can put the terminal back from precomputed bytes
// and the termios saved at start. The driver keeps a copy of the last flushed screen and hands
// ncurses only the cells that differ from it; ncurses then sends the shortest update it knows.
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
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/core/code_page_437.h"
#include "framework/drivers/terminal/input_decoder.h"

// Last: term.h defines capability names (lines, columns, buttons, ...) as macros.
#include <curses.h>
#include <term.h>

namespace {

enum class TColourMode { Mono, Eight, Sixteen };

// A code page 437 byte as the terminal shows it: a character and, for line graphics drawn from
// the terminal's alternate character set, the attribute that selects it.
struct TGlyph {
    wchar_t Wide = L' ';
    attr_t Extra = 0;
};

constexpr std::string_view MouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr std::string_view MouseOff = "\x1b[?1006l\x1b[?1002l";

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

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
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

bool Unset(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
}

// Takes the character set from the environment; a system that set none gets C.UTF-8, since
// today's terminals speak UTF-8 unless told otherwise. Only LC_CTYPE: number formats and the
// like stay "C" for the rest of the program (a German locale would write 1,5 for 1.5).
bool ChooseUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (IsUtf8Locale())
        return true;
    if (Unset("LC_ALL") && Unset("LC_CTYPE") && Unset("LANG") &&
        std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
        return IsUtf8Locale();
    }
    return false;
}

// Checks the terminal before anything is changed and returns the terminfo name to use.
std::string CheckTerminal() {
    if (!isatty(STDIN_FILENO))
        throw TTerminalError("ke: Die Standardeingabe ist kein Terminal.");
    if (!isatty(STDOUT_FILENO))
        throw TTerminalError("ke: Die Standardausgabe ist kein Terminal.");
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        throw TTerminalError("ke: Die Umgebungsvariable TERM ist nicht gesetzt.");
    }
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK) {
        throw TTerminalError("ke: Unbekannter Terminaltyp \"" + Printable(term) + "\".");
    }
    bool addressable = !Capability("cup").empty();
    int colours = tigetnum("colors");
    del_curterm(cur_term);
    if (!addressable) {
        throw TTerminalError("ke: Der Terminaltyp \"" + Printable(term) +
                             "\" kann den Cursor nicht setzen.");
    }
    // COLORTERM tells that the terminal shows more colours than an 8-colour TERM admits; its
    // 256-colour entry (same terminal, more colours) then gives the bright ones.
    std::string name = term;
    const char* colorterm = std::getenv("COLORTERM");
    if (colours < 16 && colorterm != nullptr &&
        (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
        std::string richer = name + "-256color";
        if (setupterm(richer.c_str(), STDOUT_FILENO, &error) == OK) {
            del_curterm(cur_term);
            name = richer;
        }
    }
    return name;
}

// What the signal handlers need, set while a driver owns the terminal.
volatile sig_atomic_t TerminalTaken = 0;
struct termios SavedTermios;
char RestoreBytes[512];
std::size_t RestoreLength = 0;
int WinchPipe[2] = {-1, -1};

constexpr int FatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGSEGV,
                                SIGBUS,  SIGFPE, SIGILL,  SIGABRT};
struct sigaction SavedActions[std::size(FatalSignals)];
struct sigaction SavedWinch;

extern "C" void OnFatalSignal(int sig) {
    if (TerminalTaken) {
        TerminalTaken = 0;
        WriteAll(STDOUT_FILENO, std::string_view(RestoreBytes, RestoreLength));
        tcsetattr(STDIN_FILENO, TCSANOW, &SavedTermios);
    }
    // SA_RESETHAND has put the default action back: this ends the process as the signal would.
    raise(sig);
}

extern "C" void OnWinch(int) {
    int saved = errno;
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(WinchPipe[1], &byte, 1);
    errno = saved;
}

TTerminalDriver::TState* ActiveState = nullptr;

}  // namespace

struct TTerminalDriver::TState {
    SCREEN* Screen = nullptr;
    bool Utf8 = false;
    TColourMode Colours = TColourMode::Mono;
    std::uint16_t Mode = smCO80;
    TInputDecoder Decoder;
    std::array<TGlyph, 256> Glyphs;
    std::array<attr_t, 256> CellAttrs{};
    std::array<short, 256> CellPairs{};
    TScreenBuffer Shown;
    bool RepaintAll = true;
    bool Suspended = false;
    int Width = 0;
    int Height = 0;
    std::string ShapeUnderline;  // from terminfo's Ss, empty when the terminal has none
    std::string ShapeBlock;
    std::string ShapeReset;
    std::string MetaOn;  // put back on exit when meta mode was switched off
    TCursorShape ShownShape = TCursorShape::Hidden;
    bool ShapeKnown = false;

    void SetUpColours();
    void BuildGlyphs();
    void BuildRestoreBytes();
    void ReadSize();
    void DrawCell(int x, int y, TScreenCell cell);
    void Release();
};

void TTerminalDriver::TState::SetUpColours() {
    Colours = TColourMode::Mono;
    if (has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 64) {
        Colours = COLORS >= 16 && COLOR_PAIRS >= 256 ? TColourMode::Sixteen : TColourMode::Eight;
    }
    Mode = Colours == TColourMode::Mono ? smMono : smCO80;
    if (Colours == TColourMode::Mono) {
        // Monochrome: a lit background is reverse video, a bright foreground bold, and the
        // PC's monochrome underline (blue on black) underlined.
        for (int a = 0; a < 256; ++a) {
            int fg = a & 0x0F;
            int bg = (a >> 4) & 0x07;
            attr_t attr = A_NORMAL;
            if (bg != 0)
                attr |= A_REVERSE;
            if (fg & 8)
                attr |= A_BOLD;
            if (bg == 0 && (fg & 7) == 1)
                attr |= A_UNDERLINE;
            CellAttrs[a] = attr;
            CellPairs[a] = 0;
        }
        return;
    }
    // ncurses returns to pair 0 after every update, which costs nothing only when the last
    // cell drawn is in pair 0. Pair 0 is therefore black on light grey, the menu bar's and
    // status line's colours (the clock ticks there); numbering the pairs with the background
    // inverted gives that combination number 0 and still fits every other one.
    assume_default_colors(COLOR_BLACK, COLOR_WHITE);
    int n = Colours == TColourMode::Sixteen ? 16 : 8;
    for (int bg = 0; bg < n; ++bg) {
        for (int fg = 0; fg < n; ++fg) {
            int pair = (bg ^ 7) * n + fg;
            if (pair != 0)
                init_pair(static_cast<short>(pair), CursesColour(fg), CursesColour(bg));
        }
    }
    for (int a = 0; a < 256; ++a) {
        int fg = a & 0x0F;
        int bg = a >> 4;
        if (Colours == TColourMode::Sixteen) {
            CellPairs[a] = static_cast<short>((bg ^ 7) * 16 + fg);
            CellAttrs[a] = A_NORMAL;
        } else {
            // Eight colours: bright foregrounds as bold, bright backgrounds dropped.
            CellPairs[a] = static_cast<short>(((bg & 7) ^ 7) * 8 + (fg & 7));
            CellAttrs[a] = (fg & 8) ? A_BOLD : A_NORMAL;
        }
    }
}

namespace {

// The line-graphics character of the alternate character set for a glyph, or nullptr.
const cchar_t* LineGraphic(char32_t ch) {
    switch (ch) {
        case U'─':
        case U'═':
            return WACS_HLINE;
        case U'│':
        case U'║':
            return WACS_VLINE;
        case U'┌':
        case U'╔':
        case U'╒':
        case U'╓':
            return WACS_ULCORNER;
        case U'┐':
        case U'╗':
        case U'╕':
        case U'╖':
            return WACS_URCORNER;
        case U'└':
        case U'╚':
        case U'╘':
        case U'╙':
            return WACS_LLCORNER;
        case U'┘':
        case U'╝':
        case U'╛':
        case U'╜':
            return WACS_LRCORNER;
        case U'├':
        case U'╠':
        case U'╞':
        case U'╟':
            return WACS_LTEE;
        case U'┤':
        case U'╣':
        case U'╡':
        case U'╢':
            return WACS_RTEE;
        case U'┬':
        case U'╦':
        case U'╤':
        case U'╥':
            return WACS_TTEE;
        case U'┴':
        case U'╩':
        case U'╧':
        case U'╨':
            return WACS_BTEE;
        case U'┼':
        case U'╬':
        case U'╪':
        case U'╫':
            return WACS_PLUS;
        case U'░':
            return WACS_BOARD;
        case U'▒':
        case U'▓':
            return WACS_CKBOARD;
        case U'█':
        case U'▄':
        case U'▀':
        case U'▌':
        case U'▐':
        case U'■':
            return WACS_BLOCK;
        case U'·':
        case U'∙':
            return WACS_BULLET;
        case U'♦':
            return WACS_DIAMOND;
        case U'°':
            return WACS_DEGREE;
        case U'±':
            return WACS_PLMINUS;
        case U'≤':
            return WACS_LEQUAL;
        case U'≥':
            return WACS_GEQUAL;
        case U'π':
            return WACS_PI;
        case U'£':
            return WACS_STERLING;
        case U'↑':
        case U'▲':
            return WACS_UARROW;
        case U'↓':
        case U'▼':
            return WACS_DARROW;
        case U'←':
        case U'◄':
            return WACS_LARROW;
        case U'→':
        case U'►':
            return WACS_RARROW;
        default:
            return nullptr;
    }
}

bool Representable(wchar_t ch) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, ch, &state) != static_cast<std::size_t>(-1) && wcwidth(ch) == 1;
}

}  // namespace

void TTerminalDriver::TState::BuildGlyphs() {
    for (int b = 0; b < 256; ++b) {
        TGlyph& glyph = Glyphs[static_cast<std::size_t>(b)];
        auto unicode = static_cast<wchar_t>(cp437::Glyphs[static_cast<std::size_t>(b)]);
        glyph = {static_cast<wchar_t>(static_cast<unsigned char>(AsciiFallback[b])), 0};
        if (b >= 0x20 && b < 0x7F) {
            glyph.Wide = static_cast<wchar_t>(b);
        } else if (Utf8) {
            if (wcwidth(unicode) == 1)
                glyph.Wide = unicode;
        } else if (const cchar_t* graphic = LineGraphic(unicode)) {
            wchar_t text[CCHARW_MAX + 1] = {};
            attr_t attr = 0;
            short pair = 0;
            if (getcchar(graphic, text, &attr, &pair, nullptr) != ERR && text[0] != L'\0') {
                glyph = {text[0], attr & A_ALTCHARSET};
            }
        } else if (Representable(unicode)) {
            glyph.Wide = unicode;
        }
    }
}

void TTerminalDriver::TState::BuildRestoreBytes() {
    std::string bytes(MouseOff);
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
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        (size.ws_row != LINES || size.ws_col != COLS)) {
        resizeterm(size.ws_row, size.ws_col);
    }
    if (Width != COLS || Height != LINES)
        RepaintAll = true;
    Width = COLS;
    Height = LINES;
}

void TTerminalDriver::TState::DrawCell(int x, int y, TScreenCell cell) {
    const TGlyph& glyph = Glyphs[cell.Char];
    wchar_t text[2] = {glyph.Wide, L'\0'};
    cchar_t shown;
    setcchar(&shown, text, glyph.Extra | CellAttrs[cell.Attr], CellPairs[cell.Attr], nullptr);
    mvwadd_wch(stdscr, y, x, &shown);
}

void TTerminalDriver::TState::Release() {
    if (Suspended)
        return;
    TerminalTaken = 0;
    std::string bytes(MouseOff);
    if (ShapeKnown)
        bytes += ShapeReset;
    bytes += MetaOn;
    WriteAll(STDOUT_FILENO, bytes);
    endwin();
    Suspended = true;
}

namespace {

void RestoreAtExit() {
    if (ActiveState != nullptr)
        ActiveState->Release();
}

void InstallSignalHandlers() {
    if (pipe2(WinchPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw TTerminalError("ke: Das Terminal kann nicht eingerichtet werden.");
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnWinch;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &SavedWinch);
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(FatalSignals); ++i) {
        // A signal the parent chose to ignore (nohup) stays ignored.
        sigaction(FatalSignals[i], nullptr, &SavedActions[i]);
        if (SavedActions[i].sa_handler != SIG_IGN)
            sigaction(FatalSignals[i], &action, nullptr);
    }
}

void RemoveSignalHandlers() {
    for (std::size_t i = 0; i < std::size(FatalSignals); ++i) {
        sigaction(FatalSignals[i], &SavedActions[i], nullptr);
    }
    sigaction(SIGWINCH, &SavedWinch, nullptr);
    close(WinchPipe[0]);
    close(WinchPipe[1]);
    WinchPipe[0] = WinchPipe[1] = -1;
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
    // Installed before newterm, so ncurses leaves SIGWINCH and the ending signals to us.
    InstallSignalHandlers();
    s.Screen = newterm(term.c_str(), stdout, stdin);
    if (s.Screen == nullptr) {
        RemoveSignalHandlers();
        throw TTerminalError("ke: Unbekannter Terminaltyp \"" + Printable(term) + "\".");
    }
    set_term(s.Screen);
    ActiveState = &s;
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    s.SetUpColours();
    s.BuildGlyphs();
    std::string shape = Capability("Ss");
    if (!shape.empty()) {
        s.ShapeUnderline = tiparm(shape.c_str(), 4);
        s.ShapeBlock = tiparm(shape.c_str(), 2);
        s.ShapeReset = Capability("Se");
    }
    std::string metaOff = Capability("rmm");
    if (!metaOff.empty())
        s.MetaOn = Capability("smm");
    s.BuildRestoreBytes();
    s.ReadSize();
    TerminalTaken = 1;
    static bool atExitRegistered = false;
    if (!atExitRegistered) {
        std::atexit(RestoreAtExit);
        atExitRegistered = true;
    }
    curs_set(0);
    // xterm's "meta mode" would send Alt-x as one 8-bit character (in UTF-8 a stray letter);
    // off, Alt arrives as the Esc prefix the decoder expects.
    WriteAll(STDOUT_FILENO, metaOff + std::string(MouseOn));
}

TTerminalDriver::~TTerminalDriver() {
    State->Release();
    delscreen(State->Screen);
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
    bool all = s.RepaintAll || s.Shown.GetWidth() != s.Width || s.Shown.GetHeight() != s.Height;
    if (all) {
        // After a resize or a resume the terminal's content is unknown: draw every cell.
        s.Shown.Resize(s.Width, s.Height);
        werase(stdscr);
        clearok(curscr, TRUE);
        s.RepaintAll = false;
    }
    int width = std::min(s.Width, screen.GetWidth());
    int height = std::min(s.Height, screen.GetHeight());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            TScreenCell cell = screen.At(x, y);
            TScreenCell& shown = s.Shown.At(x, y);
            if (all || cell != shown) {
                s.DrawCell(x, y, cell);
                shown = cell;
            }
        }
    }
    bool visible = shape != TCursorShape::Hidden && cursor.X >= 0 && cursor.Y >= 0 &&
                   cursor.X < s.Width && cursor.Y < s.Height;
    leaveok(stdscr, visible ? FALSE : TRUE);
    if (visible) {
        wmove(stdscr, cursor.Y, cursor.X);
        curs_set(shape == TCursorShape::Block && s.ShapeBlock.empty() ? 2 : 1);
    } else {
        curs_set(0);
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (visible && !s.ShapeUnderline.empty() && (!s.ShapeKnown || s.ShownShape != shape)) {
        WriteAll(STDOUT_FILENO, shape == TCursorShape::Block ? s.ShapeBlock : s.ShapeUnderline);
        s.ShownShape = shape;
        s.ShapeKnown = true;
    }
}

bool TTerminalDriver::GetEvent(TEvent& event, int timeoutMs) {
    TState& s = *State;
    std::int64_t start = NowMs();
    bool polled = false;
    for (;;) {
        std::int64_t now = NowMs();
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
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WinchPipe[0], POLLIN, 0}};
        int ready = poll(fds, 2, wait);
        polled = true;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (read(WinchPipe[0], drain, sizeof drain) > 0) {
            }
            if (!s.Suspended)
                s.ReadSize();
            return false;  // the program looks at Size() after every wait
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            char bytes[4096];
            ssize_t n = (fds[0].revents & POLLNVAL) ? 0 : read(STDIN_FILENO, bytes, sizeof bytes);
            if (n > 0) {
                s.Decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), NowMs());
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The terminal is gone: end as a hang-up would, through the handler above,
                // or plainly when hang-ups are ignored.
                raise(SIGHUP);
                s.Release();
                std::_Exit(1);
            }
        }
    }
}

void TTerminalDriver::Suspend() {
    TState& s = *State;
    if (s.Suspended)
        return;
    s.Release();
    s.ShapeKnown = false;
}

void TTerminalDriver::Resume() {
    TState& s = *State;
    if (!s.Suspended)
        return;
    // Raw mode at once; the alternate screen comes back with the next Flush, drawn whole.
    reset_prog_mode();
    s.Suspended = false;
    s.Decoder.Reset();
    s.ReadSize();
    s.RepaintAll = true;
    TerminalTaken = 1;
    WriteAll(STDOUT_FILENO,
             (s.MetaOn.empty() ? std::string() : Capability("rmm")) + std::string(MouseOn));
}

std::uint16_t TTerminalDriver::ScreenMode() const {
    return State->Mode;
}

void TTerminalDriver::SetScreenMode(std::uint16_t mode) {
    // The terminal's height is its own; only the colour choice is kept.
    State->Mode = static_cast<std::uint16_t>(mode & ~smFont8x8);
}

std::unique_ptr<TDriver> CreateTerminalDriver() {
    return std::make_unique<TTerminalDriver>();
}
