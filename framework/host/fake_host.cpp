// The fake host's file system is a list of entries in the order they were added, which is the
// order its searches report them, like a directory on disk.
#include "framework/host/fake_host.h"

#include <algorithm>
#include <cerrno>

#include "framework/host/name_pattern.h"
#include "framework/host/path_steps.h"

namespace {

// Changes only the letters a to z and returns other characters as they are, so case-blind
// comparison covers ASCII letters alone.
char Upper(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Upper(x) == Upper(y); });
}

}  // namespace

// CurrentDir always carries its root separator here. In DOS style it must keep the drive form,
// since FullPath reads the drive from its first character and the rest from the third on.
TFakeHost::TFakeHost(TPathStyle style)
    : CurrentDir(style == TPathStyle::Dos ? "C:\\" : "/"), Style(style) {
    // tm counts years from 1900, so 100 is 2000, and the month left at 0 is January. Weekdays
    // count from Sunday as 0, so 6 is Saturday. Nothing works the weekday out from the date, so a
    // test that changes one sets the other too.
    Now.tm_year = 100;
    Now.tm_mday = 1;
    Now.tm_hour = 12;
    Now.tm_wday = 6;
}

// The colon counts in DOS style so that a name right after a drive splits off: "C:*.txt" gives
// "C:" and "*.txt".
bool TFakeHost::IsSeparator(char ch) const {
    return Style == TPathStyle::Dos ? ch == '\\' || ch == '/' || ch == ':' : ch == '/';
}

// The one rule for comparing directories, entry names and environment variables; going round it
// would make DOS lookups depend on case.
bool TFakeHost::SameName(std::string_view a, std::string_view b) const {
    return Style == TPathStyle::Dos ? SameIgnoringCase(a, b) : a == b;
}

std::string TFakeHost::FullPath(std::string_view path) const {
    if (Style == TPathStyle::Unix) {
        // A relative or empty path is put behind the current directory; an absolute one stands
        // alone.
        std::string joined = path.empty() || path.front() != '/' ? CurrentDir + "/" : "";
        joined.append(path);
        bool trailing = !path.empty() && path.back() == '/';
        return ResolvePathSteps("/", joined, '/', trailing);
    }
    std::string text(path);
    std::replace(text.begin(), text.end(), '/', '\\');
    // Without a current directory the drive falls back to C, and onCurrent below stays false, so
    // substr(2) is never taken from an empty string.
    char drive = CurrentDir.empty() ? 'C' : Upper(CurrentDir[0]);
    std::string_view rest = text;
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = Upper(rest[0]);
        rest.remove_prefix(2);
    }
    std::string absolute;
    if (!rest.empty() && rest.front() == '\\') {
        absolute = rest;
    } else {
        // There is one current directory, not one for each drive. With "C:\WORK" current, "c:a"
        // becomes "\WORK\a" under "C:\", while "d:a" starts at the root of D.
        bool onCurrent = !CurrentDir.empty() && Upper(CurrentDir[0]) == drive;
        absolute =
            (onCurrent ? CurrentDir.substr(2) : std::string("\\")) + "\\" + std::string(rest);
    }
    bool trailing = !text.empty() && text.back() == '\\';
    return ResolvePathSteps(std::string(1, drive) + ":\\", absolute, '\\', trailing);
}

std::string TFakeHost::CurrentDirectory() const {
    return CurrentDir;
}

bool TFakeHost::ChangeDirectory(std::string_view path) {
    std::string full = FullPath(path);
    const std::size_t rootLength = Style == TPathStyle::Dos ? 3 : 1;
    // Trailing separators go, but never the one that belongs to the root: "/work/" becomes
    // "/work", and "C:\" keeps its three characters.
    while (full.size() > rootLength && IsSeparator(full.back()))
        full.pop_back();
    // A name inside it has an existing directory exactly when it is one.
    const std::string inside =
        IsSeparator(full.back()) ? full + "x" : full + (Style == TPathStyle::Dos ? "\\x" : "/x");
    if (DirectoryError(inside) != 0)
        return false;
    CurrentDir = full;
    return true;
}

