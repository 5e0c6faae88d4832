// TGermanFileDialog: the platform's file dialog with the application's German refusal of a
// name too long to be used.
#pragma once

#include "framework/dialogs/file_dialog.h"

class TGermanFileDialog : public TFileDialog {
  public:
    using TFileDialog::TFileDialog;

  protected:
    void NameTooLong() override;
};
