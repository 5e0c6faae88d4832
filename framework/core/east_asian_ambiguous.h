// Whether a character is East Asian ambiguous: one cell on most terminals, two on those set up
// for East Asian text. Only the builds with utf8proc have the table.
#pragma once

namespace unicode {

bool IsEastAsianAmbiguous(char32_t ch);

}  // namespace unicode
