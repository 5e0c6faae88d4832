// The lasting history: a text file of lines, "list ID TEXT" for each text of a history list
// (the most recent first) and "place LINE COLUMN PATH" for each file (the one closed last
// first), after a first line naming the format; backslash, CR and LF escaped.
#include "app/lasting_history.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "build_rules/build.h"
#include "framework/core/visible_text.h"
#include "framework/dialogs/history_list.h"
#include "framework/editor/file_editor.h"

namespace {

constexpr std::string_view FirstLine = "KE history 1";
// A history file is a few pages; anything much larger is no history file of ours.
constexpr std::uint64_t MaxFileSize = 4 << 20;

struct TPlace {
    std::string Path;
    std::size_t Line;
    TByteCount Column;  // from the line's start
};
std::vector<TPlace> Places;  // the one kept last first
std::string Problem;

void Escape(std::string& out, std::string_view text) {
    for (const char ch : text) {
        if (ch == '\\')
            out += "\\\\";
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\r')
            out += "\\r";
        else
            out.push_back(ch);
    }
}

bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        if (++i == text.size())
            return false;
        const char ch = text[i];
        if (ch != '\\' && ch != 'n' && ch != 'r')
            return false;
        out.push_back(ch == 'n' ? '\n' : ch == 'r' ? '\r' : '\\');
    }
    return true;
}

// The number that starts `text`, followed by one blank, which the number and it leave.
bool TakeNumber(std::string_view& text, std::size_t& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data() || end == text.data() + text.size() ||
        *end != ' ')
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return true;
}

struct TParsed {
    std::vector<std::pair<std::uint8_t, std::string>> Texts;
    std::vector<TPlace> Places;
};

bool Parse(std::string_view bytes, TParsed& parsed) {
    std::size_t from = 0;
    bool first = true;
    while (from < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', from), bytes.size());
        std::string_view line = bytes.substr(from, end - from);
        from = end + 1;
        if (std::exchange(first, false)) {
            if (line != FirstLine)
                return false;
            continue;
        }
        std::size_t a = 0;
        std::size_t b = 0;
        std::string text;
        if (line.starts_with("list ")) {
            line.remove_prefix(5);
            if (!TakeNumber(line, a) || a > 255 || !Unescape(line, text) || text.empty())
                return false;
            parsed.Texts.emplace_back(static_cast<std::uint8_t>(a), std::move(text));
        } else if (line.starts_with("place ")) {
            line.remove_prefix(6);
            if (!TakeNumber(line, a) || !TakeNumber(line, b) || !Unescape(line, text) ||
                text.empty())
                return false;
            parsed.Places.push_back({std::move(text), a, TByteCount(b)});
        } else {
            return false;
        }
    }
    return !first;
}

void Remember(std::string problem) {
    if (Problem.empty())
        Problem = std::move(problem);
}

}  // namespace

std::string LastingHistoryPath(const THost& host) {
    if (IsDos)
        return "";
    // The folder of the standards for a user's state: an absolute $XDG_STATE_HOME, else
    // ~/.local/state.
    std::string state = host.Variable("XDG_STATE_HOME");
    if (state.empty() || (state[0] != '/' && !IsWindows)) {
        const std::string home = host.HomeDirectory();
        if (home.empty())
            return "";
        state = home + "/.local/state";
    }
    return state + "/ke/history";
}

