// The code page 437 texts converted for the console and standard output of each build.
#include "build_rules/texts/console_texts.h"

#include "build_rules/build.h"
#include "framework/core/code_page_437.h"

// Turns code page 437 text into the bytes each build prints. Linux gets UTF-8 from both functions
// and DOS the bytes unchanged; only on Windows do the two differ, where standard output has its
// umlauts and ß spelled in ASCII.
std::string ConsoleText(std::string_view cp437Text) {
    return IsLinux ? cp437::ToUtf8(cp437Text) : std::string(cp437Text);
}

std::string StandardOutputText(std::string_view cp437Text) {
    if (IsLinux) {
        return cp437::ToUtf8(cp437Text);
    } else if (IsWindows) {
        std::string out;
        for (char c : cp437Text) {
            // Where char is signed, 0x84 would arrive as -124 without the cast and match no case.
            switch (static_cast<unsigned char>(c)) {
                case 0x84:
                    out += "ae";
                    break;
                case 0x94:
                    out += "oe";
                    break;
                case 0x81:
                    out += "ue";
                    break;
                case 0x8E:
                    out += "Ae";
                    break;
                case 0x99:
                    out += "Oe";
                    break;
                case 0x9A:
                    out += "Ue";
                    break;
                case 0xE1:
                    out += "ss";
                    break;
                default:
                    // Other bytes pass unchanged: "März" becomes "Maerz", but "│" keeps its code
                    // page byte.
                    out += c;
            }
        }
        return out;
    } else {
        return std::string(cp437Text);
    }
}
