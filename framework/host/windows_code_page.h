// The program's texts are code page 437 bytes; Windows names files in UTF-16. Names cross over
// in the console's code page (the OEM one when there is no console), so a name typed in the
// editor and one listed by the system agree. Windows builds only.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The code page names are exchanged in: the console's output code page, else the OEM one.
inline UINT ConsoleCodePage() {
    UINT page = GetConsoleOutputCP();
    return page != 0 ? page : GetOEMCP();
}

inline std::wstring WideFromConsole(std::string_view text) {
    if (text.empty())
        return {};
    const UINT page = ConsoleCodePage();
    const int length = static_cast<int>(text.size());
    int count = MultiByteToWideChar(page, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count > 0 ? count : 0), L'\0');
    if (count > 0)
        MultiByteToWideChar(page, 0, text.data(), length, wide.data(), count);
    return wide;
}

inline std::string ConsoleFromWide(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const UINT page = ConsoleCodePage();
    const int length = static_cast<int>(wide.size());
    int count = WideCharToMultiByte(page, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
    if (count > 0)
        WideCharToMultiByte(page, 0, wide.data(), length, text.data(), count, nullptr, nullptr);
    return text;
}
