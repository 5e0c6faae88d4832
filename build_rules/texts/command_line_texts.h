// The texts of ke --help and ke --version that differ between the builds, all in code page 437;
// the version line is the about box's too.
#pragma once

#include <string_view>

std::string_view VersionLine();
// "Linux", "Windows" or "DOS", as ke --version names the build.
std::string_view BuildName();
// The heading of the options in ke --help: DOS and Windows take "/" as well as "-".
std::string_view OptionsHeading();
// The second line of KE_CLIPBOARD's row: where copies go besides KE's clipboard; DOS has none.
std::string_view ClipboardHelpEnd();
