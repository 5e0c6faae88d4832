// Opening the command line's files and patterns. KE matches the patterns itself, so a quoted
// "*.txt" works like on DOS.
#include "app/command_line_files.h"

#include <algorithm>

#include "app/editor_app.h"
#include "app/german_editor_dialog.h"
#include "app/line_argument.h"
#include "build_rules/command_rules.h"
#include "build_rules/path_rules.h"
#include "framework/editor/edit_window.h"
#include "framework/editor/editor_dialog.h"
#include "framework/editor/file_editor.h"
#include "framework/host/file_attributes.h"
#include "framework/host/host.h"
#include "framework/windows/desktop.h"
#include "kommando/file_location.h"
#include "kommando/string_helpers.h"

namespace {

// Read-only, hidden, system and archive files; directories and volume labels never match.
constexpr std::uint8_t FileArgumentMask = 39;

bool StartsLikeOption(std::string_view name) {
    return !name.empty() && IsOptionPrefix(name[0]);
}

bool IsPattern(const ShortString& name) {
    return name.contains('?') || name.contains('*');
}

// Line 1 is the first; beyond the end is the last line that holds text, so a final line end
// does not count as a line of its own.
void MoveToLine(TEditor& editor, std::size_t line) {
    const TTextBuffer& text = editor.Text();
    std::size_t lines = text.LineCount();
    if (lines > 1 && !text.Empty() && text.At(text.End() - TByteCount(1)) == '\n')
        --lines;
    editor.SetCurPtr(text.LineStartOf(std::min(line, lines) - 1), smNone);
}

}  // namespace

ShortString DirectoryPart(const ShortString& name) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (EndsDirectory(name[i]))
            end = i + 1;
    }
    return name.substr(0, end);
}

void OpenCommandLineFiles(TEditorApp& app) {
    THost& host = CurrentHost();
    int count = host.ParamCount();
    if (count < 1)
        return;
    TRect r = Desktop->GetExtent();
    std::size_t line = 0;  // from a "+N" before the file; 0 when none
    for (int i = 1; i <= count; ++i) {
        const std::string argument = host.ParamStr(i);
        TLineArgument lineArgument = ParseLineArgument(argument);
        if (lineArgument.Type == TLineArgument::Kind::Line) {
            line = lineArgument.Line;
            continue;
        }
        // Cut to a short string it would name another file.
        if (argument.size() > ShortString::MaxLength) {
            NameTooLongMessage(argument);
            line = 0;
            continue;
        }
        ShortString name(argument);
        if (UpperCasesNames())
            name = UpStr(name);
        const bool plainName = !IsPattern(name) && !StartsLikeOption(name) && !name.empty();
        // Refused before anything is created: a short name in a deep directory is too long
        // in full, and the editor would be refused after the empty file was made.
        if (plainName && host.FullPath(name.view()).size() > ShortString::MaxLength) {
            NameTooLongMessage(host.FullPath(name.view()));
            line = 0;
            continue;
        }
        if (plainName && !FileExists(name) && !host.CreateEmptyFile(name.view())) {
            AskEditor<edCreateError>(name);
            line = 0;
            continue;
        }
        ShortString directory = DirectoryPart(name);
        std::vector<TSearchRec> entries = host.FindEntries(name.view(), FileArgumentMask);
        // A plain name that matches nothing is a directory or a volume label.
        if (plainName && entries.empty())
            AskEditor<edReadError>(name);
        for (const TSearchRec& entry : entries) {
            if (StartsLikeOption(entry.Name))
                continue;
            TEditWindow* window = app.OpenEditorWindow(directory + entry.Name, true);
            if (window != nullptr && line > 0)
                MoveToLine(*window->Editor, line);
        }
        if (!StartsLikeOption(name))
            line = 0;
        Desktop->Cascade(r);
    }
}
