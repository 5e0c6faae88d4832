// TWideInt and TWideUInt: 128-bit integers for the calculator's exact decimal arithmetic. The
// compiler's own type where it has one; on 32-bit x86 (the DOS build), which has none, a pair
// of 64-bit halves with the same arithmetic (two's complement, division truncating toward zero).
#pragma once

#include <cstdint>
#include <type_traits>

template <bool Signed>
class TInt128 {
  public:
    constexpr TInt128() = default;
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    constexpr TInt128(T value)  // NOLINT: converts like a built-in integer
        : High(value < 0 ? ~0ULL : 0),
          Low(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))) {
        if constexpr (std::is_unsigned_v<T>)
            High = 0, Low = static_cast<std::uint64_t>(value);
    }
    template <bool OtherSigned>
    constexpr explicit TInt128(TInt128<OtherSigned> other) : High(other.High), Low(other.Low) {}
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    constexpr explicit operator T() const {
        return static_cast<T>(Low);
    }

    constexpr bool Negative() const { return Signed && (High >> 63) != 0; }

    friend constexpr TInt128 operator+(TInt128 a, TInt128 b) {
        TInt128 r;
        r.Low = a.Low + b.Low;
        r.High = a.High + b.High + (r.Low < a.Low ? 1 : 0);
        return r;
    }
    friend constexpr TInt128 operator-(TInt128 a) { return TInt128(~a.High, ~a.Low) + TInt128(1); }
    friend constexpr TInt128 operator-(TInt128 a, TInt128 b) { return a + -b; }
    friend constexpr TInt128 operator*(TInt128 a, TInt128 b) {
        // The low halves' full product from 32-bit pieces, the cross products into the high half.
        const std::uint64_t a0 = a.Low & 0xffffffffu, a1 = a.Low >> 32;
        const std::uint64_t b0 = b.Low & 0xffffffffu, b1 = b.Low >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
        TInt128 r;
        r.Low = (middle << 32) | (p00 & 0xffffffffu);
        r.High = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32) + a.High * b.Low + a.Low * b.High;
        return r;
    }
    friend constexpr TInt128 operator/(TInt128 a, TInt128 b) { return Divide(a, b, false); }
    friend constexpr TInt128 operator%(TInt128 a, TInt128 b) { return Divide(a, b, true); }
    constexpr TInt128& operator+=(TInt128 b) { return *this = *this + b; }
    constexpr TInt128& operator-=(TInt128 b) { return *this = *this - b; }
    constexpr TInt128& operator*=(TInt128 b) { return *this = *this * b; }
    constexpr TInt128& operator/=(TInt128 b) { return *this = *this / b; }
    constexpr TInt128& operator%=(TInt128 b) { return *this = *this % b; }
    constexpr TInt128& operator++() { return *this += 1; }
    constexpr TInt128 operator++(int) {
        const TInt128 before = *this;
        *this += 1;
        return before;
    }

    friend constexpr bool operator==(TInt128 a, TInt128 b) {
        return a.High == b.High && a.Low == b.Low;
    }
    friend constexpr bool operator<(TInt128 a, TInt128 b) {
        if (a.Negative() != b.Negative())
            return a.Negative();
        return a.High != b.High ? a.High < b.High : a.Low < b.Low;
    }
    friend constexpr bool operator>(TInt128 a, TInt128 b) { return b < a; }
    friend constexpr bool operator<=(TInt128 a, TInt128 b) { return !(b < a); }
    friend constexpr bool operator>=(TInt128 a, TInt128 b) { return !(a < b); }

  private:
    template <bool>
    friend class TInt128;
    constexpr TInt128(std::uint64_t high, std::uint64_t low) : High(high), Low(low) {}

    // Shift-and-subtract on the magnitudes; the signs put back as the built-in types do.
    static constexpr TInt128 Divide(TInt128 a, TInt128 b, bool remainder) {
        const bool negativeQuotient = a.Negative() != b.Negative();
        const bool negativeRemainder = a.Negative();
        TInt128<false> n(a.Negative() ? -a : a), d(b.Negative() ? -b : b), q, r;
        for (int bit = 127; bit >= 0; --bit) {
            r = TInt128<false>(
                (r.High << 1) | (r.Low >> 63),
                (r.Low << 1) | ((bit >= 64 ? n.High >> (bit - 64) : n.Low >> bit) & 1));
            if (!(r < d)) {
                r = r - d;
                if (bit >= 64)
                    q.High |= 1ULL << (bit - 64);
                else
                    q.Low |= 1ULL << bit;
            }
        }
        const TInt128 result(remainder ? r : q);
        return (remainder ? negativeRemainder : negativeQuotient) ? -result : result;
    }

    std::uint64_t High = 0;
    std::uint64_t Low = 0;
};

#ifdef __SIZEOF_INT128__
using TWideInt = __int128;
using TWideUInt = unsigned __int128;
#else
using TWideInt = TInt128<true>;
using TWideUInt = TInt128<false>;
#endif
