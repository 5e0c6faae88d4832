// TEditorApp: construction in its fixed order, idle processing and the command dispatch.
#include "app/editor_app.h"

#include "app/app_commands.h"
#include "app/app_menus.h"
#include "app/command_line_files.h"
#include "app/command_table.h"
#include "app/german_editor_dialog.h"
#include "app/german_editor_texts.h"
#include "app/lasting_history.h"
#include "app/syntax_colours.h"
#include "app/system_clipboard.h"
#include "build_rules/build.h"
#include "build_rules/texts/app_texts.h"
#include "framework/core/code_page_437.h"
#include "framework/core/locale_name.h"
#include "framework/core/text_mode.h"
#include "framework/dialogs/message_box.h"
#include "framework/editor/edit_window.h"
#include "framework/editor/editor_dialog.h"
#include "framework/editor/file_editor.h"
#include "framework/editor/files/crash_rescue.h"
#include "framework/editor/files/rescue_offer.h"
#include "framework/gadgets/clock_view.h"
#include "framework/host/host.h"
#include "framework/windows/desktop.h"
#include "kommando/kommando.h"
#include "kommando/video_mode.h"

TEditWindow* ClipboardWindow = nullptr;

namespace {

const TCommandSet EditingCommands = {cmCut,         cmCopy,     cmPaste,        cmUndo, cmRedo,
                                     cmClear,       cmSave,     cmSaveAs,       cmFind, cmReplace,
                                     cmSearchAgain, cmGotoLine, cmPatternSearch};
// Checked at every pause: one by one, as a whole set is a large bitmap to copy and compare.
constexpr TCommand WindowCommands[] = {cmZoom, cmResize, cmTile, cmCascade};

// New and empty texts are UTF-8 when the screen shows Unicode and the locale's character set,
// named by the first of LC_ALL, LC_CTYPE and LANG that is set, is UTF-8 (installed or not), or
// none is set.
TTextEncoding NewTextEncoding() {
    if (!IsLinux || !UnicodeScreen())
        return TTextEncoding::Cp437;
    const TEnvironment& environment = CurrentHost();
    const std::string named = CharacterSetLocale(
        [&](const char* name) { return std::string(environment.Variable(name)); });
    return named.empty() || NamesUtf8Codeset(named) ? TTextEncoding::Utf8 : TTextEncoding::Cp437;
}

}  // namespace

TEditorApp::TEditorApp(std::unique_ptr<TDriver> driver) : TApplication(std::move(driver)) {
    // Output of the option unit (its easter egg) must reach a readable terminal.
    CurrentHost().SetBeforeConsoleOutput([this] { Suspend(); });

    InitViews();
    DisableCommands(EditingCommands);
    StartupScreenMode();
    StartSyntaxColours(!TKommando().OptionSet("SYNTAX-"));
    UseSyntaxPalette(AppPalette);

    TRect r = GetExtent();
    r.A.X = r.B.X - 9;
    r.B.Y = r.A.Y + 1;
    Clock = Insert(std::make_unique<TClockView>(r));

    Desktop->Cascade(Desktop->GetExtent());
    Desktop->Redraw();

    EditorDialog = GermanEditorDialog;
    EditorTexts = GermanEditorTexts();
    PrepareCrashRescue();
    TEditor::NewTextEncoding = NewTextEncoding();

    ClipboardWindow = OpenEditorWindow("", false);
    if (ClipboardWindow != nullptr) {
        Clipboard = ClipboardWindow->Editor;
        Clipboard->CanUndo = false;
        // Holds what any text gives it: code page 437 converts to UTF-8 without loss.
        if (UnicodeScreen())
            Clipboard->SetEncoding(TTextEncoding::Utf8);
        if (SystemClipboardWanted(CurrentHost()))
            ClipboardCopied = CopyToSystemClipboard;
    }
    AutoIndentDefault = true;

    // The dialogs' histories and the files' places from the runs before.
    LoadLastingHistory(CurrentHost());
    TFileEditor::Closing = KeepFilePlace;
    OpenCommandLineFiles(*this);
    ReportSyntaxFaults();
    NameUntitledRescues();
}

