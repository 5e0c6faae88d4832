// String helpers. Only BannerWidth touches the system (the console width, via the host); the
// Linux build ends banners shorter and caps their width differently.
#include "kommando/string_helpers.h"

#include <string>

#include "build_rules/build.h"
#include "build_rules/texts/kommando_texts.h"
#include "framework/host/host.h"

namespace {

// Held as a char so that it equals a string's character even where char is signed.
constexpr char Char255 = static_cast<char>(255);

}  // namespace

ShortString LTrim(const ShortString& s) {
    std::size_t from = 0;
    while (from < s.size() && (s[from] == ' ' || s[from] == Char255))
        ++from;
    return s.substr(from);
}

ShortString RTrim(const ShortString& s) {
    std::size_t to = s.size();
    while (to > 0 && (s[to - 1] == ' ' || s[to - 1] == '\t' || s[to - 1] == Char255))
        --to;
    return s.substr(0, to);
}

char UpChar(char ch) {
    // Without the cast the umlaut codes would be negative where char is signed and would match no
    // case.
    switch (static_cast<unsigned char>(ch)) {
        case 132:
            return static_cast<char>(142);
        case 148:
            return static_cast<char>(153);
        case 129:
            return static_cast<char>(154);
        default:
            return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    }
}

ShortString UpStr(const ShortString& s) {
    ShortString result = s;
    // Each byte is replaced by one byte, so positions in the result also hold for the source.
    for (char& ch : result)
        ch = UpChar(ch);
    return result;
}

ShortString FormatNumber(std::int32_t n) {
    std::string digits = std::to_string(n);
    // Negative numbers leave here too, so the grouping below never meets a minus sign. 7 becomes "
    // 7".
    if (n < 1000) {
        return digits.size() < 3 ? std::string(3 - digits.size(), ' ') + digits : digits;
    }
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A point goes wherever a multiple of three digits remains: 1234567 gives 1.234.567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.push_back('.');
        grouped.push_back(digits[i]);
    }
    return grouped;
}

std::int32_t MinInt(std::int32_t a, std::int32_t b) {
    return a < b ? a : b;
}

std::int32_t BannerWidth() {
    // A host may report anything; keep the arithmetic below far from overflow.
    std::int32_t columns = CurrentHost().ConsoleWidth();
    columns = columns < 0 ? 0 : MinInt(columns, 65535);
    if (IsLinux) {
        return MinInt(78, columns - 2);
    } else {
        std::int32_t w = MinInt(columns - 2, 79);
        // 80 columns give 78 and 132 give 79; 10 columns would give 8, which is below 16 and
        // becomes 79.
        return w < 16 ? 79 : w;
    }
}

ShortString Banner(const ShortString& text) {
    ShortString line = "----=[ " + text + BannerEnd();
    std::int32_t width = BannerWidth();
    // The signed cast matters because the Linux width is -2 for 0 columns. The width stays far
    // below 255, where the line would stop growing and the loop would not end.
    while (static_cast<std::int32_t>(line.size()) < width)
        line += '-';
    return line;
}
