// Byte scans: SSE2 where the target has it (every x86-64), a plain loop otherwise. The C
// library's memchr/memmem/memrchr are used where present; they are tuned per machine.
#include "framework/editor/core/byte_scan.h"

#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
// The 64-bit test is needed as well: _mm_cvtsi128_si64, used in Count, exists only there. Without
// this macro the plain loops at the end of the functions do all the work.
#define KE_HAVE_SSE2 1
#endif

namespace byte_scan {

std::size_t Count(const char* p, std::size_t n, char c) {
    std::size_t total = 0;
    // The first byte not counted yet; each stage below takes over where the one before left it.
    std::size_t i = 0;
#ifdef KE_HAVE_SSE2
    const __m128i needle = _mm_set1_epi8(c);
    const __m128i zero = _mm_setzero_si128();
    // Four byte-wide counters, each folded into the total before it can wrap at 255.
    while (n - i >= 64) {
        // A round adds at most 1 to each byte of a counter, so 255 rounds, 16320 bytes of text,
        // are the most one batch can hold.
        std::size_t rounds = (n - i) / 64;
        if (rounds > 255)
            rounds = 255;
        __m128i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
        for (std::size_t r = 0; r < rounds; ++r, i += 64) {
            auto load = [&](std::size_t k) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k));
            };
            // A matching byte compares to 0xFF, which is -1, so subtracting the comparison adds
            // one.
            a0 = _mm_sub_epi8(a0, _mm_cmpeq_epi8(load(0), needle));
            a1 = _mm_sub_epi8(a1, _mm_cmpeq_epi8(load(16), needle));
            a2 = _mm_sub_epi8(a2, _mm_cmpeq_epi8(load(32), needle));
            a3 = _mm_sub_epi8(a3, _mm_cmpeq_epi8(load(48), needle));
        }
        // Against zero, _mm_sad_epu8 adds up each half's eight bytes into a 64-bit lane, so the
        // sums can no longer wrap; the two lanes are then added to the total.
        __m128i sums = _mm_add_epi64(_mm_add_epi64(_mm_sad_epu8(a0, zero), _mm_sad_epu8(a1, zero)),
                                     _mm_add_epi64(_mm_sad_epu8(a2, zero), _mm_sad_epu8(a3, zero)));
        total += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
    // Short texts and the rest: 16 bytes at a time (at most three blocks, so one counter), the
    // last ones from a load that ends with the text, without the bytes counted before.
    if (n >= 16) {
        // A window sliding over this table makes the mask for the last load: read from Keep + 5,
        // it gives 11 zero bytes and then 5 of 0xFF, which keeps just the last 5 bytes of a block.
        static constexpr unsigned char Keep[32] = {0,    0,    0,    0,    0,    0,    0,    0,
                                                   0,    0,    0,    0,    0,    0,    0,    0,
                                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        auto matches = [&](const void* at) {
            return _mm_cmpeq_epi8(_mm_loadu_si128(static_cast<const __m128i*>(at)), needle);
        };
        __m128i count = zero;
        for (; n - i >= 16; i += 16)
            count = _mm_sub_epi8(count, matches(p + i));
        // With n = 20 and i = 16 the load covers bytes 4 to 19 and the mask drops 4 to 15, counted
        // already. As n is at least 16, the load never starts before p.
        if (i < n) {
            const __m128i fresh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Keep + (n - i)));
            count = _mm_sub_epi8(count, _mm_and_si128(matches(p + n - 16), fresh));
        }
        const __m128i sums = _mm_sad_epu8(count, zero);
        return total + static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
               static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    // With SSE2 only texts under 16 bytes get here.
    for (; i < n; ++i)
        total += p[i] == c;
    return total;
}

const char* FindLast(const char* p, std::size_t n, char c) {
    if (n == 0)
        return nullptr;
#ifdef __GLIBC__
    return static_cast<const char*>(memrchr(p, static_cast<unsigned char>(c), n));
#else
    // The test comes before the decrement, so index 0 is still looked at and the unsigned i ends
    // the loop properly.
    for (std::size_t i = n; i-- > 0;) {
        if (p[i] == c)
            return p + i;
    }
    return nullptr;
#endif
}

