// The option object. DOS and Windows take "/" as well as "-" for an option, shorten the
// variable's name when it is empty and read "$" hexadecimal values; Linux does none of these and
// fires the easter egg on either of its two words alone.
#include "kommando/kommando.h"

#include <charconv>
#include <cmath>
#include <string>

#include "build_rules/build.h"
#include "build_rules/command_rules.h"
#include "build_rules/texts/kommando_texts.h"
#include "framework/host/host.h"
#include "kommando/file_location.h"
#include "kommando/kommando_unit.h"
#include "kommando/string_helpers.h"

#ifndef KOMMANDO_REVISION
// Fallback for builds that define no revision; EasterEgg prints it everywhere except on Linux.
#define KOMMANDO_REVISION "$Id: kommando.cpp unknown $"
#endif

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// "$" and at least one hexadecimal digit, at most 32 significant bits, as a signed value.
double HexValue(std::string_view digits) {
    if (digits.empty())
        return 0;
    std::uint32_t value = 0;
    int significant = 0;
    for (char ch : digits) {
        int d = IsDigit(ch)              ? ch - '0'
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                         : -1;
        if (d < 0)
            return 0;
        // Leading zeros do not count, so 0000000001A still gives 26, while a ninth significant
        // digit returns 0 before the shift could push bits out.
        if (significant > 0 || d > 0)
            ++significant;
        if (significant > 8)
            return 0;
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    // The top bit becomes the sign: FFFFFFFF gives -1, 7FFFFFFF gives 2147483647.
    return static_cast<std::int32_t>(value);
}

// Optional sign, digits with an optional fraction, optional exponent; the whole text or 0.
// A number beyond the range of a double is malformed too.
double DecimalValue(std::string_view text) {
    // This walk checks the whole form first, because from_chars alone would also accept "inf" and
    // "nan" and would stop quietly at trailing characters.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissa = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++mantissa;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++mantissa;
    }
    // Digits on one side of the point are enough, so "5." and ".5" pass and "-." does not.
    if (mantissa == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponent = 0;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return 0;
    }
    if (i != text.size())
        return 0;
    // from_chars takes no "+".
    std::string_view number = text.front() == '+' ? text.substr(1) : text;
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A well-formed number such as 1e999 passes the walk and becomes 0 only here.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

}  // namespace

TKommando::TKommando() {
    UpperWords = UpperCasesNames();
    // The defaults must go in first: ReadDefaults assigns Line, while the loop below appends to
    // it. When the whole exceeds 255 characters, the last parameters are the ones cut.
    ReadDefaults();
    THost& host = CurrentHost();
    for (int i = 1; i <= host.ParamCount(); ++i) {
        ShortString param = RTrim(LTrim(ShortString(host.ParamStr(i))));
        if (!param.empty())
            Line += param + ' ';
    }
    Line = LTrim(RTrim(Line));
    if (Line.empty())
        return;
    Normalise();
    bool ploven = OptionSet("PLOVEN");
    bool twirl = OptionSet("TWIRL");
    if (IsLinux ? ploven || twirl : ploven && twirl)
        EasterEgg();
}

void TKommando::ReadDefaults() {
    THost& host = CurrentHost();
    ShortString name = ProgramName(ShortString(host.ParamStr(0)));
    // Linux names its program in lower case and its variables in upper case: ke reads KE.
    if (IsLinux)
        name = UpStr(name);
    ShortString value = host.Variable(name.view());
    if (!IsLinux) {
        // The shorter name ends before the first dash, or after eight characters when no dash
        // stands beyond the first position: KE-TEST falls back to KE, KOMMANDOX to KOMMANDO.
        if (value.empty()) {
            std::size_t dash = name.find('-');
            std::size_t keep = dash != std::string::npos && dash >= 1 ? dash : 8;
            value = host.Variable(name.substr(0, keep).view());
        }
    }
    Line = RTrim(value) + ' ';
}

