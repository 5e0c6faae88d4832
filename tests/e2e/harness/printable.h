// Terminal output made readable for reports and failure messages: Esc as \e, other control
// bytes as \xNN, everything else as it is.
#pragma once

#include <string>

namespace e2e {

std::string Printable(const std::string& bytes);

}  // namespace e2e
