// The calculator's decimal arithmetic and its key handling. Intermediate results use 128-bit
// integers, so every operation is exact before the one rounding to 15 significant digits.
#include "framework/gadgets/calc_engine.h"

#include <algorithm>

namespace {

using Wide = TWideInt;
using UWide = TWideUInt;

// 10^0 .. 10^38 (the largest power below 2^127 is 10^38).
constexpr UWide Pow10(int n) {
    UWide p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

int DigitCount(UWide m) {
    int n = 1;
    while (m >= 10) {
        m /= 10;
        ++n;
    }
    return n;
}

// The largest leading power a result may have; the smallest below which it counts as zero.
constexpr int MaxPower = 99;
constexpr int MinPower = -99;

struct TRounded {
    UWide Digits = 0;
    int Exponent = 0;
};

// m * 10^e rounded to at most maxDigits digits, half away from zero (the caller keeps the
// sign), without trailing zeros.
TRounded Round(UWide m, int e, int maxDigits) {
    if (m == 0)
        return {};
    const UWide limit = Pow10(maxDigits);
    unsigned firstDropped = 0;
    while (m >= limit) {
        firstDropped = static_cast<unsigned>(m % 10);
        m /= 10;
        ++e;
    }
    if (firstDropped >= 5) {
        ++m;
        if (m == limit) {
            m /= 10;
            ++e;
        }
    }
    while (m % 10 == 0) {
        m /= 10;
        ++e;
    }
    return {m, e};
}

std::string DigitText(UWide m) {
    std::string s;
    do {
        s.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    std::reverse(s.begin(), s.end());
    return s;
}

// 1234 * 10^-2 as "12.34", 5 * 10^2 as "500", 5 * 10^-3 as "0.005".
std::string PlainText(const TRounded& r) {
    std::string digits = DigitText(r.Digits);
    int n = static_cast<int>(digits.size());
    if (r.Exponent >= 0)
        return digits + std::string(static_cast<std::size_t>(r.Exponent), '0');
    if (-r.Exponent < n) {
        digits.insert(static_cast<std::size_t>(n + r.Exponent), 1, '.');
        return digits;
    }
    return "0." + std::string(static_cast<std::size_t>(-r.Exponent - n), '0') + digits;
}

// 125 * 10^18 as "1.25e+20".
std::string ExponentText(const TRounded& r) {
    std::string digits = DigitText(r.Digits);
    int power = r.Exponent + static_cast<int>(digits.size()) - 1;
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1)
        text += "." + digits.substr(1);
    text += power < 0 ? "e-" : "e+";
    text += std::to_string(power < 0 ? -power : power);
    return text;
}

UWide Magnitude(Wide m) {
    return m < 0 ? static_cast<UWide>(-m) : static_cast<UWide>(m);
}

}  // namespace

std::optional<TCalcNumber> TCalcNumber::Make(Wide mantissa, int exponent) {
    if (mantissa == 0)
        return TCalcNumber{};
    TRounded r = Round(Magnitude(mantissa), exponent, MaxDigits);
    int power = r.Exponent + DigitCount(r.Digits) - 1;
    if (power > MaxPower)
        return std::nullopt;
    if (power < MinPower)
        return TCalcNumber{};
    auto m = static_cast<std::int64_t>(r.Digits);
    return TCalcNumber{mantissa < 0 ? -m : m, r.Exponent};
}

std::optional<TCalcNumber> TCalcNumber::Parse(std::string_view text) {
    Wide m = 0;
    int exponent = 0;
    int digits = 0;
    bool point = false;
    for (char ch : text) {
        if (ch == '.' && !point) {
            point = true;
        } else if (ch >= '0' && ch <= '9') {
            if (++digits > 36)
                return std::nullopt;
            m = m * 10 + (ch - '0');
            if (point)
                --exponent;
        } else {
            return std::nullopt;
        }
    }
    return Make(m, exponent);
}

int TCalcNumber::LeadingPower() const {
    return Exponent + DigitCount(Magnitude(Mantissa)) - 1;
}

std::string TCalcNumber::Format(int maxLength) const {
    if (IsZero())
        return "0";
    const bool negative = Mantissa < 0;
    const int room = maxLength - (negative ? 1 : 0);
    const UWide m = Magnitude(Mantissa);
    const int digits = DigitCount(m);
    // The most significant digits each form can show in the room; 0 when it cannot at all.
    auto fit = [&](std::string (*text)(const TRounded&), std::string& out) {
        for (int k = digits; k >= 1; --k) {
            std::string s = text(Round(m, Exponent, k));
            if (static_cast<int>(s.size()) <= room) {
                out = std::move(s);
                return k;
            }
        }
        return 0;
    };
    std::string plain, exponent;
    int plainDigits = fit(PlainText, plain);
    int exponentDigits = fit(ExponentText, exponent);
    std::string text = plainDigits >= exponentDigits ? plain : exponent;
    // A display too narrow for even one digit gets the shortest form, cut by the view.
    if (text.empty())
        text = ExponentText(Round(m, Exponent, 1));
    return negative ? "-" + text : text;
}

std::optional<TCalcNumber> operator+(const TCalcNumber& a, const TCalcNumber& b) {
    if (a.IsZero())
        return b;
    if (b.IsZero())
        return a;
    // A summand more than 17 powers of ten smaller is below half a unit of the 15th digit of
    // the sum; leaving it out also keeps the aligned mantissas within 128 bits.
    int pa = a.LeadingPower(), pb = b.LeadingPower();
    if (pa - pb > 17)
        return a;
    if (pb - pa > 17)
        return b;
    int e = std::min(a.Exponent, b.Exponent);
    Wide ma = static_cast<Wide>(a.Mantissa) * static_cast<Wide>(Pow10(a.Exponent - e));
    Wide mb = static_cast<Wide>(b.Mantissa) * static_cast<Wide>(Pow10(b.Exponent - e));
    return TCalcNumber::Make(ma + mb, e);
}

std::optional<TCalcNumber> operator-(const TCalcNumber& a, const TCalcNumber& b) {
    return a + TCalcNumber{-b.Mantissa, b.Exponent};
}

std::optional<TCalcNumber> operator*(const TCalcNumber& a, const TCalcNumber& b) {
    return TCalcNumber::Make(static_cast<Wide>(a.Mantissa) * b.Mantissa, a.Exponent + b.Exponent);
}

std::optional<TCalcNumber> operator/(const TCalcNumber& a, const TCalcNumber& b) {
    if (b.IsZero())
        return std::nullopt;
    if (a.IsZero())
        return TCalcNumber{};
    // A dividend of 15 digits times 10^18 gives a quotient of at least 18 digits, so the first
    // dropped digit decides the rounding as it would for the exact quotient.
    Wide ma = a.Mantissa;
    int e = a.Exponent;
    while (Magnitude(ma) < Pow10(TCalcNumber::MaxDigits - 1)) {
        ma *= 10;
        --e;
    }
    Wide q = ma * static_cast<Wide>(Pow10(18)) / b.Mantissa;
    return TCalcNumber::Make(q, e - 18 - b.Exponent);
}

void TCalcEngine::Press(char key) {
    if (State == TState::Error) {
        if (key == 'C')
            Clear();
        return;
    }
    switch (key) {
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': {
            if (State == TState::First)
                StartTyping();
            if (Entry == "0")
                Entry.clear();
            auto digits =
                std::count_if(Entry.begin(), Entry.end(), [](char ch) { return ch != '.'; });
            if (digits < TCalcNumber::MaxDigits)
                Entry.push_back(key);
            break;
        }
        case '.':
            if (State == TState::First)
                StartTyping();
            if (Entry.empty())
                Entry = "0";
            if (Entry.find('.') == std::string::npos)
                Entry.push_back('.');
            break;
        case '\b':
            if (State == TState::First) {
                StartTyping();
            } else if (!Entry.empty()) {
                Entry.pop_back();
            }
            break;
        case '_':
            if (State == TState::Typing)
                Negative = !Negative;
            else
                Result.Mantissa = -Result.Mantissa;
            break;
        case '+':
        case '-':
        case '*':
        case '/':
        case '%':
        case '=':
            Operate(key);
            break;
        case 'C':
            Clear();
            break;
        default:
            break;
    }
}