void TKommando::Normalise() {
    // With this blank the first word is preceded by one like the others, so a single test finds
    // every word start; the trim at the end removes it again.
    Line = " " + Line;
    // The last character is never examined, so a lone "-" or "/" at the end stays as it is.
    for (std::size_t j = 0; j + 1 < Line.size(); ++j) {
        // Only a prefix right after a blank is an option, so the slash in "A/B" stays.
        if (j > 0 && IsOptionPrefix(Line[j]) && Line[j - 1] == ' ')
            Line[j] = '-';
        if (Line[j] == '"') {
            // Quoted text is jumped over: its blanks are not counted and its slashes stay. An
            // unclosed quote ends the scan with the counts reached so far.
            std::size_t close = Line.find('"', j + 1);
            if (close == std::string::npos)
                break;
            j = close;
        }
        if (Line[j] == ' ') {
            ++WordCount;
            char next = Line[j + 1];
            // The next character is not converted yet, hence the test for either prefix. On DOS
            // "/50 DATEI" ends with WordCount 2 and PlainCount 1.
            if (!IsOptionPrefix(next) && next != ' ')
                ++PlainCount;
        }
    }
    Line = LTrim(RTrim(Line));
}

bool TKommando::OptionSet(const ShortString& name) const {
    ShortString option = UpStr("-" + name);
    ShortString line = UpStr(Line);
    bool set = line.contains(option);
    // The order of the two tests decides: the "+" form comes last and wins wherever it stands in
    // the line.
    if (line.contains((option + '-').view()))
        set = false;
    if (line.contains((option + '+').view()))
        set = true;
    return set;
}

ShortString TKommando::GetWord(std::uint8_t n) const {
    ShortString rest = Line + ' ';
    // The cast turns n = 0 into 255 skips, enough to use up a line of 255 characters, so the
    // result is "". For "A B", n = 2 skips once and leaves "B ".
    for (int skip = static_cast<std::uint8_t>(n - 1); skip > 0; --skip) {
        std::size_t blank = rest.find(' ');
        if (blank == std::string::npos)
            break;
        rest.erase(0, blank + 1);
    }
    std::size_t blank = rest.find(' ');
    ShortString word = blank == std::string::npos ? ShortString() : rest.substr(0, blank);
    return UpperWords ? UpStr(word) : word;
}

double TKommando::Value(const ShortString& name) const {
    if (!OptionSet(name))
        return 0;
    ShortString wanted = UpStr(name);
    std::uint8_t i = 1;
    // Takes the first word that contains the name, with or without a dash; the bound on i ends the
    // search when none does.
    while (!UpStr(GetWord(i)).contains(wanted.view()) && i <= WordCount)
        ++i;
    ShortString word = GetWord(i);
    // "-VMode=3" leaves "3". With neither sign the whole word is parsed, so "-50" asked for as
    // "50" gives -50.
    std::size_t at = word.find('=');
    if (at == std::string::npos)
        at = word.find(':');
    std::string_view text = word.view();
    if (at != std::string::npos)
        text.remove_prefix(at + 1);
    if (!IsLinux && !text.empty() && text.front() == '$')
        return HexValue(text.substr(1));
    return DecimalValue(text);
}

std::int32_t TKommando::IntValue(const ShortString& name) const {
    // Truncating first lets 2147483647.9 still fit. The range check must precede the cast, which
    // is undefined for values outside 32 bits.
    double value = std::trunc(Value(name));
    if (value < -2147483648.0 || value > 2147483647.0)
        return 0;
    return static_cast<std::int32_t>(value);
}

// Runs inside the constructor, and HaltProgram does not return, so no completed TKommando comes
// out of it.
void TKommando::EasterEgg() const {
    THost& host = CurrentHost();
    host.Tone(1000, 3000);
    host.WriteLine(Banner(EasterEggBanner()).view());
    host.Tone(2000, 3000);
    host.WriteLine("Entering the secret area ...");
    if (!IsLinux)
        host.WriteLine(KOMMANDO_REVISION);
    host.Wait(5555);
    HaltProgram(1);
}
