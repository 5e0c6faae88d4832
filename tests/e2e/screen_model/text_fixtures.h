// The texts the screen oracle walks through, made in the test: a services-like table, a C
// header, a compose-like table of many scripts, tabs at every column, wide and combining
// characters with emoji, controls, broken bytes, a code page 437 text and long lines. A new
// kind of text is one more entry in the table.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct TextFixture {
    const char* Name;  // for the test's name: letters, digits and underscores
    const char* FileName;
    std::string (*Make)();
};

const std::vector<TextFixture>& TextFixtures();

}  // namespace e2e
