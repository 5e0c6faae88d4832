// What a locale's name (LANG, LC_CTYPE, LC_ALL: "de_DE.UTF-8", "en_US.utf8@euro") says of its
// character set, whether or not the system has that locale installed.
#pragma once

#include <string_view>

// Whether the name's character set, between its '.' and an '@', is UTF-8 in any spelling
// ("UTF-8", "utf8", "UTF_8").
bool NamesUtf8Codeset(std::string_view localeName);

// The locale that decides the character set: the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty, given by `variable` (the environment's value of a name); "" for none.
template <typename Variable>
auto CharacterSetLocale(Variable variable) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        auto value = variable(name);
        if (!value.empty())
            return value;
    }
    return decltype(variable("LANG")){};
}
