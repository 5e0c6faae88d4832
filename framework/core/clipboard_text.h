// What a copied block gives the system's clipboard: UTF-8 with LF line ends, whatever the
// encoding and the line ends of the text it was copied from.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/text_encoding.h"

// A code page 437 block turns into the glyphs the screen shows for it (a tab stays a tab);
// a UTF-8 block is taken as it is. CR LF becomes LF in both.
std::string ClipboardText(std::string_view block, TTextEncoding encoding);
