// UTF-8 as the project reads and writes it: strict decoding (no overlong forms, no surrogates,
// nothing above U+10FFFF), encoding, and a validator fast enough for loading large files (runs
// of ASCII are checked 16 bytes at a time). Pure byte work; character properties are in
// unicode_properties.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t Invalid = 0xFFFFFFFF;

inline bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of a well-formed sequence starting with lead, 0 for a byte that starts none.
inline int SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The character of the well-formed sequence of `length` bytes at p (length from SequenceLength
// and all bytes present), or Invalid.
char32_t DecodeSequence(const unsigned char* p, int length);

// Decodes the character at text[i] and sets `length` to its bytes; a byte that starts no
// well-formed sequence gives Invalid with length 1.
char32_t Decode(std::string_view text, std::size_t i, std::size_t& length);

// Appends the UTF-8 form of ch.
void Append(std::string& out, char32_t ch);

// Whether all of the bytes are well-formed UTF-8.
bool IsValid(std::string_view bytes);

// Checks bytes given in pieces (a file read in blocks): a sequence may be split between them.
class Validator {
  public:
    void Feed(const char* p, std::size_t n);
    // True when everything fed so far is valid and no sequence is left open.
    bool Valid() const { return Ok && Open == 0; }
    // Whether everything fed so far could still be the start of valid text.
    bool StillValid() const { return Ok; }

  private:
    bool Ok = true;
    int Open = 0;  // bytes of a split sequence kept in Held
    unsigned char Held[4]{};
};

}  // namespace utf8
