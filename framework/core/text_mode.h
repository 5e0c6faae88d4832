// Whether the program shows its texts on a screen that holds every Unicode character and types
// them (a UTF-8 terminal): then texts may be UTF-8 beside code page 437, and input lines that
// say so take Unicode. Set once by the program from its driver; until then code page 437 only.
#pragma once

bool UnicodeScreen();
void SetUnicodeScreen(bool unicode);
