// Where a modified text goes when the program must end at once (the terminal went away, the
// system asked it to end): a new file beside the text's own, never over an existing one, so
// neither the original nor an earlier rescue is touched.
#pragma once

#include <string>
#include <string_view>

#include "framework/editor/core/text_buffer.h"

// Writes `text` under the first free rescue name (rescue_names.h) of `fileName`, or of
// "<prefix><untitledNumber>" (the prefix from EditorTexts) in the current directory for an
// untitled text: "brief.txt.save", "brief.txt.save.1" ... (BRIEF.TX$, BRIEF$1.TX$ ... on DOS).
// Where the first place cannot be written, the same name goes to the home directory. Returns
// the path written, or "" when nothing could be written anywhere.
std::string EmergencySave(const TTextBuffer& text, std::string_view fileName, int untitledNumber);
