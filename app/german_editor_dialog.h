// GermanEditorDialog: the application's answer to every question and error of the editors,
// installed into the framework's EditorDialog hook at start-up; the error for an over-long name.
#pragma once

#include <string_view>

#include "framework/core/commands.h"

TCommand GermanEditorDialog(int dialog, void* info);

// The error for a file name longer than a name may be: the file is neither opened nor created.
void NameTooLongMessage(std::string_view name);
