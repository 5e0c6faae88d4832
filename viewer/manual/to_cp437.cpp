// Build-time tool: turns a UTF-8 manual source into a code page 437 file with the wanted line
// ends. It refuses (and writes nothing) when a character has no code page 437 byte, a line has
// a tab or a line is 78 characters or longer, so the shipped files always show as written.
//     ke_manual_to_cp437 lf|crlf <source> <output>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "framework/core/code_page_437.h"

namespace {

constexpr std::size_t MaxLineLength = 77;

// The line in code page 437, or an error text.
bool ConvertLine(std::string_view utf8, std::string& out, std::string& error) {
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t start = i;
        char32_t ch = cp437::DecodeUtf8(utf8, i);
        int b = cp437::FromUnicode(ch);
        // Control characters (a tab included) would show as glyphs: the viewer expands nothing.
        if (b < 0 || ch < 0x20 || ch == 0x7F) {
            error = "character \"" + std::string(utf8.substr(start, i - start)) +
                    "\" has no place in the manual";
            return false;
        }
        out.push_back(static_cast<char>(b));
    }
    if (out.size() > MaxLineLength) {
        error = "line of " + std::to_string(out.size()) + " characters (at most " +
                std::to_string(MaxLineLength) + ")";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string_view(argv[1]) != "lf" && std::string_view(argv[1]) != "crlf")) {
        std::cerr << "usage: ke_manual_to_cp437 lf|crlf <source> <output>\n";
        return 2;
    }
    const std::string_view lineEnd = std::string_view(argv[1]) == "crlf" ? "\r\n" : "\n";
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << argv[2] << ": cannot be read\n";
        return 1;
    }
    std::ostringstream converted;
    std::string line;
    std::string bytes;
    std::string error;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!ConvertLine(line, bytes, error)) {
            std::cerr << argv[2] << ":" << number << ": " << error << "\n";
            return 1;
        }
        converted << bytes << lineEnd;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << converted.str();
    out.close();
    if (!out) {
        std::cerr << argv[3] << ": cannot be written\n";
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
