// Paths in the file dialogs, by the build's path rules; directory tests go through the host so
// tests may fake the file system.
#include "framework/dialogs/file_path.h"

#include "framework/host/file_attributes.h"
#include "framework/host/host.h"

namespace {

bool IsRoot(std::string_view path) {
    if (HasDrive(path))
        path.remove_prefix(2);
    // The separator is required: "/" and "C:\" are roots, but a bare "C:" is not.
    return path.size() == 1 && IsPathSeparator(path[0]);
}

}  // namespace

bool IsAbsolutePath(std::string_view path) {
    return (!path.empty() && IsPathSeparator(path[0])) || HasDrive(path);
}

std::string_view DirectoryPart(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        // A drive's colon ends the directory part too: "C:notes.txt" splits after "C:", and
        // "a/b/c.txt" after "a/b/".
        if (IsPathSeparator(path[i - 1]) || (HasDrive(path) && i == 2))
            return path.substr(0, i);
    }
    return {};
}

std::string_view NamePart(std::string_view path) {
    return path.substr(DirectoryPart(path).size());
}

std::string WithSeparator(std::string_view path) {
    std::string out(path);
    if (out.empty() || !IsPathSeparator(out.back()))
        out.push_back(PathSeparator());
    return out;
}

bool IsDirectory(std::string_view path) {
    if (IsRoot(path))
        return true;
    // The search must find the directory's own entry, so "src/" is looked up as "src". At least
    // one character is kept.
    while (path.size() > 1 && IsPathSeparator(path.back()))
        path.remove_suffix(1);
    if (path.empty())
        return false;
    for (const TSearchRec& rec : CurrentHost().FindEntries(path, faDirectory | faHidden)) {
        // A plain file of that name may be found as well; only the attribute tells it from a
        // directory.
        if (rec.Attr & faDirectory)
            return true;
    }
    return false;
}