// Cuts after the last separator: "/a/b" gives "/a" and "b", "/b" gives "/" and "b". A root or a
// path with a trailing separator gives an empty name, which the methods that add entries take as
// nothing to add.
std::pair<std::string, std::string> TFakeHost::Split(const std::string& full) const {
    std::size_t at = full.size();
    while (at > 0 && !IsSeparator(full[at - 1]))
        --at;
    std::string directory = full.substr(0, at);
    // Keep the separator only for a root ("/" or "C:\").
    std::size_t rootLength = Style == TPathStyle::Dos ? 3 : 1;
    if (directory.size() > rootLength && IsSeparator(directory.back()))
        directory.pop_back();
    return {directory, full.substr(at)};
}

bool TFakeHost::HasEntry(const std::string& directory, std::string_view name) const {
    return std::any_of(Entries.begin(), Entries.end(), [&](const TEntry& e) {
        return SameName(e.Directory, directory) && SameName(e.Rec.Name, name);
    });
}

// An entry already under that name, even a plain file, is left as it is and attr is ignored. The
// directory bit is added whatever attr holds, because the lookups tell directories by it alone.
void TFakeHost::AddDirectory(std::string_view path, std::uint8_t attr) {
    auto [directory, name] = Split(FullPath(path));
    if (name.empty() || HasEntry(directory, name))
        return;
    std::size_t rootLength = Style == TPathStyle::Dos ? 3 : 1;
    // Parents are added first, so "/a/b/c" appends "/a", then "/a/b", then "/a/b/c". The recursion
    // ends at the root, which has no entry of its own.
    if (directory.size() > rootLength)
        AddDirectory(directory);
    Entries.push_back(
        {directory, {name, static_cast<std::uint8_t>(attr | faDirectory), 0, {}}, {}});
}

// Appends without looking for an entry of the same name; WriteFile looks first. The size is just
// what searches report: Bytes stays empty, so a file can show a size without having content.
void TFakeHost::AddFile(std::string_view path, std::uint8_t attr, std::int64_t size,
                        TFileTime time) {
    auto [directory, name] = Split(FullPath(path));
    if (name.empty())
        return;
    std::size_t rootLength = Style == TPathStyle::Dos ? 3 : 1;
    if (directory.size() > rootLength)
        AddDirectory(directory);
    Entries.push_back({directory, {name, attr, size, time}, {}});
}

// The pointer leads into Entries and is good only until an entry is added or erased. A root gives
// null, because it is never stored.
const TFakeHost::TEntry* TFakeHost::Find(const std::string& full) const {
    auto [directory, name] = Split(full);
    for (const TEntry& e : Entries) {
        if (SameName(e.Directory, directory) && SameName(e.Rec.Name, name))
            return &e;
    }
    return nullptr;
}

int TFakeHost::DirectoryError(const std::string& full) const {
    const std::string directory = Split(full).first;
    std::size_t rootLength = Style == TPathStyle::Dos ? 3 : 1;
    if (directory.size() <= rootLength)
        return 0;
    const TEntry* entry = Find(directory);
    // A missing directory may lie below a plain file, so the search goes on upwards. With a file
    // "/f", the path "/f/sub/x" gives ENOTDIR; with no "/f" at all it gives ENOENT.
    if (entry == nullptr)
        return DirectoryError(directory) == ENOTDIR ? ENOTDIR : ENOENT;
    return (entry->Rec.Attr & faDirectory) != 0 ? 0 : ENOTDIR;
}

