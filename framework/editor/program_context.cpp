// RenewProgramContext: a fresh state assigned over every part of the program context.
#include "framework/editor/program_context.h"

#include "framework/host/host.h"

void RenewProgramContext() {
    ViewContext() = TViewContext{};
    EditorContext() = TEditorContext{};
    EditorTexts = TEditorTexts{};
    SetCurrentHost(nullptr);
}