void TEditorApp::NameUntitledRescues() {
    const std::vector<std::string> rescues = UntitledRescues();
    if (rescues.empty())
        return;
    // A few whole lines; a long name keeps its end, which tells the file.
    constexpr std::size_t Shown = 3;
    constexpr std::size_t Columns = 56;
    std::string text = "\x03";
    text += texts::UntitledRescuesFound();
    for (std::size_t i = 0; i < rescues.size() && i < Shown; ++i) {
        std::string name = UnicodeScreen() ? cp437::FromUtf8(rescues[i]) : rescues[i];
        if (name.size() > Columns)
            name = "..." + name.substr(name.size() - (Columns - 3));
        text += "\r\x03" + name;
    }
    if (rescues.size() > Shown)
        text += "\r\x03...";
    TRect r(0, 0, 70, 12);
    r.Move((Desktop->Size.X - r.B.X) / 2, (Desktop->Size.Y - r.B.Y) / 2);
    MessageBoxRect(r, text, mfInformation | mfOKButton);
}

TEditorApp::~TEditorApp() {
    // The desktop goes first, with the clipboard window; nothing may point into it afterwards.
    if (Desktop != nullptr)
        Destroy(Desktop);
    Desktop = nullptr;
    // Every file window has told where its cursor was.
    TFileEditor::Closing = nullptr;
    SaveLastingHistory(CurrentHost());
    Clipboard = nullptr;
    ClipboardCopied = nullptr;
    ClipboardWindow = nullptr;
    EditorDialog = DefaultEditorDialog;
    EditorTexts = {};
    TFileEditor::SyntaxFor = nullptr;
    CurrentHost().SetBeforeConsoleOutput(nullptr);
}

TEditWindow* TEditorApp::OpenEditorWindow(const ShortString& fileName, bool visible) {
    // The editor keeps the full path; cut, it would name another file.
    if (!fileName.empty() &&
        CurrentHost().FullPath(fileName.view()).size() > ShortString::MaxLength) {
        NameTooLongMessage(CurrentHost().FullPath(fileName.view()));
        return nullptr;
    }
    TEditWindow* window = OpenEditWindow(*Desktop, fileName.view(), wnNoNumber, visible);
    if (window == nullptr)
        return nullptr;
    // The reserve is looked at once the text is in, as for every view.
    if (LowMemory()) {
        Desktop->Destroy(window);
        OutOfMemory();
        return nullptr;
    }
    window->Editor->AutoIndent = AutoIndentDefault;
    // A file opened before gets its cursor back where it was.
    if (const auto place = KeptFilePlace(*window->Editor)) {
        window->Editor->SetCurPtr(*place, smNone);
        window->Editor->TrackCursor();
    }
    return window;
}

void TEditorApp::StartupScreenMode() {
    TKommando options;
    // On DOS the option loads the 8x14 font through the video BIOS; the other systems have no
    // such service, but the option still keeps the start-up screen mode as it is.
    bool keepMode = options.OptionSet("28");
    VideoMode = static_cast<std::uint32_t>(VideoModeFromOptions(ScreenMode()));
    ShadowSize.X = (VideoMode & smFont8x8) ? 1 : 2;
    if (options.WordCount > 0 && !keepMode)
        SetScreenMode(static_cast<std::uint16_t>(VideoMode));
}

std::unique_ptr<TMenuBar> TEditorApp::InitMenuBar(TRect bounds) {
    return NewAppMenuBar(bounds);
}

std::unique_ptr<TStatusLine> TEditorApp::InitStatusLine(TRect bounds) {
    return NewAppStatusLine(bounds);
}

void TEditorApp::OutOfMemory() {
    std::string text = "\r\x03";
    text += texts::OutOfMemory();
    MessageBox(text, mfError | mfOKButton);
}

void TEditorApp::Idle() {
    TApplication::Idle();
    if (Clock != nullptr)
        Clock->Update();
    bool tileable = Desktop != nullptr && Desktop->FirstThat([](TView* v) {
        return (v->Options & ofTileable) != 0;
    }) != nullptr;
    for (TCommand command : WindowCommands) {
        if (tileable)
            EnableCommand(command);
        else
            DisableCommand(command);
    }
}

TCommandAction FindCommandAction(TCommand command) {
    for (std::span<const TCommandRow> rows :
         {DeskCommandRows(), FileOpeningRows(), ManualCommandRows()}) {
        for (const TCommandRow& row : rows) {
            if (row.Command == command)
                return row.Action;
        }
    }
    return nullptr;
}

void TEditorApp::HandleEvent(TEvent& event) {
    TApplication::HandleEvent(event);
    if (event.What != evCommand)
        return;
    if (TCommandAction action = FindCommandAction(event.Message.Command)) {
        action(*this, event.Message.Command);
        ClearEvent(event);
    }
}
