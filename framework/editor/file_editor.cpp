// TFileEditor: loading, saving and the close question, each answered through EditorDialog.
#include "framework/editor/file_editor.h"

#include "framework/editor/core/bracket_match.h"

#include <algorithm>
#include <string>

#include "framework/core/group.h"
#include "framework/core/rescue_report.h"
#include "framework/core/text_mode.h"
#include "framework/core/visible_text.h"
#include "framework/editor/core/utf8_reading.h"
#include "framework/editor/file_change.h"
#include "framework/editor/files/editor_texts.h"
#include "framework/editor/files/emergency_save.h"
#include "framework/editor/files/file_io.h"
#include "framework/editor/files/rescue_offer.h"
#include "framework/host/host.h"

std::function<std::shared_ptr<TSyntaxHighlighter>(std::string_view, std::string_view)>
    TFileEditor::SyntaxFor;
std::function<void(const TFileEditor&)> TFileEditor::Closing;

ShortString FullFileName(std::string_view name) {
    return name.empty() ? ShortString() : ShortString(CurrentHost().FullPath(name));
}

TFileEditor::TFileEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                         TIndicator* indicator, std::string_view fileName, TLoading loading)
    : TEditor(bounds, hScrollBar, vScrollBar, indicator), FileName(FullFileName(fileName)) {
    SetEncoding(NewTextEncoding);
    if (loading == TLoading::AtOnce)
        LoadText();
    RegisterCrashText(this);
}

TFileEditor::~TFileEditor() {
    UnregisterCrashText(this);
    if (Closing)
        Closing(*this);
}

bool TFileEditor::CrashUnsaved() const noexcept {
    return Modified && !Rescued && !IsClipboard();
}

std::string_view TFileEditor::CrashFileName() const noexcept {
    return FileName.view();
}

std::pair<std::string_view, std::string_view> TFileEditor::CrashPieces() const noexcept {
    return Buffer.Halves();
}

void TFileEditor::LoadText(const std::function<void()>& firstScreen) {
    if (FileName.empty())
        return;
    // Looked at before reading: a change while reading then shows as a change later.
    DiskIdentity = ToldIdentity = CurrentHost().FileIdentity(FileName.view());
    TLoadPreview preview;
    preview.Lines = static_cast<std::size_t>(std::max(0, Size.Y));
    if (firstScreen) {
        // The start as the whole text will show it, unless a byte further on turns out not to
        // be UTF-8.
        preview.Show = [&](bool utf8SoFar) {
            ReadAs(utf8SoFar);
            TextReplaced(HasCrLfLineEnds(Buffer));
            ChooseSyntax();
            firstScreen();
        };
    }
    const TLoadResult result = LoadFile(std::string(FileName), Buffer, preview);
    switch (result.Status) {
        case TLoadStatus::Loaded:
        case TLoadStatus::NewFile:
            break;
        case TLoadStatus::ReadError:
            AskEditor<edReadError>(FileName);
            IsValid = false;
            break;
        case TLoadStatus::OutOfMemory:
            AskEditor<edOutOfMemory>();
            IsValid = false;
            break;
    }
    TakeLoaded(result);
    if (IsValid)
        OfferRescue();
}

void TFileEditor::ChooseSyntax() {
    AngleBrackets = AnglesPairIn(FileName.view());
    if (!SyntaxFor)
        return;
    // The first line as far as a #! or a header needs it.
    const Pos start = TextStart();
    Pos end = start;
    while (end < Buffer.End() && end - start < TByteCount(256) && Buffer.At(end) != '\n')
        ++end;
    SetSyntax(SyntaxFor(FileName.view(), Buffer.Text(start, end - start)));
}

void TFileEditor::TakeLoaded(const TLoadResult& result) {
    if (Buffer.Empty())
        SetEncoding(NewTextEncoding);
    else
        ReadAs(result.Utf8);
    TextReplaced(result.CrLf);
    ChooseSyntax();
}

void TFileEditor::ReadAs(bool validUtf8) {
    // A file keeps its encoding: UTF-8, or UTF-8 but for a few bytes (see ReadUtf8), is a
    // UTF-8 text where the screen shows Unicode, anything else code page 437.
    if (!UnicodeScreen()) {
        SetEncoding(TTextEncoding::Cp437);
    } else if (validUtf8) {
        SetEncoding(TTextEncoding::Utf8);
    } else {
        const TUtf8Reading reading = ReadUtf8(Buffer);
        SetEncoding(reading.Utf8 ? TTextEncoding::Utf8 : TTextEncoding::Cp437, reading.Utf8);
    }
}

void TFileEditor::OfferRescue() {
    TRescueFoundInfo info{&FileName, NewerRescue(FileName.view())};
    if (info.Rescue.empty())
        return;
    switch (AskEditor<edRescueFound>(info)) {
        case cmYes:
            LoadRescue(info.Rescue);
            break;
        case cmNo:
            if (!CurrentHost().RemoveFile(info.Rescue))
                AskEditor<edDeleteError>(info);
            break;
        default:
            break;
    }
}

