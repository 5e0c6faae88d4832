// A locale's name tells its character set whether the locale is installed or not; the first of
// LC_ALL, LC_CTYPE and LANG that is set decides.
#include "framework/core/locale_name.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(LocaleName, Utf8InAnySpelling) {
    const std::pair<const char*, bool> cases[] = {
        {"de_DE.UTF-8", true},      {"de_DE.utf8", true}, {"C.UTF-8", true},
        {"en_US.UTF_8@euro", true}, {"de_DE.Utf8", true}, {"C", false},
        {"POSIX", false},           {"de_DE", false},     {"de_DE.ISO-8859-1", false},
        {"de_DE@euro", false},      {"utf8", false},      {"", false},
        {"de_DE.UTF-16", false},
    };
    for (auto [name, utf8] : cases)
        EXPECT_EQ(NamesUtf8Codeset(name), utf8) << name;
}

TEST(LocaleName, TheFirstSetVariableDecides) {
    std::map<std::string, std::string> environment;
    auto variable = [&](const char* name) { return environment[name]; };
    EXPECT_EQ(CharacterSetLocale(variable), "");
    environment["LANG"] = "de_DE.UTF-8";
    EXPECT_EQ(CharacterSetLocale(variable), "de_DE.UTF-8");
    environment["LC_CTYPE"] = "C";
    EXPECT_EQ(CharacterSetLocale(variable), "C");
    environment["LC_ALL"] = "";  // set but empty counts as unset
    EXPECT_EQ(CharacterSetLocale(variable), "C");
    environment["LC_ALL"] = "de_DE.utf8";
    EXPECT_EQ(CharacterSetLocale(variable), "de_DE.utf8");
}

}  // namespace
