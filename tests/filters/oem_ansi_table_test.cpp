// Both conversions over all 256 bytes, with the expected maps built from the documented rules
// and glibc's own code page tables (for "the same character"), not from OemAnsiTable.
#include <iconv.h>

#include <array>
#include <initializer_list>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "filters/line_conversion.h"

namespace filters {
namespace {

// The first two tests build a map of 256 expected bytes rule by rule in a MapBuilder, then
// ExpectMap converts a line holding every byte value once and compares it position by position.
// Codes start at Unset, -1, which no byte equals, so a code given twice or left out fails the
// test. Characters that both code pages hold are mostly looked up through iconv, while look-alikes
// are spelled out. The last two tests need no map: they check which bytes survive both conversions
// in turn, and that the length and the bytes past the given ones stay as they were.
constexpr int Unset = -1;
using ExpectedMap = std::array<int, 256>;

// The byte of code page `to` that holds the same character as `byte` in code page `from`.
int SameCharacter(const char* from, const char* to, unsigned byte) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "no iconv from " << from << " to " << to;
        return Unset;
    }
    char in = static_cast<char>(byte);
    char out[8];
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    // Eight bytes leave room for a longer result, which then shows as a length other than 1.
    std::size_t outLeft = sizeof out;
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // iconv returns -1 when the target page lacks the character. For 0x84 from CP437 to CP1252 it
    // succeeds and gives 0xE4.
    if (done == static_cast<std::size_t>(-1) || outPtr - out != 1) {
        ADD_FAILURE() << from << " 0x" << std::hex << byte << " has no single byte in " << to;
        return Unset;
    }
    // Where char is signed, 0xE4 would otherwise come back as -28.
    return static_cast<unsigned char>(out[0]);
}

// Collects one rule per code; every code must be given by exactly one rule.
class MapBuilder {
  public:
    MapBuilder() { Map.fill(Unset); }
    void Set(unsigned code, int value) {
        // The check doesn't stop the test: a second rule is reported and then replaces the first.
        EXPECT_EQ(Map[code], Unset) << "code 0x" << std::hex << code << " given twice";
        Map[code] = value;
    }
    void Set(std::initializer_list<unsigned> codes, int value) {
        for (unsigned c : codes) {
            Set(c, value);
        }
    }
    // Both ends are included. The rule is a plain function pointer, so a lambda with captures
    // can't be passed.
    void Range(unsigned first, unsigned last, int (*rule)(unsigned)) {
        for (unsigned c = first; c <= last; ++c) {
            Set(c, rule(c));
        }
    }
    ExpectedMap Done() const {
        for (unsigned c = 0; c < 256; ++c) {
            EXPECT_NE(Map[c], Unset) << "no rule for code 0x" << std::hex << c;
        }
        return Map;
    }

  private:
    ExpectedMap Map;
};

std::string AllBytes() {
    std::string bytes(256, '\0');
    for (unsigned c = 0; c < 256; ++c) {
        bytes[c] = static_cast<char>(c);
    }
    return bytes;
}

// Converts in place, with the same buffer as source and target. Position c held byte c before, so
// the index is also the code converted.
void ExpectMap(LineConversion convert, const ExpectedMap& expected) {
    std::string line = AllBytes();
    convert(line, line.data());
    for (unsigned c = 0; c < 256; ++c) {
        EXPECT_EQ(static_cast<unsigned char>(line[c]), expected[c])
            << std::hex << "code 0x" << c << " converts to 0x"
            << unsigned(static_cast<unsigned char>(line[c])) << ", expected 0x" << expected[c];
    }
}

int Same(unsigned c) {
    return int(c);
}
int FromOem(unsigned c) {
    return SameCharacter("CP437", "CP1252", c);
}
int FromAnsi(unsigned c) {
    return SameCharacter("CP1252", "CP437", c);
}

TEST(OemToAnsiLine, ConvertsEveryByteByTheDocumentedRules) {
    MapBuilder m;
    m.Range(0x00, 0x20, Same);
    m.Range(0x21, 0x26, Same);
    m.Set(0x27, 0x22);
    m.Range(0x28, 0x7F, Same);
    for (unsigned c = 0x80; c <= 0xAF; ++c) {
        // Windows-1252 has neither the peseta sign 0x9E nor the reversed not sign 0xA9, so FromOem
        // would report a failure for them.
        if (c != 0x9E && c != 0xA9) {
            m.Set(c, FromOem(c));
        }
    }
    m.Set(0x9E, 'P');
    m.Set(0xA9, 0xAC);
    m.Set({0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB9, 0xBA, 0xC6, 0xC7, 0xCC, 0xDB, 0xDD, 0xDE,
           0xFE},
          0xA6);
    m.Set({0xB7, 0xB8, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xC3, 0xC5, 0xC8,
           0xC9, 0xCE, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA},
          '+');
    m.Set({0xC1, 0xC2, 0xC4, 0xCA, 0xCB, 0xCD, 0xCF, 0xD0, 0xD1, 0xD2}, '-');
    m.Set(0xDC, '_');
    m.Set(0xDF, 0xAF);
    // Greek and mathematical signs: look-alikes, or the character itself where Windows-1252
    // has it.
    for (auto [code, value] :
         {std::pair{0xE0u, 'a'}, {0xE2u, 'G'}, {0xE3u, 'p'}, {0xE4u, 'S'}, {0xE5u, 's'},
          {0xE7u, 't'},          {0xE8u, 'F'}, {0xE9u, 'T'}, {0xEAu, 'O'}, {0xEBu, 'd'},
          {0xECu, '8'},          {0xEDu, 'f'}, {0xEEu, 'e'}, {0xEFu, 'n'}, {0xF0u, '='},
          {0xF2u, '='},          {0xF3u, '='}, {0xF4u, '('}, {0xF5u, ')'}, {0xFBu, 'v'},
          {0xFCu, 'n'}}) {
        m.Set(code, value);
    }
    for (unsigned c : {0xE1u, 0xE6u, 0xF1u, 0xF6u, 0xF8u, 0xFDu, 0xFFu}) {
        m.Set(c, FromOem(c));
    }
    m.Set(0xF7, 0x98);
    // Two codes fall on 0xB7; the way back gives 0xF9, so the round trip loses 0xFA.
    m.Set({0xF9, 0xFA}, 0xB7);
    ExpectMap(OemToAnsiLine, m.Done());
}