void TFileEditor::LoadRescue(const std::string& rescue) {
    TTextBuffer text;
    const TLoadResult result = LoadFile(rescue, text);
    if (result.Status != TLoadStatus::Loaded) {
        if (result.Status == TLoadStatus::OutOfMemory) {
            AskEditor<edOutOfMemory>();
        } else {
            const ShortString name(rescue);
            AskEditor<edReadError>(name);
        }
        return;
    }
    Buffer = std::move(text);
    TakeLoaded(result);
    // The file still holds the old text: saving is what makes them one.
    Modified = true;
    History.MarkUnsaved();
    Update(false);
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
            Rescued = !written.empty();
            report.Lines.push_back(EditorTexts.ProgramName + ": " + name +
                                   (written.empty() ? EditorTexts.NotSaved
                                                    : EditorTexts.SavedIn + VisibleText(written)));
        }
        return;
    }
    if (event.What == evBroadcast && event.Message.Command == cmScreenFocused) {
        CheckDisk();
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
    switch (FileName.empty() ? AskEditor<edSaveUntitled>() : AskEditor<edSaveModify>(FileName)) {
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
    if (AskEditor<edSaveAs>(name) == cmCancel)
        return false;
    ShortString chosen = FullFileName(name);
    if (chosen != FileName) {
        const TFileIdentity identity = CurrentHost().FileIdentity(chosen.view());
        if (identity.State != TFileIdentity::TState::Missing &&
            AskEditor<edReplaceFile>(chosen) != cmYes)
            return false;
        // Another file: the user chose to write it as it is now.
        DiskIdentity = ToldIdentity = identity;
        DamagedOnDisk = false;
    }
    FileName = chosen;
    ChooseSyntax();
    if (Owner != nullptr) {
        TEvent retitle = TEvent::Broadcast(cmUpdateTitle, this);
        Owner->HandleEvent(retitle);
    }
    return SaveFile();
}

bool TFileEditor::SaveFile() {
    TFileChangeInfo info{
        &FileName, CompareIdentity(DiskIdentity, CurrentHost().FileIdentity(FileName.view()))};
    if (info.Change != TFileChange::None) {
        if (AskEditor<edFileChangedOnSave>(info) != cmYes)
            return false;
        DamagedOnDisk = false;  // someone else's file now
    }
    const TSaveResult result = ::SaveFile(std::string(FileName), Buffer, !DamagedOnDisk);
    // Whatever the write did to the file, even when it failed, is this editor's own doing.
    DiskIdentity = ToldIdentity = CurrentHost().FileIdentity(FileName.view());
    switch (result.Status) {
        case TSaveStatus::Saved:
            DamagedOnDisk = false;
            Modified = false;
            History.MarkSaved();
            Update(false);
            // The bytes that are no UTF-8 may have been deleted, or pasted in.
            if (Encoding() == TTextEncoding::Utf8 && InvalidBytes == IsAllUtf8(Buffer)) {
                InvalidBytes = !InvalidBytes;
                EncodingChanged();
            }
            return true;
        case TSaveStatus::CreateError:
            AskEditor<edCreateError>(FileName);
            return false;
        case TSaveStatus::WriteError:
            break;
    }
    switch (result.Left) {
        case TWriteResult::TLeft::AsItWas:
            AskEditor<edWriteError>(FileName);
            break;
        case TWriteResult::TLeft::PutBack:
            AskEditor<edWriteErrorPutBack>(FileName);
            break;
        case TWriteResult::TLeft::Damaged: {
            DamagedOnDisk = true;
            TWriteDamage damage{&FileName, ShortString(result.Kept)};
            AskEditor<edWriteErrorDamaged>(damage);
            break;
        }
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

void TFileEditor::CheckDisk() {
    if (FileName.empty() || IsClipboard() || !IsValid)
        return;
    const TFileIdentity now = CurrentHost().FileIdentity(FileName.view());
    TFileChangeInfo info{&FileName, CompareIdentity(DiskIdentity, now)};
    // Unknown says nothing new; a change already told is not told again.
    if (info.Change == TFileChange::None || info.Change == TFileChange::Unknown ||
        now == ToldIdentity)
        return;
    ToldIdentity = now;
    if (Modified || info.Change == TFileChange::Deleted) {
        AskEditor<edFileChangedModified>(info);
        return;
    }
    if (AskEditor<edFileChangedUnmodified>(info) == cmYes)
        Reload();
}

void TFileEditor::Reload() {
    const TFileIdentity identity = CurrentHost().FileIdentity(FileName.view());
    TTextBuffer fresh;
    const TLoadResult result = LoadFile(std::string(FileName), fresh);
    if (result.Status != TLoadStatus::Loaded) {
        if (result.Status == TLoadStatus::OutOfMemory)
            AskEditor<edOutOfMemory>();
        else
            AskEditor<edReadError>(FileName);
        return;
    }
    const Pos cursor = CurPtr;
    const TPoint delta = Delta;
    Buffer = std::move(fresh);
    DiskIdentity = ToldIdentity = identity;
    TextReplaced(result.CrLf);
    if (Encoding() == TTextEncoding::Utf8 && InvalidBytes != !result.Utf8) {
        InvalidBytes = !result.Utf8;
        EncodingChanged();
    }
    // Where the user was, as near as the new text allows.
    ScrollTo(delta.X, delta.Y);
    SetCurPtr(Buffer.LineStart(std::min(cursor, Buffer.End())), smNone);
}
