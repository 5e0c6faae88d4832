// Running dialogs with their data records, and the centred message box.
#include "app/run_dialog.h"

#include <string>

#include "framework/app/program.h"
#include "framework/dialogs/message_box.h"
#include "framework/windows/desktop.h"

// The caller's record is rewritten only after a dialog ends without cancel, so a refused or
// cancelled one leaves it unchanged.
TCommand RunDialog(std::unique_ptr<TDialog> dialog, TDataRecord* data) {
    dialog = Application->ValidView(std::move(dialog));
    if (!dialog)
        return cmCancel;
    if (data != nullptr) {
        std::size_t index = 0;
        dialog->SetData(*data, index);
    }
    TCommand result = Application->ExecView(dialog.get());
    if (result != cmCancel && data != nullptr) {
        data->clear();
        dialog->GetData(*data);
    }
    return result;
}

TCommand CenteredMessage(std::string_view msg, std::initializer_list<std::string_view> params,
                         std::uint16_t options) {
    TRect r(0, 0, 46, 10);
    // On an 80 by 23 desktop the box moves 17 across and 6 down.
    r.Move((Desktop->Size.X - 46) / 2, (Desktop->Size.Y - 10) / 2);
    // Centres only the line it starts; a second line needs its own.
    std::string text = "\x03";
    text += msg;
    return MessageBoxRect(r, text, params, options);
}