void TFakeHost::WriteFile(std::string_view path, std::string_view bytes, std::uint8_t attr) {
    const std::string full = FullPath(path);
    // attr counts only for a new file; an existing one keeps its attributes.
    if (Find(full) == nullptr)
        AddFile(full, attr);
    // Looked up again because the entry may just have been added. It is still null when the path
    // has no name part.
    const TEntry* found = Find(full);
    if (found == nullptr)
        return;
    // One of Entries, which this host may change.
    auto& entry = const_cast<TEntry&>(*found);
    entry.Bytes = std::string(bytes);
    // Kept in step with Bytes, so that a search reports the size a reader will see.
    entry.Rec.Size = static_cast<std::int64_t>(bytes.size());
}

// Unlike RemoveFile, this writes nothing to Log and leaves Identities alone.
void TFakeHost::Remove(std::string_view path) {
    const TEntry* entry = Find(FullPath(path));
    if (entry != nullptr)
        Entries.erase(Entries.begin() + (entry - Entries.data()));
}

bool TFakeHost::MakeDirectory(std::string_view path) {
    const std::string full = FullPath(path);
    // A name already taken answers at once and is not logged; it succeeds only if it is a
    // directory.
    if (const TEntry* entry = Find(full))
        return (entry->Rec.Attr & faDirectory) != 0;
    auto [directory, name] = Split(full);
    // The parent must exist here, whereas AddDirectory creates it.
    if (name.empty() || DirectoryError(full) != 0)
        return false;
    Entries.push_back({directory, {name, faDirectory, 0, {}}, {}});
    Log.push_back("mkdir " + full);
    return true;
}

bool TFakeHost::RemoveFile(std::string_view path) {
    const std::string full = FullPath(path);
    const TEntry* entry = Find(full);
    if (entry == nullptr || (entry->Rec.Attr & faDirectory) != 0)
        return false;
    Entries.erase(Entries.begin() + (entry - Entries.data()));
    // From here on FileIdentity answers Missing for this path.
    Identities.erase(full);
    Log.push_back("remove " + full);
    return true;
}

std::optional<std::string> TFakeHost::FileBytes(std::string_view path) const {
    const TEntry* entry = Find(FullPath(path));
    if (entry == nullptr || (entry->Rec.Attr & faDirectory) != 0)
        return std::nullopt;
    // A file added without content gives an empty string, which differs from the nothing given for
    // a missing file.
    return entry->Bytes;
}

namespace {

// Reads a copy of the bytes the file had when it was opened.
class TFakeFileReader final : public TFileReader {
  public:
    explicit TFakeFileReader(std::string bytes) : Bytes(std::move(bytes)) {}
    std::uint64_t Size() const override { return Bytes.size(); }
    std::ptrdiff_t Read(char* dest, std::size_t count) override {
        // At never passes the end, so the subtraction cannot wrap. Five bytes read three at a time
        // give 3, 2 and then 0.
        const std::size_t n = std::min(count, Bytes.size() - At);
        std::copy_n(Bytes.data() + At, n, dest);
        At += n;
        return static_cast<std::ptrdiff_t>(n);
    }
    int Error() const override { return 0; }

  private:
    std::string Bytes;
    std::size_t At = 0;
};

}  // namespace

TOpenedFile TFakeHost::OpenFile(std::string_view path) const {
    const std::string full = FullPath(path);
    // Injected failures come first, so they work even for a path that has no entry.
    if (auto failure = OpenErrors.find(full); failure != OpenErrors.end())
        return {nullptr, failure->second};
    if (const int error = DirectoryError(full); error != 0)
        return {nullptr, error};
    const TEntry* entry = Find(full);
    if (entry == nullptr)
        return {nullptr, ENOENT};
    if ((entry->Rec.Attr & faDirectory) != 0)
        return {nullptr, EISDIR};
    return {std::make_unique<TFakeFileReader>(entry->Bytes), 0};
}

std::string TFakeHost::WriteTarget(std::string_view path, int& /*error*/) const {
    return std::string(path);
}