const char* FindSubstring(const char* p, std::size_t n, const char* needle, std::size_t m) {
    // Also keeps n - m below from wrapping.
    if (m > n)
        return nullptr;
#ifdef __GLIBC__
    return static_cast<const char*>(memmem(p, n, needle, m));
#else
    // The last place where the needle still fits: with n = 10 and m = 3 that is p + 7. memchr
    // looks no further, so memcmp stays within the text.
    const char* last = p + (n - m);
    for (const char* at = p; at <= last;) {
        at = static_cast<const char*>(
            std::memchr(at, needle[0], static_cast<std::size_t>(last - at) + 1));
        if (at == nullptr)
            return nullptr;
        if (std::memcmp(at, needle, m) == 0)
            return at;
        // One byte on, not m, since a match may overlap a failed try: "aab" in "aaab" starts at
        // byte 1.
        ++at;
    }
    return nullptr;
#endif
}

const char* FindEither(const char* p, std::size_t n, char a, char b) {
    // An empty text is answered before memchr, which must not be given a null pointer even for a
    // length of 0.
    if (a == b)
        return n == 0 ? nullptr : static_cast<const char*>(std::memchr(p, a, n));
    std::size_t i = 0;
#ifdef KE_HAVE_SSE2
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    for (; n - i >= 32; i += 32) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
        __m128i hx = _mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb));
        __m128i hy = _mm_or_si128(_mm_cmpeq_epi8(y, va), _mm_cmpeq_epi8(y, vb));
        // Bit k stands for byte i + k, the second block in the upper half, so the lowest set bit
        // is the earliest hit: byte 3 of the second block is bit 19. __builtin_ctz is undefined
        // for 0, hence the test.
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hx)) |
                        (static_cast<unsigned>(_mm_movemask_epi8(hy)) << 16);
        if (mask != 0)
            return p + i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == a || p[i] == b)
            return p + i;
    }
    return nullptr;
}

// The first place below n holding a1 or b1 with a2 or b2 `gap` bytes further on. n counts starting
// places, not bytes: n + gap bytes must be readable. In the four bytes "xAbc" with gap 2, n is at
// most 2, and the pairs a/A and c/C are found at byte 1.
const char* FindPair(const char* p, std::size_t n, std::size_t gap, char a1, char b1, char a2,
                     char b2) {
    std::size_t i = 0;
#ifdef KE_HAVE_SSE2
    const __m128i va1 = _mm_set1_epi8(a1);
    const __m128i vb1 = _mm_set1_epi8(b1);
    const __m128i va2 = _mm_set1_epi8(a2);
    const __m128i vb2 = _mm_set1_epi8(b2);
    auto hits = [&](std::size_t at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + gap));
        const __m128i first = _mm_or_si128(_mm_cmpeq_epi8(x, va1), _mm_cmpeq_epi8(x, vb1));
        const __m128i second = _mm_or_si128(_mm_cmpeq_epi8(y, va2), _mm_cmpeq_epi8(y, vb2));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(first, second)));
    };
    // Both loads of the second block end at or before n + gap, so the vector path reads no further
    // than the plain loop may.
    for (; n - i >= 32; i += 32) {
        const unsigned mask = hits(i) | (hits(i + 16) << 16);
        if (mask != 0)
            return p + i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < n; ++i) {
        if ((p[i] == a1 || p[i] == b1) && (p[i + gap] == a2 || p[i + gap] == b2))
            return p + i;
    }
    return nullptr;
}

// The length of the printable run at the start, n when nothing breaks it; DEL (0x7F) ends it as
// control characters do.
std::size_t PrintableAsciiLength(const char* p, std::size_t n) {
    std::size_t i = 0;
#ifdef KE_HAVE_SSE2
    // As signed bytes printable ASCII is 32..126; everything from 0x80 on is negative.
    const __m128i below = _mm_set1_epi8(0x1F);
    const __m128i above = _mm_set1_epi8(0x7F);
    for (; n - i >= 16; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(x, below), _mm_cmplt_epi8(x, above));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(printable));
        // A tab at byte 5 gives 0xFFDF, whose inverse has bit 5 as its lowest. Inverting also sets
        // the upper 16 bits, but a lower one is set whenever this branch is taken.
        if (mask != 0xFFFF)
            return i + static_cast<std::size_t>(__builtin_ctz(~mask));
    }
#endif
    // Goes through the last bytes, fewer than 16 after the vector loop, by the same limits.
    while (i < n && static_cast<unsigned char>(p[i]) >= 0x20 &&
           static_cast<unsigned char>(p[i]) < 0x7F)
        ++i;
    return i;
}

}  // namespace byte_scan
