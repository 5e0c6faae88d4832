// TProgramContext: swaps a fresh state into every layer and the kept one back.
#include "framework/editor/program_context.h"

#include <utility>

#include "framework/host/host.h"

TProgramContext::TProgramContext()
    : Views(std::exchange(ViewContext(), TViewContext{})),
      Editors(std::exchange(EditorContext(), TEditorContext{})),
      Texts(std::exchange(EditorTexts, TEditorTexts{})),
      Host(SetCurrentHost(nullptr)) {}

TProgramContext::~TProgramContext() {
    ViewContext() = std::move(Views);
    EditorContext() = std::move(Editors);
    EditorTexts = std::move(Texts);
    SetCurrentHost(Host);
}
