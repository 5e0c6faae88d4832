// TEditorContext: what the editor views keep for the whole program: the hooks through which they
// ask (EditorDialog) and tell of copied blocks (ClipboardCopied), the clipboard's editor, the
// encoding of new texts, the last find, replace and pattern settings, the syntax colours, and
// the clock that tells a pause in editing, and the open editors for word completion.
// There is one, EditorContext(); the names the views have always had refer into it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "framework/core/short_string.h"
#include "framework/editor/core/text_metrics.h"
#include "framework/editor/core/text_search.h"
#include "framework/editor/editor_dialog.h"
#include "framework/editor/syntax/syntax_class.h"

using TEditorClock = std::chrono::steady_clock::time_point (*)();

struct TEditorContext {
    TEditorDialog Dialog = DefaultEditorDialog;
    TEditor* Clipboard = nullptr;
    TClipboardCopied ClipboardCopied;
    TTextEncoding NewTextEncoding = TTextEncoding::Cp437;
    ShortString FindStr;
    ShortString ReplaceStr;
    std::uint32_t EditorFlags = efPromptOnReplace;
    ShortString PatternStr;
    ShortString PatternReplaceStr;
    std::uint32_t PatternFlags = efPromptOnReplace;
    bool PatternSearchedLast = false;
    bool PatternReplacedLast = false;
    std::array<std::uint8_t, SyntaxClassCount> SyntaxForeground{};
    bool SyntaxColoursWanted = true;
    TEditorClock Clock = [] { return std::chrono::steady_clock::now(); };
    std::vector<TEditor*> Editors;  // every editor view, the one active last first
};

TEditorContext& EditorContext();
