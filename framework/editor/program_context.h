// The whole state the framework keeps for the program: the views' (TViewContext), the editors'
// (TEditorContext and EditorTexts) and the host (CurrentHost). RenewProgramContext gives every
// part of it back as at the program's start; each test begins with it.
#pragma once

#include "framework/core/view_context.h"
#include "framework/editor/editor_context.h"
#include "framework/editor/files/editor_texts.h"

void RenewProgramContext();
