// The calculator's arithmetic and keys without a screen: key sequences and what the display
// then shows, and the display forms of long and small numbers.
#include "framework/gadgets/calc_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

constexpr int DisplayLength = 17;

std::string Pressed(const std::string& keys) {
    TCalcEngine engine;
    for (char key : keys)
        engine.Press(key);
    return engine.Text(DisplayLength);
}

struct TKeysCase {
    const char* Keys;
    const char* Shown;
};

class CalcEngineKeys : public testing::TestWithParam<TKeysCase> {};

// A case's name spells its keys: "0.1+0.2=" is keys_0p1_plus_0p2_eq.
std::string KeysName(const testing::TestParamInfo<TKeysCase>& info) {
    static const std::pair<char, const char*> words[] = {
        {'+', "_plus_"}, {'-', "_minus_"}, {'*', "_times_"}, {'/', "_by_"},    {'=', "_eq_"},
        {'%', "_pct_"},  {'_', "_neg_"},   {'\b', "_back_"}, {'C', "_clear_"}, {'.', "p"}};
    std::string name = "keys_";
    for (const char* key = info.param.Keys; *key != '\0'; ++key) {
        std::string word(1, *key);
        for (const auto& [ch, spelled] : words) {
            if (ch == *key)
                word = spelled;
        }
        for (char ch : word) {
            if (ch != '_' || name.back() != '_')
                name += ch;
        }
    }
    while (name.back() == '_')
        name.pop_back();
    return name;
}

TEST_P(CalcEngineKeys, ShowsTheResult) {
    EXPECT_EQ(Pressed(GetParam().Keys), GetParam().Shown) << "keys: " << GetParam().Keys;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, CalcEngineKeys,
    testing::Values(
        // Decimal fractions without binary artefacts
        TKeysCase{"0.1+0.2=", "0.3"}, TKeysCase{"0.3-0.1=", "0.2"}, TKeysCase{"1.1*1.1=", "1.21"},
        TKeysCase{"0.7+0.1=", "0.8"}, TKeysCase{"3-5=", "-2"},
        TKeysCase{"1/3=", "0.333333333333333"}, TKeysCase{"2/3=", "0.666666666666667"},
        // Left to right, as a pocket calculator chains
        TKeysCase{"2+3*4=", "20"}, TKeysCase{"10-4/3=", "2"}, TKeysCase{"2+3=*2=", "10"},
        TKeysCase{"2+*3=", "6"}, TKeysCase{"2+3+", "5"},
        // Division by zero, and only Clear leaves the error
        TKeysCase{"7/0=", "Error"}, TKeysCase{"7/0=5+1=", "Error"}, TKeysCase{"7/0=C5", "5"},
        TKeysCase{"7/0.0=", "Error"},
        // Percent: of the first operand for + and -, a fraction for * and /, alone /100
        TKeysCase{"200+10%", "220"}, TKeysCase{"200-10%", "180"}, TKeysCase{"200*10%", "20"},
        TKeysCase{"3/50%", "6"}, TKeysCase{"50%", "0.5"},
        // Sign, backspace, point and the digit limit while typing
        TKeysCase{"5_", "-5"}, TKeysCase{"5_+2=", "-3"}, TKeysCase{"1/3=_", "-0.33333333333333"},
        TKeysCase{"123\b", "12"}, TKeysCase{"12\b\b\b", "0"}, TKeysCase{"7+1=\b", "0"},
        TKeysCase{"1..5", "1.5"}, TKeysCase{".5", "0.5"}, TKeysCase{"007", "7"},
        TKeysCase{"1234567890123456789", "123456789012345"}, TKeysCase{"5.", "5."},
        // Results too long for the display
        TKeysCase{"123456789*1000000000=", "1.23456789e+17"},
        TKeysCase{"0.000001/1000000=", "0.000000000001"},
        TKeysCase{"0.0000001/100000000000=", "1e-18"},
        // 9999999800000001 has sixteen digits: the last one goes.
        TKeysCase{"99999999*99999999=", "9999999800000000"}),
    KeysName);

TEST(CalcEngine, ResultsOfAHundredPowersOfTenAreErrors) {
    // 10^14 to the seventh power, waiting for the next factor.
    std::string keys = "100000000000000";
    for (int i = 0; i < 6; ++i)
        keys += "*100000000000000";
    EXPECT_EQ(Pressed(keys + "*10="), "1e+99");
    EXPECT_EQ(Pressed(keys + "*100="), "Error");
    // Too small to tell from zero is zero, not an error.
    std::string tiny = "0.00000000000001";
    for (int i = 0; i < 7; ++i)
        tiny += "*0.00000000000001";
    EXPECT_EQ(Pressed(tiny + "="), "0");
}

TEST(CalcNumber, FormatKeepsTheMostDigitsTheDisplayHolds) {
    struct TCase {
        std::int64_t Mantissa;
        int Exponent;
        int Length;
        const char* Shown;
    };
    for (const TCase& c : {
             TCase{123456789, 0, 9, "123456789"},
             TCase{123456789, 0, 6, "1.2e+8"},
             TCase{314159265358979, -14, 8, "3.141593"},
             TCase{-125, -9, 17, "-0.000000125"},
             TCase{-125, -9, 8, "-1.25e-7"},
             TCase{999999999999999, 0, 6, "1e+15"},
             TCase{5, 0, 1, "5"},
         }) {
        auto n = TCalcNumber::Make(c.Mantissa, c.Exponent);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->Format(c.Length), c.Shown) << c.Mantissa << "e" << c.Exponent;
    }
}

TEST(CalcNumber, RoundsToFifteenDigitsHalfAwayFromZero) {
    auto up = TCalcNumber::Make(1234567890123455, 0);
    auto down = TCalcNumber::Make(-1234567890123455, 0);
    auto carry = TCalcNumber::Make(9999999999999995, -16);
    ASSERT_TRUE(up && down && carry);
    EXPECT_EQ(*up, (TCalcNumber{123456789012346, 1}));
    EXPECT_EQ(*down, (TCalcNumber{-123456789012346, 1}));
    EXPECT_EQ(*carry, (TCalcNumber{1, 0}));
    // Far apart summands: the small one is below the last digit of the sum.
    auto big = TCalcNumber::Make(1, 30);
    auto small = TCalcNumber::Make(1, 0);
    ASSERT_TRUE(big && small);
    EXPECT_EQ(*(*big + *small), *big);
    EXPECT_EQ(*(*small - *big), (TCalcNumber{-1, 30}));
    auto near = TCalcNumber::Make(1, 14);
    ASSERT_TRUE(near);
    EXPECT_EQ(*(*near + *small), (TCalcNumber{100000000000001, 0}));
}

}  // namespace
