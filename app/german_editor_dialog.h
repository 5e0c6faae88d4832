// GermanEditorDialog: the application's answer to every question and error of the editors,
// installed into the framework's EditorDialog hook at start-up.
#pragma once

#include "framework/core/commands.h"

TCommand GermanEditorDialog(int dialog, void* info);