std::string TCalcEngine::Text(int maxLength) const {
    if (State == TState::Error)
        return std::string(ErrorText);
    if (State == TState::Typing) {
        std::string text = (Negative ? "-" : "") + (Entry.empty() ? std::string("0") : Entry);
        if (static_cast<int>(text.size()) <= maxLength)
            return text;
    }
    return Shown().Format(maxLength);
}

TCalcNumber TCalcEngine::Shown() const {
    if (State != TState::Typing)
        return Result;
    // Entry holds at most 15 digits, so it always parses and is in range.
    TCalcNumber value = TCalcNumber::Parse(Entry).value_or(TCalcNumber{});
    if (Negative)
        value.Mantissa = -value.Mantissa;
    return value;
}

void TCalcEngine::Clear() {
    *this = TCalcEngine();
}

void TCalcEngine::StartTyping() {
    State = TState::Typing;
    Entry.clear();
    Negative = false;
}

void TCalcEngine::Operate(char key) {
    if (State == TState::Typing) {
        const TCalcNumber hundred{1, 2};
        std::optional<TCalcNumber> r = Shown();
        if (key == '%') {
            // a + b% and a - b% take b percent of a; a * b%, a / b% and b% alone take b / 100.
            if (Operator == '+' || Operator == '-')
                r = Operand * *r;
            if (r)
                r = *r / hundred;
        }
        std::optional<TCalcNumber> value;
        if (r) {
            switch (Operator) {
                case '+':
                    value = Operand + *r;
                    break;
                case '-':
                    value = Operand - *r;
                    break;
                case '*':
                    value = Operand * *r;
                    break;
                case '/':
                    value = Operand / *r;
                    break;
                default:
                    value = r;
                    break;
            }
        }
        if (!value) {
            State = TState::Error;
            return;
        }
        Result = *value;
        State = TState::First;
    }
    // After %, the next number starts afresh as after =.
    Operator = key == '%' ? '=' : key;
    Operand = Result;
}
