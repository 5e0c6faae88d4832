// The version line of this build, shown in the about box and by ke --version; code page 437.
#pragma once

#include <string_view>

#include "build_rules/build.h"
#include "framework/core/code_page_437.h"

inline const std::string_view VersionLine =
    PerBuild("Version: 4.04 - Stand: Juni 2004"_cp, "Version: 4.11 - Stand: März 2019"_cp,
             "Version: 4.04 - Stand: Jan. 2018"_cp);
