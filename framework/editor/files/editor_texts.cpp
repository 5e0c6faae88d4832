// The editor texts hook, with its plain defaults until the program sets its own.
#include "framework/editor/files/editor_texts.h"

TEditorTexts EditorTexts;
