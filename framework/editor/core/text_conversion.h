// Converting text between the encodings of texts, for the clipboard, pastes, search texts and a
// text's conversion to another encoding. Control codes (tab and line ends included) keep their
// byte in all; the other bytes of code page 437 are the characters their glyphs show.
#pragma once

#include <string>
#include <string_view>

#include "framework/editor/core/text_metrics.h"

// Appends `text`, given in `from`, to out in `to`. False when `to` lacks a character of it:
// then out is unchanged and `missing` names the first such character (InvalidByteGlyph for
// bytes that are no UTF-8).
bool ConvertText(std::string_view text, TTextEncoding from, TTextEncoding to, std::string& out,
                 char32_t& missing);

// A copied block as the system's clipboard takes it: UTF-8 with LF line ends. A UTF-8 block
// goes as it is but for its CR LF.
std::string ClipboardText(std::string_view block, TTextEncoding encoding);
