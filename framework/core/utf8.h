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

// How a Validator checks: the fastest way the processor has, or sequence by sequence whatever
// it has (so that tests reach both ways on every machine).
enum class Path : std::uint8_t { Fastest, Scalar };

// Whether this processor checks whole blocks at once (Path::Fastest is then not the scalar way).
bool HasVectorPath();

// Checks bytes given in pieces (a file read in blocks): a sequence may be split between them.
// On processors with AVX2 whole blocks of 32 bytes are checked at once, by table lookups on
// each byte's nibbles and its predecessors' (Keiser and Lemire's method); elsewhere sequence
// by sequence.
class Validator {
  public:
    explicit Validator(Path path = Path::Fastest);
    void Feed(const char* p, std::size_t n);
    // True when everything fed so far is valid and no sequence is left open.
    bool Valid() const;

  private:
    void FeedScalar(const unsigned char* p, std::size_t n);

    bool Vector;
    bool Ok = true;
    // Scalar: the bytes of a split sequence. Vector: the bytes short of a whole block.
    int Open = 0;
    unsigned char Held[32]{};
    // Vector state: the last block, the error bits so far, and whether the last block ended
    // inside a sequence.
    alignas(32) unsigned char Prev[32]{};
    alignas(32) unsigned char Error[32]{};
    alignas(32) unsigned char Incomplete[32]{};
};

// Number of bytes from 0xC0 on in [p, p + n): those that may start a sequence of two bytes or
// more (in well-formed text, the number of such sequences).
std::size_t CountLeadBytes(const char* p, std::size_t n);

// Counts, over bytes given in pieces, the well-formed sequences of two bytes or more and the
// bytes that start none (each such byte on its own, as the editor steps over it), so that a text
// that is UTF-8 but for a few bytes can be told from one in another encoding. Blocks that are
// well-formed throughout are checked by the Validator and their sequences counted by their lead
// bytes, the others sequence by sequence.
class Census {
  public:
    void Feed(const char* p, std::size_t n);
    // Counts a sequence cut by the end as bytes that start none.
    void Finish();

    std::size_t MultiByte = 0;     // well-formed sequences of two bytes or more
    std::size_t InvalidBytes = 0;  // bytes that start none

  private:
    void Scan(const unsigned char* p, std::size_t n, bool final);

    int Held = 0;
    unsigned char Hold[4]{};
    int SkipChecks = 0;  // blocks still to count one by one after one that was not UTF-8
};

}  // namespace utf8
