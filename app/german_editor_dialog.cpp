// The German messages, the find, replace and save-as dialogs, and the replace prompt placed
// away from the cursor's line.
#include "app/german_editor_dialog.h"

#include <algorithm>
#include <cstdint>

#include "app/encoding_dialog.h"
#include "app/find_dialogs.h"
#include "app/german_file_dialog.h"
#include "app/run_dialog.h"
#include "build_rules/texts/app_texts.h"
#include "framework/app/program.h"
#include "framework/core/code_page_437.h"
#include "framework/core/text_mode.h"
#include "framework/core/utf8_clusters.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/static_text.h"
#include "framework/editor/core/single_byte_encodings.h"
#include "framework/editor/editor_dialog.h"
#include "framework/editor/file_change.h"
#include "framework/windows/desktop.h"

namespace {

constexpr std::uint16_t ErrorOk = mfError | mfOKButton;               // 0x0401
constexpr std::uint16_t YesNoCancel = mfInformation | mfYesNoCancel;  // 0x0B02
constexpr std::uint16_t YesCancel = mfConfirmation | mfYesButton | mfCancelButton;
constexpr std::uint16_t YesNo = mfConfirmation | mfYesButton | mfNoButton;
constexpr std::uint16_t WarningOk = mfWarning | mfOKButton;

// Messages are code page 437; a file name that is UTF-8 (on a Unicode screen) is shown in it
// as far as code page 437 has its characters.
TCommand Named(std::string_view msg, const ShortString& name, std::uint16_t options) {
    if (UnicodeScreen())
        return CenteredMessage(msg, {cp437::FromUtf8(name.view())}, options);
    return CenteredMessage(msg, {name.view()}, options);
}

// "U+20AC": how a character that the message cannot show is named.
ShortString CodePointName(char32_t ch) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string digits;
    for (int shift = ch > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4)
        digits.push_back(Hex[(ch >> shift) & 0xF]);
    return ShortString("U+" + digits);
}

TCommand SaveAs(ShortString& name) {
    TDataRecord data{name};
    TCommand result = RunDialog(
        std::make_unique<TGermanFileDialog>("*.*", "Speichern als", "~N~ame", fdOKButton, 101),
        &data);
    if (result != cmCancel && !data.empty()) {
        if (const auto* chosen = std::get_if<ShortString>(&data[0]))
            name = *chosen;
    }
    return result;
}

TCommand Find(TFindDialogRec& rec) {
    TDataRecord data = rec.ToData();
    TCommand result = RunDialog(NewFindDialog(), &data);
    if (result != cmCancel)
        rec.FromData(data);
    return result;
}

TCommand Replace(TReplaceDialogRec& rec, std::unique_ptr<TDialog> dialog) {
    TDataRecord data = rec.ToData();
    TCommand result = RunDialog(std::move(dialog), &data);
    if (result != cmCancel)
        rec.FromData(data);
    return result;
}

// Where the pattern (or replacement) cannot be used, counted from 1 for the reader.
void PatternError(const TPatternErrorInfo& problem) {
    const std::string position = std::to_string(problem.Error.Position.Count() + 1);
    CenteredMessage(problem.InReplacement ? texts::ReplacementError() : texts::PatternError(),
                    {position, texts::PatternProblem(static_cast<int>(problem.Error.Problem))},
                    ErrorOk);
}

// The character the chosen encoding lacks, or the bytes that are no characters at all.
void NoEncodingChar(const TEncodingRefusal& refusal) {
    if (refusal.Char == InvalidByteGlyph) {
        CenteredMessage("Der Text hat Bytes, die kein UTF-8 sind, und bleibt, wie er ist.", {},
                        ErrorOk);
        return;
    }
    CenteredMessage("Das Zeichen %s fehlt in %s; der Text bleibt, wie er ist.",
                    {CodePointName(refusal.Char).view(), EncodingName(refusal.To)}, ErrorOk);
}

void ReplacedCount(std::size_t count) {
    const std::string text = std::to_string(count);
    CenteredMessage(count == 1 ? "%s Stelle ersetzt." : "%s Stellen ersetzt.", {text},
                    mfInformation | mfOKButton);
}

