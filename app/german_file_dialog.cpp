// The file dialog's refusal of an over-long name, in German.
#include "app/german_file_dialog.h"

#include "app/german_editor_dialog.h"

void TGermanFileDialog::NameTooLong() {
    NameTooLongMessage(FullFileName());
}
