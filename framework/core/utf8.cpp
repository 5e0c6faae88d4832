// UTF-8 decoding and validation. The validator skips ASCII 16 bytes at a time (SSE2 where the
// target has it, 8 bytes in a word elsewhere) and decodes the other sequences one by one.
#include "framework/core/utf8.h"

#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define KE_UTF8_SSE2 1
#endif

namespace utf8 {

namespace {

// Offset of the first byte >= 0x80 in [p, p + n), or n.
std::size_t AsciiRun(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
#ifdef KE_UTF8_SSE2
    for (; n - i >= 16; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        int mask = _mm_movemask_epi8(v);
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#else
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
        i += AsciiRun(p + i, n - i);
        // Non-ASCII text (umlauts, CJK) comes in runs: decode them without going back to the
        // vector loop after every character.
        while (i < n && p[i] >= 0x80) {
            const int length = SequenceLength(p[i]);
            if (length == 0)
                return false;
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
            return static_cast<char32_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
        case 3: {
            if (!IsContinuation(p[1]) || !IsContinuation(p[2]))
                return Invalid;
            char32_t ch = static_cast<char32_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) |
                                                (p[2] & 0x3F));
            return ch < 0x800 || (ch >= 0xD800 && ch <= 0xDFFF) ? Invalid : ch;
        }
        case 4: {
            if (!IsContinuation(p[1]) || !IsContinuation(p[2]) || !IsContinuation(p[3]))
                return Invalid;
            char32_t ch = static_cast<char32_t>(((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) |
                                                ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
            return ch < 0x10000 || ch > 0x10FFFF ? Invalid : ch;
        }
        default:
            return Invalid;
    }
}

char32_t Decode(std::string_view text, std::size_t i, std::size_t& length) {
    length = 1;
    if (i >= text.size())
        return Invalid;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
    const int n = SequenceLength(p[0]);
    if (n == 0 || i + static_cast<std::size_t>(n) > text.size())
        return Invalid;
    const char32_t ch = DecodeSequence(p, n);
    if (ch != Invalid)
        length = static_cast<std::size_t>(n);
    return ch;
}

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

void Validator::Feed(const char* data, std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    if (!Ok || n == 0)
        return;
    if (Open > 0) {
        // Complete the sequence split by the last piece.
        const int length = SequenceLength(Held[0]);
        while (Open < length && n > 0) {
            Held[Open++] = *p++;
            --n;
        }
        if (Open < length)
            return;
        Open = 0;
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
    Open = static_cast<int>(open);
    std::memcpy(Held, p + n - open, open);
}

}  // namespace utf8
