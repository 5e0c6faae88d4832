// UTF-8 decoding and validation. The validator skips ASCII 16 bytes at a time (SSE2 where the
// target has it, 8 bytes in a word elsewhere) and decodes the other sequences one by one.
#include "framework/core/utf8.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
// SSE2 belongs to every x86-64 processor, so this path needs no test at run time.
#define KE_UTF8_SSE2 1
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#include <immintrin.h>
// Only compiles the AVX2 code in; whether it runs is decided on the actual processor by HasAvx2.
#define KE_UTF8_AVX2 1
#endif

namespace utf8 {

namespace {

// Offset of the first byte >= 0x80 in [p, p + n), or n.
std::size_t AsciiRun(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
#ifdef KE_UTF8_SSE2
    for (; n - i >= 16; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Gathers the top bit of each of the 16 bytes, so the lowest set bit is the first
        // non-ASCII byte: mask 0x0020 means offset 5.
        int mask = _mm_movemask_epi8(v);
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#else
    // The word test tells that one of the 8 bytes is non-ASCII but not which; the byte loop below
    // finds it, independent of byte order.
    for (; n - i >= 8; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
#endif
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

// Checks [p, p + n) as complete text; sets `open` to the bytes of a sequence cut by the end
// (0 when none). False at the first ill-formed sequence.
bool CheckBlock(const unsigned char* p, std::size_t n, std::size_t& open) {
    std::size_t i = 0;
    open = 0;
    while (i < n) {
        // May reach n, in which case the inner loop is skipped and the text ends on ASCII.
        i += AsciiRun(p + i, n - i);
        // Non-ASCII text (umlauts, CJK) comes in runs: decode them without going back to the
        // vector loop after every character.
        while (i < n && p[i] >= 0x80) {
            const int length = SequenceLength(p[i]);
            if (length == 0)
                return false;
            // The lead promises more bytes than are left. Those present must at least be
            // continuations, so E2 41 at the end fails now, while E2 82 is reported as 2 open
            // bytes. Range errors such as E0 80 show up once the sequence is complete.
            if (i + static_cast<std::size_t>(length) > n) {
                for (std::size_t k = i + 1; k < n; ++k) {
                    if (!IsContinuation(p[k]))
                        return false;
                }
                open = n - i;
                return true;
            }
            if (DecodeSequence(p + i, length) == Invalid)
                return false;
            i += static_cast<std::size_t>(length);
        }
    }
    return true;
}

}  // namespace

char32_t DecodeSequence(const unsigned char* p, int length) {
    switch (length) {
        case 1:
            return p[0];
        case 2:
            if (!IsContinuation(p[1]))
                return Invalid;
            // No range check is needed for a length from SequenceLength, which refuses C0 and C1,
            // the leads of overlong two-byte forms. C3 A9 gives 3 << 6 | 0x29 = 0xE9.
            return static_cast<char32_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
        case 3: {
            if (!IsContinuation(p[1]) || !IsContinuation(p[2]))
                return Invalid;
            char32_t ch =
                static_cast<char32_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            // The lead alone can't rule these out: E0 80 80 would give 0, an overlong form, and ED
            // A0 80 gives 0xD800, a surrogate.
            return ch < 0x800 || (ch >= 0xD800 && ch <= 0xDFFF) ? Invalid : ch;
        }
        case 4: {
            if (!IsContinuation(p[1]) || !IsContinuation(p[2]) || !IsContinuation(p[3]))
                return Invalid;
            char32_t ch = static_cast<char32_t>(((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) |
                                                ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
            // Both ends need a check: F0 80 80 80 would give 0, and F4 90 80 80 gives 0x110000,
            // just past the last code point.
            return ch < 0x10000 || ch > 0x10FFFF ? Invalid : ch;
        }
        default:
            return Invalid;
    }
}

char32_t Decode(std::string_view text, std::size_t i, std::size_t& length) {
    // Set before any check, so that a loop stepping by length moves on by one byte after an error
    // instead of standing still.
    length = 1;
    if (i >= text.size())
        return Invalid;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
    const int n = SequenceLength(p[0]);
    // A sequence cut by the end of the text counts as ill-formed here; DecodeSequence would
    // otherwise read past it.
    if (n == 0 || i + static_cast<std::size_t>(n) > text.size())
        return Invalid;
    const char32_t ch = DecodeSequence(p, n);
    if (ch != Invalid)
        length = static_cast<std::size_t>(n);
    return ch;
}

// The lead's high bits give the sequence length and each later byte carries 6 bits: U+20AC becomes
// E2 82 AC. Expects a real character, since the last branch takes everything from 0x10000 up.
void Append(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

bool IsValid(std::string_view bytes) {
    Validator v;
    v.Feed(bytes.data(), bytes.size());
    return v.Valid();
}

#ifdef KE_UTF8_AVX2
namespace {

// The error bits of the lookup tables: each names a way two bytes (the one before and this one)
// can be wrong; a pair is wrong when all three lookups agree on one bit.
constexpr std::uint8_t TooShort = 1 << 0;   // a lead not followed by a continuation
constexpr std::uint8_t TooLong = 1 << 1;    // ASCII followed by a continuation
constexpr std::uint8_t Overlong3 = 1 << 2;  // E0 80..9F
constexpr std::uint8_t TooLarge = 1 << 3;   // F4 90.., F5..
constexpr std::uint8_t Surrogate = 1 << 4;  // ED A0..BF
constexpr std::uint8_t Overlong2 = 1 << 5;  // C0, C1
// Shares its bit with Overlong4, as eight bits must hold nine kinds. They can't be confused: the
// low nibble of the lead is 0 for Overlong4 and at least 5 here, and both are errors anyway.
constexpr std::uint8_t TooLarge1000 = 1 << 6;
constexpr std::uint8_t Overlong4 = 1 << 6;  // F0 80..8F
// Not an error by itself: third and fourth bytes of a sequence set it rightly. It must stay the
// top bit, because CheckBlocks cancels it against a mask of top bits.
constexpr std::uint8_t TwoConts = 1 << 7;   // a continuation after a continuation
// The kinds that don't depend on the low nibble of the byte before, so every entry of Byte1Low has
// to let them through.
constexpr std::uint8_t Carry = TooShort | TooLong | TwoConts;

// The byte shuffle looks up within each 16-byte half separately, so both halves need the whole
// table.
__attribute__((target("avx2"))) __m256i Table(const std::uint8_t (&t)[16]) {
    const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
    return _mm256_broadcastsi128_si256(half);
}

// The bytes of input moved on by n, the last n of prev coming in front.
template <int N>
__attribute__((target("avx2"))) __m256i Before(__m256i input, __m256i prev) {
    // The align instruction also works per half. The permute first builds the last half of prev
    // followed by the first half of input, so each half finds its true predecessors.
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(prev, input, 0x21), 16 - N);
}

// There is no shift for single bytes; the 16-bit shift drags in bits of the neighbouring byte,
// which the mask removes.
__attribute__((target("avx2"))) __m256i HighNibbles(__m256i v) {
    return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

// Checks the whole blocks of [p, p + n) and returns how many bytes it took.
__attribute__((target("avx2"))) std::size_t CheckBlocks(const unsigned char* p, std::size_t n,
                                                        unsigned char* prevOut,
                                                        unsigned char* errorOut,
                                                        unsigned char* incompleteOut) {
    // Indexed by the high nibble of the byte before, as Byte1Low is by its low nibble and
    // Byte2High by the high nibble of the current byte. For C3 28 the entries are TooShort |
    // Overlong2, Carry and TooShort; their common bit is TooShort, so the pair is wrong.
    static constexpr std::uint8_t Byte1High[16] = {TooLong,
                                                   TooLong,
                                                   TooLong,
                                                   TooLong,
                                                   TooLong,
                                                   TooLong,
                                                   TooLong,
                                                   TooLong,
                                                   TwoConts,
                                                   TwoConts,
                                                   TwoConts,
                                                   TwoConts,
                                                   TooShort | Overlong2,
                                                   TooShort,
                                                   TooShort | Overlong3 | Surrogate,
                                                   TooShort | TooLarge | TooLarge1000 | Overlong4};
    static constexpr std::uint8_t Byte1Low[16] = {Carry | Overlong3 | Overlong2 | Overlong4,
                                                  Carry | Overlong2,
                                                  Carry,
                                                  Carry,
                                                  Carry | TooLarge,
                                                  Carry | TooLarge | TooLarge1000,
                                                  Carry | TooLarge | TooLarge1000,
                                                  Carry | TooLarge | TooLarge1000,
                                                  Carry | TooLarge | TooLarge1000,
                                                  Carry | TooLarge | TooLarge1000,
                                                  Carry | TooLarge | TooLarge1000,
                                                  Carry | TooLarge | TooLarge1000,
                                                  Carry | TooLarge | TooLarge1000,
                                                  Carry | TooLarge | TooLarge1000 | Surrogate,
                                                  Carry | TooLarge | TooLarge1000,
                                                  Carry | TooLarge | TooLarge1000};
    static constexpr std::uint8_t Byte2High[16] = {
        TooShort,
        TooShort,
        TooShort,
        TooShort,
        TooShort,
        TooShort,
        TooShort,
        TooShort,
        TooLong | Overlong2 | TwoConts | Overlong3 | TooLarge1000 | Overlong4,
        TooLong | Overlong2 | TwoConts | Overlong3 | TooLarge,
        TooLong | Overlong2 | TwoConts | Surrogate | TooLarge,
        TooLong | Overlong2 | TwoConts | Surrogate | TooLarge,
        TooShort,
        TooShort,
        TooShort,
        TooShort};
    const __m256i t1 = Table(Byte1High);
    const __m256i t2 = Table(Byte1Low);
    const __m256i t3 = Table(Byte2High);
    const __m256i low = _mm256_set1_epi8(0x0F);
    // A block ends inside a sequence when one of its last three bytes starts one that long.
    const __m256i maxEnd =
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                         static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    // These aligned loads fault on addresses not divisible by 32, hence the alignas on the
    // Validator's arrays. The state lives in registers during the loop and is written back at its
    // end.
    __m256i prev = _mm256_load_si256(reinterpret_cast<const __m256i*>(prevOut));
    __m256i error = _mm256_load_si256(reinterpret_cast<const __m256i*>(errorOut));
    __m256i incomplete = _mm256_load_si256(reinterpret_cast<const __m256i*>(incompleteOut));
    std::size_t i = 0;
    for (; n - i >= 32; i += 32) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        // An all-ASCII block can be wrong in just one way: the block before ended inside a
        // sequence. That mark becomes an error, and nothing is left open.
        if (_mm256_movemask_epi8(input) == 0) {
            error = _mm256_or_si256(error, incomplete);
            incomplete = _mm256_setzero_si256();
        } else {
            const __m256i prev1 = Before<1>(input, prev);
            const __m256i special = _mm256_and_si256(
                _mm256_and_si256(_mm256_shuffle_epi8(t1, HighNibbles(prev1)),
                                 _mm256_shuffle_epi8(t2, _mm256_and_si256(prev1, low))),
                _mm256_shuffle_epi8(t3, HighNibbles(input)));
            // The saturating subtraction leaves the top bit set only where the byte two back is E0
            // or more: E2 - 60 = 82, but DF - 60 = 7F. The next line does the same for leads of F0
            // or more three back.
            const __m256i third = _mm256_subs_epu8(Before<2>(input, prev), _mm256_set1_epi8(0x60));
            const __m256i fourth = _mm256_subs_epu8(Before<3>(input, prev), _mm256_set1_epi8(0x70));
            const __m256i must23 =
                _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(-128));
            // Where a third or fourth byte is due, must23 and TwoConts cancel. In E2 82 AC both
            // are 0x80 at AC, giving 0. In E2 82 41 only must23 is set, and in C2 82 82 only
            // TwoConts; either leaves an error.
            error = _mm256_or_si256(error, _mm256_xor_si256(must23, special));
            // Nonzero where a lead stands too near the end: a final C3 gives C3 - BF = 4. It is no
            // error yet, since the next block may complete the sequence and is checked against
            // prev.
            incomplete = _mm256_subs_epu8(input, maxEnd);
        }
        prev = input;
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(prevOut), prev);
    _mm256_store_si256(reinterpret_cast<__m256i*>(errorOut), error);
    _mm256_store_si256(reinterpret_cast<__m256i*>(incompleteOut), incomplete);
    return i;
}

bool HasAvx2() {
    return __builtin_cpu_supports("avx2");
}

}  // namespace
#endif

bool HasVectorPath() {
#ifdef KE_UTF8_AVX2
    return HasAvx2();
#else
    return false;
#endif
}

Validator::Validator(Path path) : Vector(path == Path::Fastest && HasVectorPath()) {}

void Validator::Feed(const char* data, std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    // After an error further pieces are ignored, and an empty piece changes nothing.
    if (!Ok || n == 0)
        return;
#ifdef KE_UTF8_AVX2
    if (Vector) {
        // Held bytes come before the new ones, so they are filled up to a block and checked first;
        // Prev would otherwise hold the wrong predecessors. With 10 held and 100 fed, 22 complete
        // the block, 64 are checked in place and 14 are held.
        if (Open > 0) {
            const std::size_t take = std::min<std::size_t>(32 - static_cast<std::size_t>(Open), n);
            std::memcpy(Held + Open, p, take);
            Open += static_cast<int>(take);
            p += take;
            n -= take;
            if (Open < 32)
                return;
            CheckBlocks(Held, 32, Prev, Error, Incomplete);
            Open = 0;
        }
        const std::size_t done = CheckBlocks(p, n, Prev, Error, Incomplete);
        // Fewer than 32 bytes remain, so they fit in Held and the next call has room to add at
        // least one.
        Open = static_cast<int>(n - done);
        std::memcpy(Held, p + done, n - done);
        // Once wrong, always wrong: the rest of a code page 437 file is not looked at.
        for (unsigned char e : Error)
            Ok = Ok && e == 0;
        return;
    }
#endif
    FeedScalar(p, n);
}

bool Validator::Valid() const {
#ifdef KE_UTF8_AVX2
    if (Vector) {
        // The last bytes short of a block, padded with ASCII, which ends any sequence.
        Validator last = *this;
        // Works on the copy, so asking leaves the state untouched and Feed can go on afterwards.
        // At most 31 bytes are held, so at least one zero follows them and a cut sequence turns
        // into an error.
        if (last.Open > 0) {
            std::memset(last.Held + last.Open, 0, 32 - static_cast<std::size_t>(last.Open));
            CheckBlocks(last.Held, 32, last.Prev, last.Error, last.Incomplete);
        }
        // Incomplete counts here too: with nothing held, it is the only sign that the last whole
        // block ended inside a sequence.
        for (std::size_t i = 0; i < 32; ++i) {
            if (last.Error[i] != 0 || last.Incomplete[i] != 0)
                return false;
        }
        return Ok;
    }
#endif
    return Ok && Open == 0;
}

void Validator::FeedScalar(const unsigned char* p, std::size_t n) {
    if (Open > 0) {
        // Complete the sequence split by the last piece.
        const int length = SequenceLength(Held[0]);
        // Pieces may be as small as one byte, so a sequence can take several calls to fill.
        // Held[0] is a lead that CheckBlock has already accepted, so length is 2 to 4.
        while (Open < length && n > 0) {
            Held[Open++] = *p++;
            --n;
        }
        if (Open < length)
            return;
        Open = 0;
        // The added bytes were copied unchecked; this is where their continuation bits and the
        // character's range are tested.
        if (DecodeSequence(Held, length) == Invalid) {
            Ok = false;
            return;
        }
    }
    std::size_t open = 0;
    if (!CheckBlock(p, n, open)) {
        Ok = false;
        return;
    }
    // At most 3 bytes, a lead with some of its continuations, or 0, which clears the state for the
    // next piece.
    Open = static_cast<int>(open);
    std::memcpy(Held, p + n - open, open);
}

namespace {

// Blocks of this size that are well-formed are counted without decoding.
constexpr std::size_t CensusBlock = 64 * 1024;

}  // namespace

std::size_t CountLeadBytes(const char* data, std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    std::size_t total = 0;
    std::size_t i = 0;
#ifdef KE_UTF8_SSE2
    const __m128i below = _mm_set1_epi8(static_cast<char>(0xBF));
    const __m128i zero = _mm_setzero_si128();
    while (n - i >= 16) {
        // Byte-wide counters, folded into the total before they can wrap.
        __m128i counts = zero;
        for (int round = 0; round < 255 && n - i >= 16; ++round, i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            // As signed bytes 0xC0..0xFF are -64..-1.
            counts = _mm_sub_epi8(counts,
                                  _mm_and_si128(_mm_cmpgt_epi8(x, below), _mm_cmplt_epi8(x, zero)));
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        total += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < n; ++i)
        total += p[i] >= 0xC0;
    return total;
}

void Census::Feed(const char* data, std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    while (n > 0) {
        if (Held > 0) {
            // A sequence the last piece cut: completed first, or found wrong once it has its
            // length.
            Hold[Held++] = *p++;
            --n;
            if (Held == SequenceLength(Hold[0])) {
                unsigned char held[4];
                const int count = Held;
                std::memcpy(held, Hold, static_cast<std::size_t>(count));
                Held = 0;
                Scan(held, static_cast<std::size_t>(count), false);
            }
            continue;
        }
        std::size_t take = n;
        if (n >= CensusBlock && SkipChecks > 0) {
            take = CensusBlock;
            --SkipChecks;
        } else if (n >= CensusBlock) {
            // A block that ends where a sequence starts: before a lead byte among its last
            // three (a sequence that lead cuts short is wrong either way).
            take = CensusBlock;
            for (std::size_t k = 1; k <= 3; ++k) {
                if (!IsContinuation(p[take - k])) {
                    if (p[take - k] >= 0xC0)
                        take -= k;
                    break;
                }
            }
            Validator whole;
            whole.Feed(reinterpret_cast<const char*>(p), take);
            if (whole.Valid()) {
                MultiByte += CountLeadBytes(reinterpret_cast<const char*>(p), take);
                p += take;
                n -= take;
                continue;
            }
            // Text in another encoding fails every check: the next blocks go without.
            SkipChecks = 15;
        }
        Scan(p, take, false);
        p += take;
        n -= take;
    }
}

void Census::Finish() {
    unsigned char held[4];
    const int count = Held;
    std::memcpy(held, Hold, static_cast<std::size_t>(count));
    Held = 0;
    Scan(held, static_cast<std::size_t>(count), true);
}

void Census::Scan(const unsigned char* p, std::size_t n, bool final) {
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            i += AsciiRun(p + i, n - i);
            continue;
        }
        const unsigned char lead = p[i];
        // Most bytes of other encodings start no sequence at all, most of UTF-8 text's
        // sequences are two bytes: both decided here without decoding.
        if (lead < 0xC2 || lead > 0xF4) {
            ++InvalidBytes;
            ++i;
            continue;
        }
        if (lead <= 0xDF && i + 1 < n) {
            if (IsContinuation(p[i + 1])) {
                ++MultiByte;
                i += 2;
            } else {
                ++InvalidBytes;
                ++i;
            }
            continue;
        }
        const auto length = static_cast<std::size_t>(SequenceLength(lead));
        if (i + length > n && !final) {
            Held = static_cast<int>(n - i);
            std::memcpy(Hold, p + i, n - i);
            return;
        }
        if (i + length <= n && DecodeSequence(p + i, static_cast<int>(length)) != Invalid) {
            ++MultiByte;
            i += length;
        } else {
            ++InvalidBytes;
            ++i;
        }
    }
}

}  // namespace utf8
