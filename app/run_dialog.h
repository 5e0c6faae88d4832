// RunDialog and CenteredMessage: the two routines through which the application shows its
// modal dialogs and its centred German messages.
#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>

#include "framework/core/view.h"
#include "framework/dialogs/dialog.h"

// Validates the dialog, loads data into it (when given), runs it modally on the desktop, reads
// the data back unless it was cancelled, disposes of it and returns the ending command; cmCancel
// when the dialog was refused.
TCommand RunDialog(std::unique_ptr<TDialog> dialog, TDataRecord* data);

// A 46x10 message box centred on the desktop with the text centred ("%s" from params).
TCommand CenteredMessage(std::string_view msg, std::initializer_list<std::string_view> params,
                         std::uint16_t options);
