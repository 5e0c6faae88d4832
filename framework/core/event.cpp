// Events built from a typed character.
#include "framework/core/event.h"

#include "framework/core/code_page_437.h"

TEvent TEvent::Typed(char32_t ch) {
    const int byte = cp437::ByteOf(ch);
    TEvent e = Key(byte >= 0x20 ? static_cast<TKeyCode>(byte) : kbNoKey);
    e.KeyDown.Unicode = ch;
    return e;
}
