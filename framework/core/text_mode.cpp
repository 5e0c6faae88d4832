// The program-wide text mode, kept in the view context.
#include "framework/core/text_mode.h"

#include "framework/core/view_context.h"

bool UnicodeScreen() {
    return ViewContext().UnicodeScreen;
}

void SetUnicodeScreen(bool unicode) {
    ViewContext().UnicodeScreen = unicode;
}
