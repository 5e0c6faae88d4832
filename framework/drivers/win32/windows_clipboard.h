// The Windows clipboard as the console driver fills it: text as Unicode text (CF_UNICODETEXT)
// with the line ends Windows programs expect.
#pragma once

#include <string>
#include <string_view>

// UTF-8 with LF line ends in the form Windows keeps text: UTF-16 with CR LF.
std::wstring WindowsClipboardText(std::string_view utf8);

// Puts the text on the clipboard in place of what was there. False when the clipboard could
// not be opened (another program holds it) or memory for it ran out.
bool PutOnWindowsClipboard(std::string_view utf8);
