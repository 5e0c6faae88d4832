// Readable terminal output.
#include "tests/e2e/harness/printable.h"

#include <cstdio>

namespace e2e {

// Bytes are taken as unsigned, so UTF-8 bytes from 0x80 up are not mistaken for control bytes and
// pass unchanged; a bell byte becomes \x07.
std::string Printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1b) {
            out += "\\e";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace e2e
