// Translation of Windows console input records to framework events: key records with their
// virtual key, scan code and modifier state to the PC's 16-bit key codes (through the same
// MapKey tables the terminal uses), mouse records to presses, releases, moves and wheel turns.
// Pure apart from the record types; TConsoleMouse keeps the buttons held between records.
#pragma once

#include <windows.h>

#include "framework/core/event.h"

// The event for a key record; false for records that make none (releases, lone modifier keys,
// characters code page 437 cannot hold).
bool MapKeyRecord(const KEY_EVENT_RECORD& record, TEvent& event);

class TConsoleMouse {
  public:
    // The event for a mouse record; `origin` is the buffer cell shown in the screen's top left
    // corner. False when the record changes nothing the framework sees.
    bool Map(const MOUSE_EVENT_RECORD& record, COORD origin, TEvent& event);

  private:
    std::uint8_t Held = 0;
    TPoint Last{-1, -1};
};
