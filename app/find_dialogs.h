// The German find, replace and go-to-line dialogs. Their controls are inserted in the order of the
// editor's find and replace records, so the records load into them field by field.
#pragma once

#include <memory>

#include "framework/dialogs/dialog.h"

std::unique_ptr<TDialog> NewFindDialog();
std::unique_ptr<TDialog> NewReplaceDialog();
// The pattern search: the replace dialog's fields, ending with cmOK to find, cmYes to replace.
std::unique_ptr<TDialog> NewPatternDialog();
// One input line for a line number (its data: the number as text).
std::unique_ptr<TDialog> NewGotoLineDialog();
