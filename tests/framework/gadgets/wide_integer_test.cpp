// TInt128, the calculator's 128-bit integer where the compiler has none (32-bit x86), against
// the compiler's own __int128 on values around the halves' borders, both signs.
#include "framework/gadgets/wide_integer.h"

#include <gtest/gtest.h>

#include <vector>

#ifdef __SIZEOF_INT128__

namespace {

using Emulated = TInt128<true>;
using EmulatedUnsigned = TInt128<false>;

// Rebuilds the value from its halves as high * 2^32 * 2^32 + low, since 2^64 itself does not fit
// the 64-bit factor. For -1 the halves are -1 and 2^64-1, and -2^64 + 2^64-1 is -1 again. Each
// expected value therefore leans on the emulated product and sum as well.
Emulated FromNative(__int128 value) {
    const auto bits = static_cast<unsigned __int128>(value);
    return Emulated(static_cast<std::int64_t>(bits >> 64)) * Emulated(1ULL << 32) *
               Emulated(1ULL << 32) +
           Emulated(static_cast<std::uint64_t>(bits));
}

// The largest magnitude is 10^36, far below 2^127, so no sum or difference of two entries
// overflows the native type.
std::vector<__int128> Values() {
    const __int128 big = static_cast<__int128>(1) << 100;
    return {0,
            1,
            -1,
            7,
            -7,
            10,
            123456789012345LL,
            -999999999999999LL,
            static_cast<__int128>(1) << 63,
            -(static_cast<__int128>(1) << 64),
            (static_cast<__int128>(1) << 64) + 12345,
            big / 3,
            -big / 7,
            static_cast<__int128>(1000000000000000000LL) * 1000000000000000000LL};
}

TEST(WideInteger, ArithmeticAndOrderAsTheCompilersOwn) {
    for (const __int128 a : Values()) {
        for (const __int128 b : Values()) {
            const Emulated x = FromNative(a), y = FromNative(b);
            EXPECT_TRUE(x + y == FromNative(a + b));
            EXPECT_TRUE(x - y == FromNative(a - b));
            EXPECT_EQ(x < y, a < b);
            EXPECT_EQ(x == y, a == b);
            // Products that stay in range; quotients and remainders truncate toward zero.
            const __int128 limit = static_cast<__int128>(1) << 62;
            // Signed overflow is undefined in the native type: 10^36 squared would not fit, while
            // factors below 2^62 give products below 2^124.
            if (a < limit && a > -limit && b < limit && b > -limit) {
                EXPECT_TRUE(x * y == FromNative(a * b));
            }
            if (b != 0) {
                EXPECT_TRUE(x / y == FromNative(a / b));
                EXPECT_TRUE(x % y == FromNative(a % b));
            }
        }
    }
}

TEST(WideInteger, ConversionsKeepTheLowBitsAndTheValue) {
    EXPECT_EQ(static_cast<std::int64_t>(Emulated(-5) * Emulated(3)), -15);
    EXPECT_EQ(static_cast<int>(EmulatedUnsigned(1234) % EmulatedUnsigned(10)), 4);
    // Negative values wrap modulo 2^128, so both sides are 2^128 - 42.
    EXPECT_TRUE(EmulatedUnsigned(-Emulated(42)) == EmulatedUnsigned(0) - EmulatedUnsigned(42));
    Emulated counter = 9;
    // The postfix form yields the old 9 and leaves 10, from which the prefix form makes 11.
    EXPECT_TRUE(counter++ == Emulated(9));
    EXPECT_TRUE(++counter == Emulated(11));
}

}  // namespace

#else
// Takes the same name as the real test, which the #ifdef leaves out here, so the run reports a
// skip.
TEST(WideInteger, ArithmeticAndOrderAsTheCompilersOwn) {
    GTEST_SKIP() << "no __int128 to compare with here";
}
#endif
