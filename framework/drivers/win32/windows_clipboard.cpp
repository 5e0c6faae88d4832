// Filling the Windows clipboard. It is opened without a window of our own (a console program
// has none); another program holding it open is waited for a few milliseconds at most.
#include "framework/drivers/win32/windows_clipboard.h"

#include <windows.h>

#include <cstring>

std::wstring WindowsClipboardText(std::string_view utf8) {
    std::string crLf;
    crLf.reserve(utf8.size() + utf8.size() / 32);
    for (char c : utf8) {
        if (c == '\n')
            crLf += '\r';
        crLf += c;
    }
    if (crLf.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, crLf.data(), static_cast<int>(crLf.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_UTF8, 0, crLf.data(), static_cast<int>(crLf.size()), out.data(),
                            length);
    }
    return out;
}

bool PutOnWindowsClipboard(std::string_view utf8) {
    const std::wstring text = WindowsClipboardText(utf8);
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr)
        return false;
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory);

    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        opened = OpenClipboard(nullptr) != 0;
        if (!opened)
            Sleep(2);
    }
    if (!opened) {
        GlobalFree(memory);
        return false;
    }
    // Once SetClipboardData has taken the memory, it belongs to the system.
    const bool put = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!put)
        GlobalFree(memory);
    return put;
}
