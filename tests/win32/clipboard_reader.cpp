// Prints the Windows clipboard's Unicode text as UTF-8 (CR LF kept), for scripts/windows-test.sh
// to see what ke.exe put there; exit code 1 when there is no text or no clipboard.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int main() {
    _setmode(_fileno(stdout), _O_BINARY);  // the text's own CR LF, none added
    if (!OpenClipboard(nullptr))
        return 1;
    int status = 1;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            const int length = static_cast<int>(std::wcslen(chars));
            const int bytes =
                WideCharToMultiByte(CP_UTF8, 0, chars, length, nullptr, 0, nullptr, nullptr);
            std::string text(static_cast<std::size_t>(bytes), '\0');
            WideCharToMultiByte(CP_UTF8, 0, chars, length, text.data(), bytes, nullptr, nullptr);
            std::fwrite(text.data(), 1, text.size(), stdout);
            GlobalUnlock(data);
            status = 0;
        }
    }
    CloseClipboard();
    return status;
}
