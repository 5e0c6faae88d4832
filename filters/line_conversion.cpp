// The two line conversions: one table lookup per byte. Eight bytes go in and out as one word;
// that keeps the loop plain scalar code, which compilers otherwise "vectorise" into something
// several times slower for lines of a few dozen bytes.
#include "filters/line_conversion.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "filters/oem_ansi_table.h"

namespace filters {
namespace {

char* ConvertThrough(const ByteMap& map, std::string_view line, char* out) {
    const char* in = line.data();
    std::size_t left = line.size();
    if constexpr (std::endian::native == std::endian::little) {
        for (; left >= 8; left -= 8, in += 8, out += 8) {
            std::uint64_t word;
            std::memcpy(&word, in, 8);
            auto at = [&](int byte) {
                return std::uint64_t(map[(word >> (8 * byte)) & 0xFF]) << (8 * byte);
            };
            const std::uint64_t converted =
                (at(0) | at(1)) | (at(2) | at(3)) | (at(4) | at(5)) | (at(6) | at(7));
            std::memcpy(out, &converted, 8);
        }
    }
    for (; left > 0; --left) {
        *out++ = static_cast<char>(map[static_cast<unsigned char>(*in++)]);
    }
    return out;
}

}  // namespace

char* OemToAnsiLine(std::string_view line, char* out) {
    return ConvertThrough(OemToAnsiMap, line, out);
}

char* AnsiToOemLine(std::string_view line, char* out) {
    return ConvertThrough(AnsiToOemMap, line, out);
}

}  // namespace filters
