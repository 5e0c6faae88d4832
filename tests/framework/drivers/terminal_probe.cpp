// A tiny program on the real terminal driver for the pseudo-terminal tests: draws a screen with
// the menu symbol, umlauts and box lines, then obeys keys ('c' ticks a clock digit, 't' types a
// character, 's' suspends and resumes, 'y' copies the block in the file argv[1] + ".block" to
// the terminal's clipboard, 'q' ends) and logs every event, size change, paste, end request,
// copy and the tty mode seen while suspended to the file named by argv[1]. A block file starts
// with its encoding: 'c' for code page 437, 'u' for UTF-8. An end request ends it as a program
// would: terminal given back, exit code 128 + the signal. With "job"
// as argv[2] it runs as a shell's job: in a process group of its own in the foreground, its
// parent waiting, so that a stop signal really stops it.
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "app/driver_refusals.h"
#include "framework/core/code_page_437.h"
#include "framework/drivers/terminal/terminal_driver.h"
#include "framework/editor/core/text_conversion.h"

namespace {

void Put(TScreenBuffer& screen, int x, int y, std::string_view cp437Text, std::uint8_t attr) {
    for (char c : cp437Text) {
        if (x >= screen.GetWidth() || y >= screen.GetHeight())
            return;
        screen.At(x++, y) = {cp437::Glyphs[static_cast<unsigned char>(c)], attr};
    }
}

void Compose(TScreenBuffer& screen, TPoint size) {
    screen.Resize(size.X, size.Y);
    for (int x = 0; x < size.X; ++x)
        screen.At(x, 0).Attr = 0x70;
    Put(screen, 1, 0, "≡KE≡  Datei  Größe"_cp, 0x70);
    Put(screen, size.X - 9, 0, "12:00:00"_cp, 0x70);
    Put(screen, 2, 2, "┌────┐"_cp, 0x1F);
    Put(screen, 2, 3, "│ äö │"_cp, 0x1F);
    Put(screen, 2, 4, "└────┘"_cp, 0x1F);
    Put(screen, 2, 6, "1:1"_cp, 0x1E);
}

const char* CopyBlock(TDriver& driver, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return "no block";
    const TTextEncoding encoding = bytes[0] == 'u' ? TTextEncoding::Utf8 : TTextEncoding::Cp437;
    // Converted as the editor does before it hands a block on.
    switch (driver.CopyToClipboard(ClipboardText(std::string_view(bytes).substr(1), encoding))) {
        case TClipboardCopy::Copied:
            return "copied";
        case TClipboardCopy::TooLarge:
            return "too large";
        default:
            return "failed";
    }
}

// Forks; the parent (the session leader) waits for the job and ends with its status.
void RunAsJob() {
    pid_t job = fork();
    if (job < 0)
        std::exit(125);
    if (job == 0) {
        setpgid(0, 0);
        while (tcgetpgrp(STDIN_FILENO) != getpgrp())
            usleep(1000);
        return;
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string_view(argv[2]) == "job")
        RunAsJob();
    std::FILE* log = argc > 1 ? std::fopen(argv[1], "w") : nullptr;
    std::unique_ptr<TDriver> driver;
    try {
        driver = CreateTerminalDriver();
    } catch (const TTerminalError& error) {
        std::fprintf(stderr, "%s\n", RefusalText(error).c_str());
        return 1;
    }
    TPoint size = driver->Size();
    TScreenBuffer screen;
    Compose(screen, size);
    TPoint cursor{10, 8};
    TCursorShape shape = TCursorShape::Hidden;
    driver->Flush(screen, cursor, shape);
    int seconds = 0;
    int column = 1;
    for (;;) {
        TEvent event;
        bool got = driver->GetEvent(event, 1000);
        if (TEndRequest why = driver->EndRequest(); why != TEndRequest::None) {
            if (log) {
                std::fprintf(log, "end %s\n", why == TEndRequest::HangUp ? "hangup" : "terminate");
                std::fclose(log);
            }
            int code = driver->EndStatus();
            driver.reset();
            return code;
        }
        if (driver->TakeScreenLost() && log)
            std::fprintf(log, "screen lost\n");
        if (driver->Size() != size) {
            size = driver->Size();
            Compose(screen, size);
            if (log)
                std::fprintf(log, "size %d %d\n", size.X, size.Y);
        }
        if (!got) {
            driver->Flush(screen, cursor, shape);
            if (log)
                std::fflush(log);
            continue;
        }
        if (event.What == evKeyDown) {
            TKeyCode code = event.KeyDown.KeyCode;
            if (log)
                std::fprintf(log, "key %04X %02X\n", code, event.KeyDown.ControlKeyState);
            if (code == 0x1071)
                break;             // q
            if (code == 0x2E63) {  // c: the clock's seconds tick
                seconds = (seconds + 1) % 10;
                screen.At(size.X - 2, 0).Char = static_cast<char32_t>('0' + seconds);
            }
            if (code == 0x1F73) {  // s: hand the terminal back, look at it, take it again
                driver->Suspend();
                struct termios mode {};
                tcgetattr(STDIN_FILENO, &mode);
                if (log) {
                    std::fprintf(log, "suspended icanon %d echo %d\n",
                                 (mode.c_lflag & ICANON) ? 1 : 0, (mode.c_lflag & ECHO) ? 1 : 0);
                }
                driver->Resume();
            }
            if (code == 0x1579 && argc > 1) {  // y: a block copied
                const char* result = CopyBlock(*driver, std::string(argv[1]) + ".block");
                if (log)
                    std::fprintf(log, "copy %s\n", result);
            }
            if (code == 0x1474) {  // t: one character typed in an editor window
                screen.At(cursor.X, cursor.Y) = {'x', 0x1E};
                ++cursor.X;
                ++column;
                screen.At(4, 6).Char = static_cast<char32_t>('0' + column % 10);
                shape = TCursorShape::Underline;
            }
        } else if (event.What == evPaste) {
            if (log)
                std::fprintf(log, "paste %zu\n", event.Paste.Text.size());
        } else if (log) {
            std::fprintf(log, "mouse %d %d %d %d %d\n", event.What, event.Mouse.Where.X,
                         event.Mouse.Where.Y, event.Mouse.Buttons, event.Mouse.Double ? 1 : 0);
        }
        driver->Flush(screen, cursor, shape);
        if (log)
            std::fflush(log);
    }
    if (log)
        std::fclose(log);
    return 0;
}
