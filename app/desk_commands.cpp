// The application's own actions: the video mode switch, the shell escape and the other rows of
// the dispatch that are not about opening files or manuals.
#include <array>
#include <cstdio>

#include "app/app_commands.h"
#include "app/command_table.h"
#include "app/editor_app.h"
#include "app/run_dialog.h"
#include "build_rules/command_rules.h"
#include "build_rules/texts/app_texts.h"
#include "build_rules/texts/command_line_texts.h"
#include "build_rules/texts/console_texts.h"
#include "framework/dialogs/chdir_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/editor/edit_window.h"
#include "framework/gadgets/ascii_chart.h"
#include "framework/gadgets/calculator.h"
#include "framework/gadgets/calendar.h"
#include "framework/host/host.h"
#include "framework/windows/desktop.h"

namespace {

// Writes text to the console as the system's PrintStr would: code page 437 on DOS and Windows,
// UTF-8 on a Linux terminal.
void PrintStr(std::string_view text) {
    std::string shown = ConsoleText(text);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fflush(stdout);
}

void ShellEscape(TEditorApp& app, TCommand) {
    app.Suspend();
    PrintStr(texts::ShellPrompt());
    PrintStr("\n\r");
    PrintStr("Bitte starten Sie keine speicherresidenten DOS Programme!\n\r");
    // The interpreter is started directly by its path with no arguments; an unset, empty or
    // unstartable one simply brings the editor back.
    std::string shell = CurrentHost().Variable(ShellVariable());
    if (!shell.empty())
        CurrentHost().RunProgram(shell);
    app.Resume();
    app.Redraw();
    // Files may have changed meanwhile; every editor looks at its own.
    TEvent back = TEvent::Broadcast(cmScreenFocused);
    app.HandleEvent(back);
}

void ToggleVideoMode(TEditorApp& app, TCommand) {
    app.SwitchVideoMode();
}

// Four centred lines, an empty one after the version; the umlauts are code page 437 in every
// build.
void ShowAbout(TEditorApp&, TCommand) {
    std::string text = "\x03KE: ZAKO's SAA-Editor (ZAKO-Edit/32)\r\x03";
    text += VersionLine();
    text +=
        "\r\r\x03"
        "1996-2026 Die KE-Entwickler\r\x03"
        "https://ke.example.org";
    MessageBox(text, mfInformation | mfOKButton);
}

void ShowClipboard(TEditorApp&, TCommand) {
    if (ClipboardWindow == nullptr)
        return;
    ClipboardWindow->Select();
    ClipboardWindow->Show();
}

// The dialog changes the current directory itself.
void ChangeDirectory(TEditorApp&, TCommand) {
    RunDialog(std::make_unique<TChDirDialog>(0, 0), nullptr);
}

// Each command adds one more tool window; a refused one has shown the out-of-memory box.
template <typename Tool>
void ShowTool(TEditorApp& app, TCommand) {
    app.InsertWindow(std::make_unique<Tool>());
}

constexpr std::array DeskRows = {
    TCommandRow{cmShowCalculator, ShowTool<TCalculator>},
    TCommandRow{cmShowCalendar, ShowTool<TCalendarWindow>},
    TCommandRow{cmShowAsciiTable, ShowTool<TAsciiChart>},
    TCommandRow{cmChangeDirectory, ChangeDirectory},
    TCommandRow{cmShowClipboard, ShowClipboard},
    TCommandRow{cmAbout, ShowAbout},
    TCommandRow{cmShellEscape, ShellEscape},
    TCommandRow{cmToggleVideoMode, ToggleVideoMode},
};

}  // namespace

std::span<const TCommandRow> DeskCommandRows() {
    return DeskRows;
}

void TEditorApp::SwitchVideoMode() {
    if (HiResScreen()) {
        VideoMode = ScreenMode() ^ smFont8x8;
        ShadowSize.X = (VideoMode & smFont8x8) ? 1 : 2;
        SetScreenMode(static_cast<std::uint16_t>(VideoMode));
    }
    Desktop->Cascade(Desktop->GetExtent());
}
