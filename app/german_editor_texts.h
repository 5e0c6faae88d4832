// KE's name and words for what the editors write outside the screen (the report after an
// emergency end, the names of the files a save or a rescue writes, the line of long work),
// installed into the
// framework's EditorTexts hook at start-up.
#pragma once

#include "build_rules/texts/app_texts.h"
#include "framework/editor/files/editor_texts.h"

inline TEditorTexts GermanEditorTexts() {
    TEditorTexts texts;
    texts.ProgramName = "ke";
    texts.UntitledText = "Unbenannter Text";
    texts.UntitledFilePrefix = std::string(texts::UntitledFilePrefix());
    texts.SavedIn = " gerettet in ";
    texts.NotSaved = " konnte nicht gerettet werden.";
    texts.Finding = "Suche";
    texts.Replacing = "Ersetze";
    texts.Loading = "Lade";
    texts.Saving = "Speichere";
    texts.StopHint = " (Esc bricht ab)";
    return texts;
}