TWriteResult TFakeHost::PutFile(std::string_view target, const TFileBytes& bytes,
                                std::string_view backup, std::string_view helperName) {
    using TFailure = TWriteResult::TFailure;
    const std::string full = FullPath(target);
    // The refusals all come before the first change, so a refused write leaves files, backup and
    // identity as they were.
    if (const int error = DirectoryError(full); error != 0)
        return {TFailure::Create, error};
    const TEntry* old = Find(full);
    if (old != nullptr && (old->Rec.Attr & faDirectory) != 0)
        return {TFailure::Create, EISDIR};
    if (old != nullptr && (old->Rec.Attr & faReadOnly) != 0)
        return {TFailure::Create, EACCES};
    if (bytes.Size() > FileSizeLimit)
        return {TFailure::Write, EFBIG};
    // A break applies only to a file that exists; a new file at a listed path is written normally.
    if (const auto broken = InPlaceBreaks.find(full);
        old != nullptr && broken != InPlaceBreaks.end()) {
        // A copy, because WriteFile may add the kept file to Entries and thereby move the entry
        // old points to.
        const std::string previous = old->Bytes;
        TWriteResult result{TFailure::Write, ENOSPC, broken->second};
        if (broken->second == TWriteResult::TLeft::Damaged) {
            const std::string all = std::string(bytes.Front) + std::string(bytes.Back);
            const std::string directory = Split(full).first;
            const bool root = IsSeparator(directory.back());
            // Without a backup name, "/work/a.txt" with helper "ed" is kept as "/work/.ed-old". A
            // root already ends in its separator, so none is added there.
            result.Kept = !backup.empty() ? FullPath(backup)
                                          : directory +
                                                (root                       ? ""
                                                 : Style == TPathStyle::Dos ? "\\"
                                                                            : "/") +
                                                "." + std::string(helperName) + "-old";
            WriteFile(result.Kept, previous);
            // Half is rounded down: of five new bytes the first two arrive.
            WriteFile(full, all.substr(0, all.size() / 2));
        }
        // Moves for PutBack too, so a comparison with an identity taken earlier shows a change
        // although the bytes are the same.
        if (auto identity = Identities.find(full); identity != Identities.end())
            ++identity->second.ChangedNanoseconds;
        return result;
    }
    // The old bytes are copied before the backup is written, since adding its entry can leave old
    // dangling; old is not used after this.
    if (old != nullptr && !backup.empty()) {
        const std::string previous = old->Bytes;
        WriteFile(backup, previous);
    }
    WriteFile(full, std::string(bytes.Front) + std::string(bytes.Back));
    // An empty function would throw when called. The write is done in one go, so the single report
    // says everything is written.
    if (bytes.Progress)
        bytes.Progress(bytes.Size(), bytes.Size());
    return {};
}

TWriteResult TFakeHost::WriteNewFile(std::string_view path, const TFileBytes& bytes,
                                     std::string_view /*helperName*/) {
    using TFailure = TWriteResult::TFailure;
    const std::string full = FullPath(path);
    if (const int error = DirectoryError(full); error != 0)
        return {TFailure::Create, error};
    // Any entry counts as taken, a directory included.
    if (Find(full) != nullptr)
        return {TFailure::Create, EEXIST};
    if (bytes.Size() > FileSizeLimit)
        return {TFailure::Write, EFBIG};
    WriteFile(full, std::string(bytes.Front) + std::string(bytes.Back));
    if (bytes.Progress)
        bytes.Progress(bytes.Size(), bytes.Size());
    return {};
}

std::vector<std::string> TFakeHost::Lines() const {
    std::vector<std::string> lines;
    for (const std::string& entry : Log) {
        // rfind from position 0 tests only the start of the entry; the prefix is five characters
        // long, which substr(5) drops.
        if (entry.rfind("line ", 0) == 0)
            lines.push_back(entry.substr(5));
    }
    return lines;
}

std::string TFakeHost::HomeDirectory() const {
    return Variable(Style == TPathStyle::Unix ? "HOME" : "USERPROFILE");
}

