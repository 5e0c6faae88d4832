// File location. DOS and Windows separate list entries with ";" and paths with "\", Linux with
// ":" and "/". The search lists are short strings like every text of the unit, so a list longer
// than 255 characters loses its tail.
#include "kommando/file_location.h"

#include <string>

#include "build_rules/path_rules.h"
#include "build_rules/search_rules.h"
#include "framework/host/file_attributes.h"
#include "framework/host/host.h"

ShortString ProgramPath;

namespace {

// Length of the directory part, separator included.
std::size_t DirectoryLength(const ShortString& path) {
    std::size_t at = path.size();
    while (at > 0 && !EndsDirectory(path[at - 1]))
        --at;
    return at;
}

// The candidate's full path with its name as the directory entry spells it, or "". A path
// longer than a short string is no candidate: cut, it would name another file.
ShortString Existing(std::string_view candidate) {
    if (candidate.size() > ShortString::MaxLength)
        return {};
    auto entries = CurrentHost().FindEntries(candidate, faAnyFile);
    if (entries.empty())
        return {};
    std::string found = std::string(candidate.substr(0, DirectoryLength(ShortString(candidate)))) +
                        entries.front().Name.c_str();
    std::string full = CurrentHost().FullPath(found);
    if (full.size() > ShortString::MaxLength)
        return {};
    return ShortString(full);
}

}  // namespace

ShortString ProgramName(const ShortString& path) {
    std::size_t start = path.size();
    while (start > 0 && path[start - 1] != '\\' && path[start - 1] != '/')
        --start;
    ShortString name = path.substr(start);
    std::size_t dot = name.view().rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

ShortString DirOf(const ShortString& path) {
    ShortString full = CurrentHost().FullPath(path.view());
    ShortString directory = full.substr(0, DirectoryLength(full));
    if (directory.empty())
        return CurrentHost().CurrentDirectory();
    return directory;
}

bool FileExists(const ShortString& name) {
    if (name.contains('?') || name.contains('*'))
        return false;
    return !CurrentHost().FindEntries(name.view(), FileSearchAttributes()).empty();
}

ShortString SearchPathList(const ShortString& name, const ShortString& list) {
    if (name.empty())
        return {};
    ShortString found = Existing(name.view());
    std::size_t pos = 0;
    while (found.empty() && pos < list.size()) {
        // One entry: up to the next separator outside double quotes, the quotes removed.
        ShortString entry;
        bool quoted = false;
        for (; pos < list.size() && (quoted || list[pos] != ListSeparator()); ++pos) {
            if (list[pos] == '"') {
                quoted = !quoted;
            } else {
                entry += list[pos];
            }
        }
        ++pos;
        if (entry.empty())
            continue;
        std::string candidate = entry.str();
        if (!EndsListEntry(entry.back()))
            candidate += PathSeparator();
        found = Existing(candidate + name.str());
    }
    return found;
}

bool FindFile(const ShortString& name, ShortString& path) {
    THost& host = CurrentHost();
    ShortString firstList =
        DirOf(ProgramPath) + ListSeparator() + ShortString(host.Variable("PATH"));
    ShortString found = SearchPathList(name, firstList);
    if (found.empty()) {
        const ShortString secondList(FallbackSearchList(
            [&host](std::string_view variable) { return host.Variable(variable); }));
        found = SearchPathList(name, secondList);
    }
    // The host keeps no pending error state, so nothing is left to clear after the searches.
    path = found.empty() ? name : ShortString(host.FullPath(found.view()));
    return !found.empty();
}
