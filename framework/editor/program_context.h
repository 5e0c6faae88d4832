// TProgramContext: the whole state the framework keeps for the program, fresh for as long as
// one lives: the views' (TViewContext), the editors' (TEditorContext and EditorTexts) and the
// host (CurrentHost). The state before comes back when it ends; each test runs in its own.
#pragma once

#include "framework/core/view_context.h"
#include "framework/editor/editor_context.h"
#include "framework/editor/files/editor_texts.h"

class THost;

class TProgramContext {
  public:
    TProgramContext();
    ~TProgramContext();
    TProgramContext(const TProgramContext&) = delete;
    TProgramContext& operator=(const TProgramContext&) = delete;

  private:
    // What was there before.
    TViewContext Views;
    TEditorContext Editors;
    TEditorTexts Texts;
    THost* Host;
};
