// Emergency saves: SaveNewFile under the first free name of the text's rescue series
// (rescue_names.h) in the first directory of the text's own and the home directory that takes
// a file.
#include "framework/editor/files/emergency_save.h"

#include <cerrno>
#include <initializer_list>

#include "build_rules/path_rules.h"
#include "build_rules/rescue_names.h"
#include "framework/editor/files/editor_texts.h"
#include "framework/editor/files/file_io.h"
#include "framework/host/host.h"

namespace {

// Tries the series' names in turn; the path written, or "" when the directory refuses.
std::string SaveInSeries(const TTextBuffer& text, const std::string& base) {
    for (int n = 0; n < RescueNamesPerDirectory(); ++n) {
        const std::string name = RescueName(base, n);
        if (name.empty())
            return {};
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
