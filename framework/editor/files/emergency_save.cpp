// Emergency saves: SaveNewFile under the first free name of the series NAME.save, NAME.save.1,
// ... in the first directory of the text's own and the home directory that takes a file.
#include "framework/editor/files/emergency_save.h"

#include <cerrno>
#include <initializer_list>

#include "build_rules/path_rules.h"
#include "framework/editor/files/editor_texts.h"
#include "framework/editor/files/file_io.h"
#include "framework/host/host.h"

namespace {

// Names tried in one directory before it counts as unusable.
constexpr int MaxSuffix = 1000;

// Tries base.save, base.save.1, ...; the path written, or "" when the directory refuses.
std::string SaveInSeries(const TTextBuffer& text, const std::string& base) {
    for (int suffix = 0; suffix < MaxSuffix; ++suffix) {
        std::string name = base + ".save";
        if (suffix > 0)
            name += "." + std::to_string(suffix);
        TSaveResult result = SaveNewFile(name, text);
        if (result.Status == TSaveStatus::Saved)
            return name;
        if (result.Error != EEXIST)
            return {};
    }
    return {};
}

}  // namespace

std::string EmergencySave(const TTextBuffer& text, std::string_view fileName, int untitledNumber) {
    std::string own;
    std::string baseName;
    if (fileName.empty()) {
        baseName = EditorTexts.UntitledFilePrefix + std::to_string(untitledNumber);
        // The full name, so the report says where to look; a current directory that is gone
        // takes no file, which the save finds out.
        const std::string cwd = CurrentHost().CurrentDirectory();
        own = cwd.empty() || EndsDirectory(cwd.back()) ? cwd + baseName
                                                       : cwd + PathSeparator() + baseName;
    } else {
        own = std::string(fileName);
        std::size_t baseStart = fileName.size();
        while (baseStart > 0 && !EndsDirectory(fileName[baseStart - 1]))
            --baseStart;
        baseName = std::string(fileName.substr(baseStart));
    }
    std::string home = CurrentHost().HomeDirectory();
    for (const std::string& base :
         {own, home.empty() ? std::string() : home + PathSeparator() + baseName}) {
        if (base.empty())
            continue;
        std::string written = SaveInSeries(text, base);
        if (!written.empty())
            return written;
    }
    return {};
}
