// The way from the editors' copies to the driver, and KE's messages for what stayed behind.
#include "app/system_clipboard.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/run_dialog.h"
#include "build_rules/texts/app_texts.h"
#include "framework/app/program.h"
#include "framework/dialogs/message_box.h"

// Decides from the environment whether copies should leave the program, and passes them to the
// driver. CopyToSystemClipboard does not consult the setting itself, so its caller has to.
bool SystemClipboardWanted(const TEnvironment& environment) {
    std::string value = environment.Variable(ClipboardVariable);
    // The unsigned char parameter matters because tolower is undefined for negative values, which
    // umlaut bytes can be.
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Anything else, an empty value included, leaves the clipboard on.
    return value != "aus" && value != "nein" && value != "off" && value != "0";
}

void CopyToSystemClipboard(std::string_view utf8) {
    switch (Application->Driver().CopyToClipboard(utf8)) {
        case TClipboardCopy::Copied:
            break;
        case TClipboardCopy::TooLarge:
            CenteredMessage(texts::ClipboardTooLarge(), {}, mfInformation | mfOKButton);
            break;
        case TClipboardCopy::Failed:
            CenteredMessage(texts::ClipboardUnreachable(), {}, mfInformation | mfOKButton);
            break;
    }
}
