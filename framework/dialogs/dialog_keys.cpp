// Hot letters of the dialog controls.
#include "framework/dialogs/dialog_keys.h"

namespace {

char UpperAscii(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

}  // namespace

char HotKey(std::string_view text) {
    std::size_t tilde = text.find('~');
    // A tilde at the very end, or one followed by another tilde, marks no letter: "Save~" and "~~"
    // both give 0, while "~o~pen" gives 'O'.
    if (tilde == std::string_view::npos || tilde + 1 >= text.size() || text[tilde + 1] == '~')
        return 0;
    return UpperAscii(text[tilde + 1]);
}

bool IsHotKey(TKeyCode code, char hotKey, bool plainLetterCounts) {
    if (hotKey == 0 || code == kbNoKey)
        return false;
    if (GetAltCode(hotKey) == code)
        return true;
    auto ch = static_cast<char>(code & 0xFF);
    // Only the typed character is folded, so hotKey must already be upper case, as HotKey returns
    // it.
    return plainLetterCounts && ch != 0 && UpperAscii(ch) == hotKey;
}
