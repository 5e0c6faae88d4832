// The German dialog for a text's encoding: what the text is in, the five encodings to choose
// from, and whether to read the same bytes in the chosen one or to convert the text to it.
#pragma once

#include <memory>

#include "framework/dialogs/dialog.h"
#include "framework/editor/editor_dialog.h"

// The dialog for a text in `current`; its data is the chosen encoding's place in the list. It
// ends with cmOK to read the bytes anew (Umdeuten), cmYes to convert (Umwandeln), or cmCancel.
std::unique_ptr<TDialog> NewEncodingDialog(TTextEncoding current, bool invalidBytes);

// The encoding at a place of the dialog's list, and the place of one.
TTextEncoding EncodingInList(std::uint32_t place);
std::uint32_t PlaceInList(TTextEncoding encoding);

// Asks for the encoding of choice (edEncoding).
TCommand ChooseEncoding(TEncodingChoice& choice);
