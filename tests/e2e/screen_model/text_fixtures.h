// The texts the screen oracle walks through, made in the test: a services-like table, a C
// header, a compose-like table of many scripts, tabs at every column, wide and combining
// characters with emoji, controls, broken bytes, a code page 437 text, long lines, texts read
// in ISO 8859-1, ISO 8859-15 and Windows-1252, characters terminals count otherwise, and emoji
// sequences. A new kind of text is one more entry in the table.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct TextFixture {
    const char* Name;  // for the test's name: letters, digits and underscores
    const char* FileName;
    std::string (*Make)();
    // The encoding the text is read in anew once opened, as the frame names it; none: as loaded.
    const char* ReadAs = nullptr;
};

const std::vector<TextFixture>& TextFixtures();

}  // namespace e2e