std::string TFakeHost::Variable(std::string_view name) const {
    // Goes through the entries instead of using the map's own lookup, which is exact: in DOS style
    // "path" must find "PATH".
    for (const auto& [key, value] : Env) {
        if (SameName(key, name))
            return value;
    }
    return {};
}

int TFakeHost::ParamCount() const {
    // The program's path in Args[0] is not counted, so the initial Args gives 0.
    return static_cast<int>(Args.size()) - 1;
}

std::string TFakeHost::ParamStr(int i) const {
    // Negative numbers are turned away before the cast, which would make them huge indexes.
    if (i < 0 || i >= static_cast<int>(Args.size()))
        return {};
    return Args[static_cast<std::size_t>(i)];
}

std::vector<TSearchRec> TFakeHost::FindEntries(std::string_view pattern,
                                               std::uint8_t attributes) const {
    std::vector<TSearchRec> found;
    std::size_t at = pattern.size();
    while (at > 0 && !IsSeparator(pattern[at - 1]))
        --at;
    std::string_view name = pattern.substr(at);
    if (name.empty())
        return found;
    // The added "x" stands in for the name, so Split returns just the directory. A bare "*.txt"
    // becomes "x" and so searches the current directory.
    std::string directory = Split(FullPath(std::string(pattern.substr(0, at)) + "x")).first;
    bool wild = HasWildcards(name);
    for (const TEntry& e : Entries) {
        if (!SameName(e.Directory, directory))
            continue;
        bool match = wild ? MatchesNamePattern(name, e.Rec.Name) : SameName(name, e.Rec.Name);
        if (match && MatchesAttributeMask(e.Rec.Attr, attributes))
            found.push_back(e.Rec);
    }
    return found;
}

int TFakeHost::CursorColumn() {
    return Column;
}

int TFakeHost::ConsoleWidth() {
    return Width;
}

void TFakeHost::Wait(int milliseconds) {
    Log.push_back("wait " + std::to_string(milliseconds));
}

TRunResult TFakeHost::RunProgram(const std::string& path) {
    Log.push_back("run " + path);
    return RunAnswer;
}

TMemoryFigures TFakeHost::FreeMemory() const {
    return Memory;
}

std::size_t TFakeHost::PhysicalMemory() const {
    return Physical;
}

std::tm TFakeHost::LocalTime() const {
    return Now;
}

void TFakeHost::DoWriteLine(std::string_view text) {
    Log.push_back("line " + std::string(text));
    // A finished line leaves the cursor at the first column, where CursorColumn then reports it.
    Column = 1;
}

void TFakeHost::DoTone(int hertz, int milliseconds) {
    Log.push_back("tone " + std::to_string(hertz) + " " + std::to_string(milliseconds));
}

void TFakeHost::EndProcess(int code) {
    // Logged before the throw, as nothing after it runs. Throwing keeps the promise not to return
    // while the test itself goes on.
    Log.push_back("exit " + std::to_string(code));
    throw TFakeExit{code};
}

TFileIdentity TFakeHost::FileIdentity(std::string_view path) const {
    // Keys are compared exactly, in DOS style too, so they must be spelled as FullPath spells
    // them. Entries is not consulted: a file without a listed identity is Missing.
    auto it = Identities.find(FullPath(path));
    return it == Identities.end() ? TFileIdentity{} : it->second;
}

bool TFakeHost::CreateEmptyFile(std::string_view path) {
    std::string full = FullPath(path);
    auto [directory, name] = Split(full);
    if (name.empty())
        return false;
    std::size_t rootLength = Style == TPathStyle::Dos ? 3 : 1;
    // The parent must already have an entry, except for a root, which needs none.
    if (directory.size() > rootLength) {
        auto [parent, directoryName] = Split(directory);
        if (!HasEntry(parent, directoryName))
            return false;
    }
    // An existing entry is left alone, but the call still succeeds and is logged.
    if (!HasEntry(directory, name))
        Entries.push_back({directory, {name, faArchive, 0, {}}, {}});
    Log.push_back("create " + full);
    return true;
}