void LoadLastingHistory(THost& host) {
    const std::string path = LastingHistoryPath(host);
    if (path.empty())
        return;
    TOpenedFile opened = host.OpenFile(path);
    if (opened.Reader == nullptr) {
        if (opened.Error != ENOENT)
            Remember("KE: Die Verlaufsdatei " + VisibleText(path) + " war nicht zu lesen.");
        return;
    }
    std::string bytes;
    bool read = opened.Reader->Size() <= MaxFileSize;
    char block[16384];
    while (read && bytes.size() <= MaxFileSize) {
        const std::ptrdiff_t n = opened.Reader->Read(block, sizeof block);
        if (n < 0)
            read = false;
        if (n <= 0)
            break;
        bytes.append(block, static_cast<std::size_t>(n));
    }
    TParsed parsed;
    if (!read || bytes.size() > MaxFileSize || !Parse(bytes, parsed)) {
        Remember("KE: Die Verlaufsdatei " + VisibleText(path) +
                 " ist fehlerhaft und wurde nicht gelesen.");
        return;
    }
    // The oldest first, so that the most recent ends up in front.
    for (auto it = parsed.Texts.rbegin(); it != parsed.Texts.rend(); ++it)
        HistoryAdd(it->first, it->second);
    Places = std::move(parsed.Places);
    if (Places.size() > KeptFilePlaces)
        Places.resize(KeptFilePlaces);
}

void SaveLastingHistory(THost& host) {
    const std::string path = LastingHistoryPath(host);
    if (path.empty())
        return;
    std::string bytes(FirstLine);
    bytes += '\n';
    for (int id = 0; id < 256; ++id) {
        const auto list = static_cast<std::uint8_t>(id);
        for (std::size_t i = 0; i < HistoryCount(list); ++i) {
            bytes += "list " + std::to_string(id) + ' ';
            Escape(bytes, HistoryStr(list, i).view());
            bytes += '\n';
        }
    }
    for (const TPlace& place : Places) {
        bytes += "place " + std::to_string(place.Line) + ' ' +
                 std::to_string(place.Column.Count()) + ' ';
        Escape(bytes, place.Path);
        bytes += '\n';
    }
    // The folders on the way, each made where it is missing.
    bool folders = true;
    for (std::size_t slash = path.find('/', 1); folders && slash != std::string::npos;
         slash = path.find('/', slash + 1))
        folders = host.MakeDirectory(std::string_view(path).substr(0, slash));
    // The new file takes the old one's name only where nothing stands: whatever was put there
    // meanwhile (a link to another file among them) makes the write fail, never followed.
    host.RemoveFile(path);
    if (!folders ||
        host.WriteNewFile(path, {bytes, {}, {}}, "ke").Failure != TWriteResult::TFailure::None)
        Remember("KE: Der Verlauf konnte nicht nach " + VisibleText(path) + " geschrieben werden.");
}

void KeepFilePlace(const TFileEditor& editor) {
    if (editor.FileName.empty() || editor.IsClipboard())
        return;
    const std::string path(editor.FileName.view());
    const TTextBuffer& text = editor.Text();
    const TTextBuffer::Pos cursor = std::min(editor.CurPtr, text.End());
    const TTextBuffer::Pos lineStart = text.LineStart(cursor);
    std::erase_if(Places, [&](const TPlace& place) { return place.Path == path; });
    Places.insert(Places.begin(), {path, text.LineOf(cursor), cursor - lineStart});
    if (Places.size() > KeptFilePlaces)
        Places.resize(KeptFilePlaces);
}

std::optional<TTextBuffer::Pos> KeptFilePlace(const TFileEditor& editor) {
    const auto it = std::find_if(Places.begin(), Places.end(), [&](const TPlace& place) {
        return place.Path == editor.FileName.view();
    });
    if (it == Places.end())
        return std::nullopt;
    const TTextBuffer& text = editor.Text();
    const TTextBuffer::Pos lineStart = text.LineStartOf(std::min(it->Line, text.LineCount() - 1));
    TTextBuffer::Pos pos = lineStart + std::min(it->Column, text.LineEnd(lineStart) - lineStart);
    // Within a character of several bytes, at its start.
    if (editor.Encoding() == TTextEncoding::Utf8) {
        while (pos > lineStart && (static_cast<unsigned char>(text.At(pos)) & 0xC0) == 0x80)
            --pos;
    }
    return std::max(pos, editor.TextStart());
}

std::string LastingHistoryProblem() {
    return Problem;
}

void ClearLastingHistory() {
    Places.clear();
    Problem.clear();
}