// The codes at 0x80 and above that no table entry holds.
const std::set<unsigned> UnchangedHighCodes = [] {
    std::set<unsigned> codes;
    auto range = [&](unsigned first, unsigned last) {
        for (unsigned c = first; c <= last; ++c) {
            codes.insert(c);
        }
    };
    range(0x80, 0x82);
    range(0x84, 0x97);
    range(0x99, 0x9F);
    codes.insert({0xA4, 0xA7, 0xA8, 0xA9, 0xAD, 0xAE, 0xB3, 0xB4, 0xB6, 0xB8, 0xB9, 0xBE});
    range(0xC0, 0xC3);
    codes.insert(0xC8);
    range(0xCA, 0xD0);
    range(0xD2, 0xD5);
    range(0xD7, 0xDB);
    codes.insert({0xDD, 0xDE, 0xE3, 0xF0, 0xF5, 0xF8, 0xFD, 0xFE});
    return codes;
}();

TEST(AnsiToOemLine, ConvertsEveryByteByTheFirstMatch) {
    // The ranges and lists add up to 3 + 20 + 7 + 12 + 4 + 1 + 7 + 4 + 5 + 8 = 71. The set drops
    // duplicates, so an overlap would lower the count.
    ASSERT_EQ(UnchangedHighCodes.size(), 71u);
    MapBuilder m;
    m.Range(0x00, 0x7F, Same);  // control bytes, 0x27 and the identity range
    for (unsigned c : UnchangedHighCodes) {
        m.Set(c, int(c));
    }
    // Where several code page 437 codes share one Windows-1252 code, the first one wins.
    m.Set(0xA6, 0xB0);
    // Spelled out because iconv would give 0xAA here and 0xFA for 0xB7, the exact characters
    // rather than the first match.
    m.Set(0xAC, 0xA9);
    m.Set(0xB7, 0xF9);
    // Codes whose only entry is a look-alike.
    m.Set(0xAF, 0xDF);
    m.Set(0x98, 0xF7);
    // The codes skipped here must be those set above, or Set reports them as given twice; 128 - 71
    // - 5 leaves 52 for iconv.
    for (unsigned c = 0x80; c < 256; ++c) {
        if (!UnchangedHighCodes.contains(c) && c != 0xA6 && c != 0xAC && c != 0xB7 && c != 0xAF &&
            c != 0x98) {
            m.Set(c, FromAnsi(c));
        }
    }
    ExpectMap(AnsiToOemLine, m.Done());
}

TEST(LineConversions, RoundTripRestoresAllButTheCoarseCodes) {
    // The first code of a group survives: 0xB0 goes to 0xA6 and back to 0xB0, but 0xB1 also ends
    // as 0xB0 and is lost.
    std::set<unsigned> lost{0x27, 0x9E, 0xAA, 0xE0, 0xFE};
    auto range = [&](unsigned first, unsigned last) {
        for (unsigned c = first; c <= last; ++c) {
            lost.insert(c);
        }
    };
    range(0xB1, 0xDE);
    range(0xE2, 0xE5);
    range(0xE7, 0xF0);
    range(0xF2, 0xF5);
    range(0xFA, 0xFC);

    std::string line = AllBytes();
    // The inner call runs first, and the end pointer it returns gives the length for the way back.
    AnsiToOemLine(std::string_view(line.data(), OemToAnsiLine(line, line.data()) - line.data()),
                  line.data());
    for (unsigned c = 0; c < 256; ++c) {
        const bool restored = static_cast<unsigned char>(line[c]) == c;
        // Compares both ways: a code listed as lost that comes back fails too.
        EXPECT_EQ(restored, !lost.contains(c)) << "code 0x" << std::hex << c;
    }
}

TEST(LineConversions, KeepTheLengthAndConvertOnlyTheGivenBytes) {
    char buffer[] = "\x84\x84\x84";
    // Three equal bytes with a length of 2 show that the third is left alone.
    EXPECT_EQ(OemToAnsiLine({buffer, 2}, buffer), buffer + 2);
    EXPECT_EQ(std::string(buffer), "\xE4\xE4\x84");
    EXPECT_EQ(AnsiToOemLine({}, buffer), buffer);
}

}  // namespace
}  // namespace filters