// The line number as typed: digits only (spaces around them allowed); 0 and numbers beyond the
// end are the editor's to clamp.
TCommand GotoLine(std::size_t& line) {
    TDataRecord data{ShortString(std::to_string(line))};
    if (RunDialog(NewGotoLineDialog(), &data) == cmCancel)
        return cmCancel;
    const auto* typed = data.empty() ? nullptr : std::get_if<ShortString>(&data[0]);
    std::string_view text = typed != nullptr ? typed->view() : std::string_view();
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return cmCancel;
    std::uint64_t value = 0;  // 64 bits also where size_t has 32
    for (char ch : text) {
        if (ch < '0' || ch > '9') {
            CenteredMessage(texts::BadLineNumber(), {text}, ErrorOk);
            return cmCancel;
        }
        // Beyond any text: the last line all the same.
        value = value > 100000000000 ? value : value * 10 + static_cast<std::uint64_t>(ch - '0');
    }
    line = static_cast<std::size_t>(std::min<std::uint64_t>(value, SIZE_MAX));
    return cmOK;
}

TCommand FileChanged(int dialog, const TFileChangeInfo& change) {
    const std::string_view name = change.Name->view();
    if (dialog == edFileChangedOnSave) {
        switch (change.Change) {
            case TFileChange::Deleted:
                return CenteredMessage(texts::DeletedOnSave(), {name}, YesCancel);
            case TFileChange::Unknown:
                return CenteredMessage(texts::UncheckedOnSave(), {name}, YesCancel);
            default:
                return CenteredMessage(texts::ChangedOnSave(), {name}, YesCancel);
        }
    }
    if (dialog == edFileChangedUnmodified) {
        return CenteredMessage(texts::ChangedReload(), {name}, YesNo);
    }
    if (change.Change == TFileChange::Deleted) {
        CenteredMessage(texts::DeletedKept(), {name}, WarningOk);
    } else {
        CenteredMessage(texts::ChangedKept(), {name}, WarningOk);
    }
    return cmOK;
}

TCommand WriteDamaged(const TWriteDamage& damage) {
    std::string name(damage.Name->view());
    std::string kept(damage.Kept.view());
    if (UnicodeScreen()) {
        name = cp437::FromUtf8(name);
        kept = cp437::FromUtf8(kept);
    }
    CenteredMessage(texts::WriteDamaged(), {name, kept}, ErrorOk);
    return cmOK;
}

// A 40x7 box on the second desktop row, centred across; moved down to two rows above the
// bottom when the cursor is on its rows or above them.
TCommand ReplacePrompt(TPoint cursor) {
    TRect r(0, 1, 40, 8);
    r.Move((Desktop->Size.X - r.B.X) / 2, 0);
    TPoint t = Desktop->MakeGlobal(r.B);
    ++t.Y;
    if (cursor.Y <= t.Y)
        r.Move(0, Desktop->Size.Y - r.B.Y - 2);
    return MessageBoxRect(r, "\x03Text ersetzen?", YesNoCancel);
}

// A name as a message shows it: code page 437, as far as it has the characters.
std::string Shown(std::string_view name) {
    return UnicodeScreen() ? cp437::FromUtf8(name) : std::string(name);
}

// A newer rescue of a file being opened: load it, keep the file (the default, and Esc) or
// throw the rescue away.
TCommand RescueFound(const TRescueFoundInfo& found) {
    constexpr int Width = 64;
    constexpr int Height = 14;
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, Width, Height), "Gerettete Fassung");
    dialog->Options |= ofCentered;
    const std::string name = Shown(found.FileName->view());
    const std::string rescue = Shown(found.Rescue);
    dialog->Insert(std::make_unique<TStaticText>(
        TRect(3, 2, Width - 3, Height - 4), FormatMessage(texts::RescueFound(), {{name, rescue}})));
    struct TChoice {
        std::string_view Title;
        TCommand Command;
        std::uint8_t Flags;
    };
    constexpr TChoice Choices[] = {{"~L~aden", cmYes, bfNormal},
                                   {"~B~ehalten", cmCancel, bfDefault},
                                   {"~V~erwerfen", cmNo, bfNormal}};
    int x = 6;
    TButton* keep = nullptr;
    for (const TChoice& choice : Choices) {
        TButton* button = dialog->Insert(std::make_unique<TButton>(
            TRect(x, Height - 3, x + 14, Height - 1), choice.Title, choice.Command, choice.Flags));
        if (choice.Command == cmCancel)
            keep = button;
        x += 18;
    }
    keep->Select();
    return RunDialog(std::move(dialog), nullptr);
}

}  // namespace

