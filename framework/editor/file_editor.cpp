// TFileEditor: loading, saving and the close question, each answered through EditorDialog.
#include "framework/editor/file_editor.h"

#include <string>

#include "framework/core/group.h"
#include "framework/core/rescue_report.h"
#include "framework/core/text_mode.h"
#include "framework/core/visible_text.h"
#include "framework/editor/editor_texts.h"
#include "framework/editor/emergency_save.h"
#include "framework/editor/file_io.h"
#include "framework/host/host.h"

ShortString FullFileName(std::string_view name) {
    return name.empty() ? ShortString() : ShortString(CurrentHost().FullPath(name));
}

TFileEditor::TFileEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                         TIndicator* indicator, std::string_view fileName)
    : TEditor(bounds, hScrollBar, vScrollBar, indicator), FileName(FullFileName(fileName)) {
    SetEncoding(NewTextEncoding);
    if (!FileName.empty())
        LoadText();
}

void TFileEditor::LoadText() {
    const LoadResult result = LoadFile(std::string(FileName), Buffer);
    switch (result.Status) {
        case LoadStatus::Loaded:
        case LoadStatus::NewFile:
            break;
        case LoadStatus::ReadError:
            EditorDialog(edReadError, &FileName);
            IsValid = false;
            break;
        case LoadStatus::OutOfMemory:
            EditorDialog(edOutOfMemory, nullptr);
            IsValid = false;
            break;
    }
    // A file keeps its encoding: valid UTF-8 is a UTF-8 text where the screen shows Unicode,
    // anything else code page 437; an empty file is a new text.
    if (Buffer.Empty())
        SetEncoding(NewTextEncoding);
    else
        SetEncoding(result.Utf8 && UnicodeScreen() ? TextEncoding::Utf8 : TextEncoding::Cp437);
    TextReplaced(result.CrLf);
}

void TFileEditor::HandleEvent(TEvent& event) {
    TEditor::HandleEvent(event);
    if (event.What == evBroadcast && event.Message.Command == cmEmergencySave) {
        // Not cleared: every editor must keep its text.
        if (Modified && !IsClipboard()) {
            auto& report = *static_cast<TRescueReport*>(event.Message.InfoPtr);
            // The report goes to a terminal: names show their control characters.
            const std::string name =
                FileName.empty() ? EditorTexts.UntitledText : VisibleText(FileName.str());
            const std::string written =
                EmergencySave(Buffer, FileName, FileName.empty() ? ++report.Untitled : 0);
            report.Lines.push_back(EditorTexts.ProgramName + ": " + name +
                                   (written.empty() ? EditorTexts.NotSaved
                                                    : EditorTexts.SavedIn + VisibleText(written)));
        }
        return;
    }
    if (event.What != evCommand)
        return;
    switch (event.Message.Command) {
        case cmSave:
            Save();
            ClearEvent(event);
            break;
        case cmSaveAs:
            SaveAs();
            ClearEvent(event);
            break;
        default:
            break;
    }
}

bool TFileEditor::Valid(TCommand command) {
    if (command == cmValid || command == cmReleasedFocus)
        return TEditor::Valid(command);
    if (!Modified || IsClipboard())
        return true;
    const int dialog = FileName.empty() ? edSaveUntitled : edSaveModify;
    switch (EditorDialog(dialog, &FileName)) {
        case cmYes:
            return Save();
        case cmNo:
            // The text is given up; the view is about to go.
            Modified = false;
            return true;
        default:
            return false;
    }
}

bool TFileEditor::Save() {
    return FileName.empty() ? SaveAs() : SaveFile();
}

bool TFileEditor::SaveAs() {
    ShortString name = FileName;
    if (EditorDialog(edSaveAs, &name) == cmCancel)
        return false;
    FileName = FullFileName(name);
    if (Owner != nullptr) {
        TEvent retitle = TEvent::Broadcast(cmUpdateTitle, this);
        Owner->HandleEvent(retitle);
    }
    return SaveFile();
}

bool TFileEditor::SaveFile() {
    const SaveResult result = ::SaveFile(std::string(FileName), Buffer);
    switch (result.Status) {
        case SaveStatus::Saved:
            Modified = false;
            History.MarkSaved();
            Update(false);
            return true;
        case SaveStatus::CreateError:
            EditorDialog(edCreateError, &FileName);
            return false;
        case SaveStatus::WriteError:
            EditorDialog(edWriteError, &FileName);
            return false;
    }
    return false;
}

void TFileEditor::UpdateCommands() {
    TEditor::UpdateCommands();
    // One by one: this runs for every key, and a whole set is a large bitmap.
    EnableCommand(cmSave);
    EnableCommand(cmSaveAs);
}

void TFileEditor::DisableEditCommands() {
    TEditor::DisableEditCommands();
    DisableCommands(TCommandSet{cmSave, cmSaveAs});
}
