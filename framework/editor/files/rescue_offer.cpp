// Finding rescue files by the names the emergency save gives them, and comparing their times
// with the file's.
#include "framework/editor/files/rescue_offer.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "build_rules/path_rules.h"
#include "build_rules/rescue_names.h"
#include "framework/editor/files/editor_texts.h"
#include "framework/host/file_attributes.h"
#include "framework/host/host.h"

namespace {

// Plain, read-only, hidden and system files; no directories.
constexpr std::uint8_t FileMask = faReadOnly | faHidden | faSysFile | faArchive;

std::string Joined(std::string_view dir, std::string_view name) {
    std::string path(dir);
    if (!path.empty() && !EndsDirectory(path.back()))
        path += PathSeparator();
    return path + std::string(name);
}

// The directory part of a full name, with its last separator, and the name after it.
std::pair<std::string_view, std::string_view> SplitName(std::string_view path) {
    std::size_t start = path.size();
    while (start > 0 && !EndsDirectory(path[start - 1]))
        --start;
    return {path.substr(0, start), path.substr(start)};
}

// The places a rescue of a text goes: its own directory (or the current one), then home; the
// two may be one.
std::vector<std::string> RescuePlaces(std::string_view ownDirectory) {
    std::vector<std::string> places{std::string(ownDirectory)};
    const std::string home = CurrentHost().HomeDirectory();
    if (!home.empty())
        places.push_back(home);
    return places;
}

// The entries of `dir` that `matches` accepts, as full names.
template <typename TMatch>
std::vector<std::string> Found(std::string_view dir, std::string_view fileName, TMatch matches) {
    std::vector<std::string> found;
    for (const TSearchRec& entry :
         CurrentHost().FindEntries(Joined(dir, RescuePattern(fileName)), FileMask)) {
        if (matches(entry.Name))
            found.push_back(Joined(dir, entry.Name));
    }
    return found;
}

auto TimeOf(const TFileIdentity& id) {
    return std::make_tuple(id.ModifiedSeconds, id.ModifiedNanoseconds);
}

}  // namespace

std::string NewerRescue(std::string_view fileName) {
    const auto [dir, base] = SplitName(fileName);
    if (base.empty())
        return {};
    const TFileIdentity file = CurrentHost().FileIdentity(fileName);
    if (file.State == TFileIdentity::TState::Unknown)
        return {};
    std::string newest;
    TFileIdentity newestId;
    for (const std::string& place : RescuePlaces(dir)) {
        // The name as a plain variable: a lambda may not capture a structured binding.
        const std::string_view series = base;
        for (const std::string& rescue : Found(place, base, [series](std::string_view name) {
                 return IsRescueName(name, series);
             })) {
            const TFileIdentity id = CurrentHost().FileIdentity(rescue);
            if (id.State != TFileIdentity::TState::Present)
                continue;
            const bool newer =
                file.State == TFileIdentity::TState::Missing || TimeOf(id) > TimeOf(file);
            if (newer && (newest.empty() || TimeOf(id) > TimeOf(newestId))) {
                newest = rescue;
                newestId = id;
            }
        }
    }
    return newest;
}

std::vector<std::string> UntitledRescues() {
    const std::string& prefix = EditorTexts.UntitledFilePrefix;
    std::vector<std::string> found;
    for (const std::string& place : RescuePlaces(CurrentHost().CurrentDirectory())) {
        for (std::string& rescue : Found(place, prefix, [&](std::string_view name) {
                 std::size_t digits = prefix.size();
                 while (digits < name.size() &&
                        std::isdigit(static_cast<unsigned char>(name[digits])))
                     ++digits;
                 return name.substr(0, prefix.size()) == prefix && digits > prefix.size() &&
                        IsRescueName(name, name.substr(0, digits));
             })) {
            if (std::find(found.begin(), found.end(), rescue) == found.end())
                found.push_back(std::move(rescue));
        }
    }
    return found;
}
