// The rescue names of the three builds: ".save" appended, or on DOS the 8.3 name with "$".
#include "build_rules/rescue_names.h"

#include <cctype>

#include "build_rules/build.h"
#include "build_rules/path_rules.h"
#include "framework/core/fixed_text.h"

namespace {

// Makes and recognises rescue names. RescueName writes name number n of a file's series into the
// caller's buffer, through AddDosName on DOS and by appending elsewhere, and its std::string form
// wraps that. IsRescueName goes the other way: on DOS it builds the whole series again and
// compares, elsewhere it takes the suffix apart. The shape of a name is therefore held in
// RescueName, IsRescueName and RescuePattern alike, and they have to change together.
constexpr int LongSeries = 1000;
// N up to 99 keeps at least five letters of the base: "LONGN$99".
constexpr int DosSeries = 100;

// Starts at one digit, so 0 and 7 both give 1, and 42 gives 2.
int Digits(int number) {
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

// The file name's base and extension as DOS holds them: up to 8 and 3 characters.
struct TShortName {
    std::string_view Base;
    std::string_view Extension;
};

// The last dot divides the name: "A.B.TXT" has the base "A.B". Without a dot the extension stays
// empty. Both parts are views into `name`.
TShortName ShortName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    TShortName parts{name, {}};
    if (dot != std::string_view::npos) {
        parts.Base = name.substr(0, dot);
        parts.Extension = name.substr(dot + 1);
    }
    parts.Base = parts.Base.substr(0, 8);
    parts.Extension = parts.Extension.substr(0, 3);
    return parts;
}

void AddDosName(TFixedText& out, std::string_view name, int n) {
    const TShortName parts = ShortName(name);
    if (n == 0) {
        out.Add(parts.Base);
    } else {
        // Makes room for "$" and the digits within eight characters: LONGNAME keeps six with n = 7
        // (LONGNA$7) and five with n = 42 (LONGN$42).
        out.Add(parts.Base.substr(0, 8 - 1 - static_cast<std::size_t>(Digits(n))));
        out.Add("$");
        out.AddNumber(static_cast<unsigned>(n));
    }
    out.Add(".");
    out.Add(parts.Extension.substr(0, 2));
    out.Add("$");
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // toupper is undefined for negative values, which a plain char above 127 may have, hence
        // the casts.
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

}  // namespace

int RescueNamesPerDirectory() {
    return IsDos ? DosSeries : LongSeries;
}

std::size_t RescueName(std::string_view path, int n, char* out, std::size_t capacity) noexcept {
    TFixedText name(out, capacity);
    if (IsDos) {
        // Walks back to just behind the last separator or drive colon. The directory is copied
        // whole; just the name after it is shortened to 8.3.
        std::size_t start = path.size();
        while (start > 0 && !EndsDirectory(path[start - 1]))
            --start;
        name.Add(path.substr(0, start));
        AddDosName(name, path.substr(start), n);
    } else {
        name.Add(path);
        name.Add(".save");
        if (n > 0) {
            name.Add(".");
            name.AddNumber(static_cast<unsigned>(n));
        }
    }
    // A name cut short is no name.
    return name.Fits() ? name.Size() : 0;
}

std::string RescueName(std::string_view path, int n) {
    // The longest suffix of the long series, ".save.999", takes 9 characters, so 16 leave room to
    // spare.
    std::string name(path.size() + 16, '\0');
    name.resize(RescueName(path, n, name.data(), name.size()));
    return name;
}

bool IsRescueName(std::string_view name, std::string_view fileName) {
    if (IsDos) {
        // An 8.3 name has at most 12 characters, since fileName comes without a directory.
        char candidate[16];
        for (int n = 0; n < DosSeries; ++n) {
            const std::size_t length = RescueName(fileName, n, candidate, sizeof candidate);
            if (SameIgnoringCase(name, std::string_view(candidate, length)))
                return true;
        }
        return false;
    }
    // substr stops at the end of `name`, so a shorter name compares unequal and does not throw.
    if (name.substr(0, fileName.size()) != fileName)
        return false;
    name.remove_prefix(fileName.size());
    if (name.substr(0, 5) != ".save")
        return false;
    name.remove_prefix(5);
    // After "A.TXT", the endings ".save" and ".save.12" pass, while ".save." and ".save1" do not.
    return name.empty() || (name[0] == '.' && AllDigits(name.substr(1)));
}

std::string RescuePattern(std::string_view fileName) {
    // The base is left open because it changes with the number: BRIEF.TXT gives "*.TX$", which
    // finds both BRIEF.TX$ and BRIEF$1.TX$.
    if (IsDos)
        return "*." + std::string(ShortName(fileName).Extension.substr(0, 2)) + "$";
    return std::string(fileName) + "*";
}
