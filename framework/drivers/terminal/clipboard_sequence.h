// The OSC 52 control string that puts a text on the terminal's clipboard, and the largest text
// sent that way. Pure: bytes in, bytes out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The largest text sent, in UTF-8 bytes. Its sequence (87 393 bytes) stays below the 100 000
// bytes that the most sparing terminals take; tmux 3.3 takes up to 1 MiB.
inline constexpr std::size_t MaxClipboardText = 64 * 1024;

// ESC ] 52 ; c ; the text in base64, ended by ST (ESC \). Nothing for a text longer than
// MaxClipboardText; "" for an empty one, as there is nothing to copy.
std::optional<std::string> ClipboardSequence(std::string_view utf8);
