// TCalcEngine: the four-function calculator behind TCalculator, without any view. Numbers are
// decimal (TCalcNumber: at most 15 significant digits times a power of ten), so sums of decimal
// fractions come out exact (0.1 + 0.2 is 0.3). Operations run left to right as on a pocket
// calculator; division by zero and results of 1e100 or more put the engine into its error state,
// which only Clear leaves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/gadgets/wide_integer.h"

struct TCalcNumber {
    static constexpr int MaxDigits = 15;

    // Mantissa * 10^Exponent; the mantissa has at most MaxDigits digits and no trailing zeros
    // (zero is 0 * 10^0). Built only through Make, which keeps that form.
    std::int64_t Mantissa = 0;
    int Exponent = 0;

    // Rounds to MaxDigits significant digits, half away from zero; nullopt when the result is
    // out of range (1e100 or more), zero when it is below 1e-99.
    static std::optional<TCalcNumber> Make(TWideInt mantissa, int exponent);
    // Decimal text as typed ("12", "0.5", "3."); nullopt for anything else.
    static std::optional<TCalcNumber> Parse(std::string_view text);

    bool IsZero() const { return Mantissa == 0; }
    // The power of ten of the leading digit (12.5 gives 1).
    int LeadingPower() const;
    // The text for a display of `maxLength` cells: plain decimal when it fits, else rounded to
    // fewer digits or in exponent form (1.5e+20), whichever keeps more digits.
    std::string Format(int maxLength) const;

    friend bool operator==(const TCalcNumber&, const TCalcNumber&) = default;
};

std::optional<TCalcNumber> operator+(const TCalcNumber& a, const TCalcNumber& b);
std::optional<TCalcNumber> operator-(const TCalcNumber& a, const TCalcNumber& b);
std::optional<TCalcNumber> operator*(const TCalcNumber& a, const TCalcNumber& b);
// nullopt for a zero divisor as well.
std::optional<TCalcNumber> operator/(const TCalcNumber& a, const TCalcNumber& b);

class TCalcEngine {
  public:
    // The keys the engine knows: digits, '.', the operators + - * /, '%', '=', 'C' (clear),
    // '\b' (remove the last typed character) and '_' (change the sign). Others are ignored.
    void Press(char key);
    // What the display shows, in at most maxLength cells: the number being typed, the last
    // result, or "Error".
    std::string Text(int maxLength) const;
    bool Failed() const { return State == TState::Error; }

    static constexpr std::string_view ErrorText = "Error";

  private:
    enum class TState { First, Typing, Error };

    // The number on the display as a value.
    TCalcNumber Shown() const;
    void Clear();
    void Operate(char key);
    void StartTyping();

    TState State = TState::First;
    // Typed digits and point, without the sign; only while typing.
    std::string Entry;
    bool Negative = false;
    // The result shown when not typing.
    TCalcNumber Result;
    TCalcNumber Operand;
    char Operator = '=';
};
