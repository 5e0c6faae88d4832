// The two line conversions: one lookup per byte, nothing else, so the filters run at memory speed.
#include "filters/line_conversion.h"

#include "filters/oem_ansi_table.h"

namespace filters {
namespace {

char* ConvertThrough(const ByteMap& map, std::string_view line, char* out) {
    for (char c : line) {
        *out++ = static_cast<char>(map[static_cast<unsigned char>(c)]);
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
