// The file search rules of the three builds.
#include "build_rules/search_rules.h"

#include "build_rules/build.h"

// Gives the search values of the linked build; the fallback list is put together anew on each call
// through the caller's variable lookup.
std::uint8_t FileSearchAttributes() {
    return PerBuild<std::uint8_t>(63, 55, 55);
}

bool EndsListEntry(char ch) {
    return IsLinux ? ch == '/' : ch == '\\' || ch == ':';
}

std::string FallbackSearchList(const std::function<std::string(std::string_view)>& variable) {
    if (IsLinux)
        return ".:" + variable("PWD");
    // A variable that comes back empty leaves an empty entry, two semicolons in a row.
    return "C:\\DOS;C:\\WINDOWS;C:\\NWDOS;" + variable("windir") + ";" + variable("NWDOSCFG") +
           ";C:\\NWCLIENT;C:\\OPENDOS";
}
