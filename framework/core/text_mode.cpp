// The program-wide text mode.
#include "framework/core/text_mode.h"

namespace {

bool Unicode = false;

}  // namespace

bool UnicodeScreen() {
    return Unicode;
}

void SetUnicodeScreen(bool unicode) {
    Unicode = unicode;
}
