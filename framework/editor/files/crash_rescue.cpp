// The registry of texts a crash may still keep, and the rescue itself: fixed buffers only, so
// that it runs in a signal handler after the heap may be broken.
#include "framework/editor/files/crash_rescue.h"

#include <atomic>
#include <cstring>
#include <string>

#include "build_rules/path_rules.h"
#include "build_rules/rescue_names.h"
#include "framework/core/fixed_text.h"
#include "framework/editor/files/editor_texts.h"
#include "framework/host/crash_file.h"
#include "framework/host/host.h"

namespace {

constexpr std::size_t MaxTexts = 4096;
constexpr std::size_t MaxPath = 4096;

std::atomic<TCrashText*> Texts[MaxTexts];
char Home[MaxPath];
std::size_t HomeLength = 0;
// The handler's working space: a crash may have come from a stack that is nearly used up.
char Base[MaxPath];
char Path[MaxPath + 16];

// Ends a path of the given length with a NUL for the system; false when there is no room.
bool Terminated(char* buffer, std::size_t length, std::size_t capacity) {
    if (length >= capacity)
        return false;
    buffer[length] = '\0';
    return true;
}

// Writes both pieces into a new file under the first free rescue name of `base`; the length
// of the name written in Path, or 0 when the directory takes none.
std::size_t SaveInSeries(const TCrashText& text, std::string_view base) {
    const auto [first, second] = text.CrashPieces();
    for (int n = 0; n < RescueNamesPerDirectory(); ++n) {
        const std::size_t length = RescueName(base, n, Path, sizeof Path);
        if (length == 0 || !Terminated(Path, length, sizeof Path))
            return 0;
        const int fd = CrashCreateFile(Path);
        if (fd == CrashNameTaken)
            continue;
        if (fd < 0)
            return 0;
        const bool written = CrashWrite(fd, first) && CrashWrite(fd, second);
        if (CrashClose(fd) && written)
            return length;
        CrashRemove(Path);
        return 0;
    }
    return 0;
}

// The part of a path after its last directory.
std::string_view NameOf(std::string_view path) {
    std::size_t start = path.size();
    while (start > 0 && !EndsDirectory(path[start - 1]))
        --start;
    return path.substr(start);
}

// `dir` and `name` joined into Base; "" when it does not fit.
std::string_view Joined(std::string_view dir, std::string_view name, unsigned untitled) {
    TFixedText base(Base, sizeof Base);
    base.Add(dir);
    if (!dir.empty() && !EndsDirectory(dir.back()))
        base.Add(PathSeparator());
    base.Add(name);
    if (untitled > 0)
        base.AddNumber(untitled);
    return base.Fits() ? base.View() : std::string_view();
}

// Tries the text's own place, then the home directory; the length of the name in Path, or 0.
std::size_t Rescue(const TCrashText& text, unsigned untitled) {
    const std::string_view fileName = text.CrashFileName();
    const std::string_view home(Home, HomeLength);
    std::string_view own;
    char cwd[MaxPath];
    if (!fileName.empty()) {
        own = fileName;
    } else if (CrashCurrentDirectory(cwd, sizeof cwd)) {
        own = Joined(cwd, EditorTexts.UntitledFilePrefix, untitled);
    }
    if (!own.empty()) {
        if (std::size_t n = SaveInSeries(text, own))
            return n;
    }
    if (home.empty())
        return 0;
    const std::string_view homeBase = Joined(
        home, fileName.empty() ? EditorTexts.UntitledFilePrefix : NameOf(fileName), untitled);
    return homeBase.empty() ? 0 : SaveInSeries(text, homeBase);
}

}  // namespace

void RegisterCrashText(TCrashText* text) {
    for (std::atomic<TCrashText*>& slot : Texts) {
        TCrashText* empty = nullptr;
        if (slot.compare_exchange_strong(empty, text))
            return;
    }
}

void UnregisterCrashText(TCrashText* text) {
    for (std::atomic<TCrashText*>& slot : Texts) {
        TCrashText* expected = text;
        if (slot.compare_exchange_strong(expected, nullptr))
            return;
    }
}

void PrepareCrashRescue() {
    const std::string home = CurrentHost().HomeDirectory();
    HomeLength = home.size() < sizeof Home ? home.size() : 0;
    std::memcpy(Home, home.data(), HomeLength);
}

std::size_t RescueAfterCrash(char* report, std::size_t capacity) noexcept {
    TFixedText lines(report, capacity);
    unsigned untitled = 0;
    for (std::atomic<TCrashText*>& slot : Texts) {
        const TCrashText* text = slot.load();
        if (text == nullptr || !text->CrashUnsaved())
            continue;
        const std::string_view fileName = text->CrashFileName();
        const std::size_t written = Rescue(*text, fileName.empty() ? ++untitled : 0);
        lines.Add(EditorTexts.ProgramName).Add(": ");
        if (fileName.empty())
            lines.Add(EditorTexts.UntitledText);
        else
            lines.AddVisible(fileName);
        if (written > 0)
            lines.Add(EditorTexts.SavedIn).AddVisible(std::string_view(Path, written));
        else
            lines.Add(EditorTexts.NotSaved);
        lines.Add('\n');
    }
    return lines.Size();
}