TCommand GermanEditorDialog(int dialog, void* info) {
    switch (dialog) {
        case edOutOfMemory:
            CenteredMessage(texts::NotEnoughMemory(), {}, ErrorOk);
            return cmOK;
        case edReadError:
            Named("Kann Datei %s nicht lesen.", RequestOf<edReadError>(info), ErrorOk);
            return cmOK;
        case edWriteError:
            Named("Fehler beim Schreiben von %s.", RequestOf<edWriteError>(info), ErrorOk);
            return cmOK;
        case edCreateError:
            Named("Fehler beim Anlegen von %s.", RequestOf<edCreateError>(info), ErrorOk);
            return cmOK;
        case edSaveModify:
            return Named(texts::SaveModified(), RequestOf<edSaveModify>(info), YesNoCancel);
        case edSaveUntitled:
            return CenteredMessage("Datei ohne Titel speichern?", {}, YesNoCancel);
        case edSaveAs:
            return SaveAs(RequestOf<edSaveAs>(info));
        case edFind:
            return Find(RequestOf<edFind>(info));
        case edSearchFailed:
            CenteredMessage("Suchbegriff ist nicht vorhanden.", {}, ErrorOk);
            return cmOK;
        case edReplace:
            return Replace(RequestOf<edReplace>(info), NewReplaceDialog());
        case edPatternSearch:
            return Replace(RequestOf<edPatternSearch>(info), NewPatternDialog());
        case edPatternError:
            PatternError(RequestOf<edPatternError>(info));
            return cmOK;
        case edEncoding:
            return ChooseEncoding(RequestOf<edEncoding>(info));
        case edNoEncodingChar:
            NoEncodingChar(RequestOf<edNoEncodingChar>(info));
            return cmOK;
        case edReplacedCount:
            ReplacedCount(RequestOf<edReplacedCount>(info));
            return cmOK;
        case edReplaceFromStart:
            return CenteredMessage(
                "Das Textende ist erreicht.\r\x03"
                "Ab dem Textanfang weiter ersetzen?",
                {}, YesNo);
        case edReplacePrompt:
            return ReplacePrompt(RequestOf<edReplacePrompt>(info));
        case edNoCodePageChar:
            CenteredMessage(texts::NoCodePageChar(),
                            {CodePointName(RequestOf<edNoCodePageChar>(info)).view()}, ErrorOk);
            return cmOK;
        case edGotoLine:
            return GotoLine(RequestOf<edGotoLine>(info));
        case edFileChangedOnSave:
            return FileChanged(dialog, RequestOf<edFileChangedOnSave>(info));
        case edFileChangedUnmodified:
            return FileChanged(dialog, RequestOf<edFileChangedUnmodified>(info));
        case edFileChangedModified:
            return FileChanged(dialog, RequestOf<edFileChangedModified>(info));
        case edWriteErrorPutBack:
            Named("Fehler beim Schreiben von %s. Der alte Inhalt ist wiederhergestellt.",
                  RequestOf<edWriteErrorPutBack>(info), ErrorOk);
            return cmOK;
        case edWriteErrorDamaged:
            return WriteDamaged(RequestOf<edWriteErrorDamaged>(info));
        case edReplaceFile:
            return Named(texts::ReplaceExisting(), RequestOf<edReplaceFile>(info), YesCancel);
        case edRescueFound:
            return RescueFound(RequestOf<edRescueFound>(info));
        case edDeleteError:
            CenteredMessage(texts::RescueNotDeleted(),
                            {Shown(RequestOf<edDeleteError>(info).Rescue)}, ErrorOk);
            return cmOK;
        default:
            // The editors pass no other code; a question nobody can answer is cancelled.
            return cmCancel;
    }
}

void NameTooLongMessage(std::string_view name) {
    // The whole name would not fit in the box; its start tells which one it was.
    constexpr std::size_t shown = 30;
    std::string start(utf8::ClusterPrefix(name, shown));
    if (name.size() > shown)
        start += "...";
    CenteredMessage("Dateiname zu lang (mehr als 255 Zeichen):\r\x03%s", {start}, ErrorOk);
}
