// A small full-screen program for testing the end-to-end harness: it draws known cells,
// echoes the bytes of every key in hex, reacts to resizes and exits with a chosen code.
// Modes: screen CODE [app-cursor] | query | stderr | env NAME | hang | flood.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Set by the SIGWINCH handler in Screen and cleared by its loop. The handler may do little more
// than store such a flag, so all drawing stays outside it.
volatile sig_atomic_t Resized = 0;
// Filled by RawMode before it changes anything; Screen and Query restore from it, so RawMode must
// run first.
termios Saved;

void Out(const std::string& s) {
    size_t done = 0;
    // write may take only part of the string, so this goes on from done until all bytes are out; a
    // failure other than EINTR ends the process with code 90.
    while (done < s.size()) {
        ssize_t n = write(1, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            std::exit(90);
        done += static_cast<size_t>(n);
    }
}

std::string Hex(const char* p, size_t n) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        // The first byte gets no leading space: ESC [ A becomes "1b 5b 41". Without the cast a
        // byte from 0x80 up could be sign-extended to more than two digits.
        std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", static_cast<unsigned char>(p[i]));
        out += buf;
    }
    return out;
}

void RawMode() {
    tcgetattr(0, &Saved);
    termios raw = Saved;
    // Raw mode turns off echo, line buffering, signal keys and output processing, so Ctrl-C
    // arrives as byte 03 and lines must be ended with \r\n.
    cfmakeraw(&raw);
    tcsetattr(0, TCSANOW, &raw);
}

std::string SizeText() {
    winsize ws{};
    ioctl(1, TIOCGWINSZ, &ws);
    return "size " + std::to_string(ws.ws_row) + "x" + std::to_string(ws.ws_col);
}

void DrawScreen() {
    Out("\x1b[2J\x1b[H");
    Out("\x1b[1;37;44m┌─ Probe ─┐\x1b[0m\r\n");
    Out("\x1b[7mREV\x1b[0m \x1b[38;5;208mX\x1b[0m \x1b[38;2;10;20;30;48;2;1;2;3mR\x1b[0m "
        "äöü≡│\r\n");
    Out(SizeText() + "\r\n");
    Out("keys:\r\n");
    Out("\x1b[5;3H");
}

int Screen(int code, bool appCursor) {
    RawMode();
    signal(SIGWINCH, [](int) { Resized = 1; });
    Out("\x1b[?1049h");
    if (appCursor)
        Out("\x1b[?1h");
    DrawScreen();
    char buf[256];
    for (;;) {
        if (Resized) {
            Resized = 0;
            DrawScreen();
        }
        pollfd p{0, POLLIN, 0};
        // A timeout and a poll interrupted by SIGWINCH both go back to the top, where Resized is
        // checked; the 20 ms limit bounds the delay of a signal that came just before poll.
        if (poll(&p, 1, 20) <= 0)
            continue;
        ssize_t n = read(0, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 91;
        // Only a q read on its own ends the loop; within a longer read it is echoed as hex.
        if (n == 1 && buf[0] == 'q')
            break;
        if (n >= 6 && std::strncmp(buf, "count ", 6) == 0) {
            // "count N": write exactly N bytes, for byte counting.
            Out(std::string(std::strtoul(std::string(buf + 6, n - 6).c_str(), nullptr, 10), 'x'));
            continue;
        }
        Out("\x1b[4;1H\x1b[2Kkeys: " + Hex(buf, static_cast<size_t>(n)) + "\x1b[5;3H");
    }
    if (appCursor)
        Out("\x1b[?1l");
    Out("\x1b[?1049l");
    tcsetattr(0, TCSANOW, &Saved);
    return code;
}

int Query() {
    RawMode();
    Out("\x1b[6n");
    std::string answer;
    char c;
    pollfd p{0, POLLIN, 0};
    // Reading byte by byte up to the R that ends a cursor position report leaves later input
    // unread. The wait is up to 2 s per byte, and 32 bytes are the limit if no R comes.
    while (answer.size() < 32 && poll(&p, 1, 2000) > 0 && read(0, &c, 1) == 1) {
        answer += c;
        if (c == 'R')
            break;
    }
    tcsetattr(0, TCSANOW, &Saved);
    Out("answer: " + Hex(answer.data(), answer.size()) + "\r\n");
    return answer.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "screen" && argc > 2) {
        return Screen(std::atoi(argv[2]), argc > 3 && std::string(argv[3]) == "app-cursor");
    }
    if (mode == "query")
        return Query();
    if (mode == "stderr") {
        std::fputs("probe: Fehler\n", stderr);
        return 3;
    }
    if (mode == "env" && argc > 2) {
        const char* v = std::getenv(argv[2]);
        char cwd[4096] = "";
        if (!getcwd(cwd, sizeof cwd))
            std::strcpy(cwd, "?");
        std::printf("%s=%s\r\ncwd=%s\r\nstdin tty=%d\r\n", argv[2], v ? v : "(unset)", cwd,
                    isatty(0));
        return 0;
    }
    if (mode == "hang") {
        // With both signals ignored the process outlives a polite request to end and takes
        // something like SIGKILL.
        signal(SIGTERM, SIG_IGN);
        signal(SIGHUP, SIG_IGN);
        for (;;)
            pause();
    }
    if (mode == "flood") {
        for (;;) {
            Out(".");
            usleep(10000);
        }
    }
    std::fputs(
        "usage: e2e_probe screen CODE [app-cursor] | query | stderr | env NAME | hang | flood\n",
        stderr);
    return 2;
}
