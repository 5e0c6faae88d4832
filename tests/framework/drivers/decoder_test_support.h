// Helpers for the decoder tests: run bytes through a TInputDecoder and describe the events in a
// form that gtest prints readably.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/drivers/terminal/input_decoder.h"

struct TKeySeen {
    TKeyCode Code = kbNoKey;
    std::uint16_t State = 0;

    friend bool operator==(const TKeySeen&, const TKeySeen&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TKeySeen& k) {
        char text[40];
        std::snprintf(text, sizeof text, "key 0x%04X state 0x%02X", k.Code, k.State);
        return out << text;
    }
};

// Printable form of a byte string for test names and messages.
inline std::string Visible(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1B) {
            out += "ESC";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// Feeds all bytes at once, drains, then drains again after the Esc timeout.
inline std::vector<TEvent> DecodeAll(std::string_view bytes,
                                     TTerminalFlavour flavour = TTerminalFlavour::Xterm,
                                     bool utf8 = true) {
    TInputDecoder decoder(flavour, utf8);
    decoder.Feed(bytes, 0);
    std::vector<TEvent> events;
    TEvent event;
    while (decoder.Next(event, 0))
        events.push_back(event);
    while (decoder.Next(event, 1000))
        events.push_back(event);
    return events;
}

inline std::vector<TKeySeen> KeysOf(const std::vector<TEvent>& events) {
    std::vector<TKeySeen> keys;
    for (const TEvent& e : events) {
        if (e.What == evKeyDown) {
            keys.push_back({e.KeyDown.KeyCode, e.KeyDown.ControlKeyState});
        } else {
            keys.push_back({0xFFFF, e.What});  // shows up as a mismatch
        }
    }
    return keys;
}
