// The character set of a locale's name, compared without case, '-' and '_'.
#include "framework/core/locale_name.h"

#include <string>

bool NamesUtf8Codeset(std::string_view localeName) {
    const std::size_t dot = localeName.find('.');
    if (dot == std::string_view::npos)
        return false;
    std::string_view codeset = localeName.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    std::string plain;
    for (char c : codeset) {
        if (c != '-' && c != '_')
            plain.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return plain == "utf8";
}
