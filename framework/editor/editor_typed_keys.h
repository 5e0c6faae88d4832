// Which keys type text into an editor: shared by TEditor's key handling and its typing, which
// takes the keys typed ahead of the text.
#pragma once

#include <cstdint>

#include "framework/core/event.h"

// Bytes a key types into the text: tab and everything from the space up, but DEL.
inline bool IsTypedChar(std::uint8_t ch) {
    return ch == '\t' || (ch >= 0x20 && ch != 0x7F);
}

// A key that types a character: one with a code page 437 byte, or one that has only Unicode.
inline bool TypesText(const TKeyDownEvent& key) {
    return IsTypedChar(key.CharCode()) ||
           (key.KeyCode == kbNoKey && key.Unicode >= 0x20 && key.Unicode != 0x7F);
}
