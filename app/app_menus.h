// KE's menu bar and status line: the whole command vocabulary with its German texts, hints,
// keys and help contexts, in the spelling of the build.
#pragma once

#include <memory>

#include "framework/core/rect.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_line.h"

std::unique_ptr<TMenuBar> NewAppMenuBar(TRect bounds);
std::unique_ptr<TStatusLine> NewAppStatusLine(TRect bounds);
