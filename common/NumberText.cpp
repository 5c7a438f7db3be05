/*
 * Turns text into numbers and numbers into text through std::from_chars and std::to_chars, so the
 * C library's locale does not change the result. ReadNumber is lenient: it reads as far as the
 * text makes sense and gives 0 when nothing usable is there, while ReadDecimal takes the whole
 * text or returns nothing. In the other direction NumberText prints at most 15 significant digits,
 * prepared by SignificantDigits, with a separator the caller picks; RoundSignificant15 rounds the
 * same way but returns a double.
 */
#include "common/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tonalux {

namespace {

// Walks a text the way ReadNumber reads it: blanks are invisible.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Moves past blanks first, so pos_ is left on the character returned and Next() then steps
    // over that one. '\0' stands for the end and, being no digit, stops the digit loops.
    char Peek()
    {
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            ++pos_;
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void Next() { ++pos_; }
    bool Accept(char a, char b)
    {
        const char c = Peek();
        if (c != a && c != b)
            return false;
        Next();
        return true;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Stops at the first character that is no hex digit: "1F" gives 1 * 16 + 15 = 31. No digit at all,
// or a value too large for a double, gives 0.
double ReadHex(Reader& in)
{
    double value = 0.0;
    for (int d = HexDigit(in.Peek()); d >= 0; d = HexDigit(in.Peek())) {
        value = value * 16.0 + d;
        in.Next();
    }
    return std::isfinite(value) ? value : 0.0;
}

// More significant digits than a double can tell apart; later digits only
// move the decimal point.
constexpr int kKeptDigits = 40;
constexpr std::int64_t kExponentLimit = 100000;

} // namespace

// "0.0125" keeps the digits 125 and counts scale down to -4, so from_chars sees "125e-4". Blanks
// vanish even between digits ("1 2" is 12), and whatever follows the number is ignored.
double ReadNumber(std::string_view text)
{
    Reader in(text);
    if (in.Peek() == '&') {
        in.Next();
        return in.Accept('H', 'h') ? ReadHex(in) : 0.0;
    }

    bool negative = false;
    if (in.Peek() == '+' || in.Peek() == '-') {
        negative = in.Peek() == '-';
        in.Next();
    }

    // Significant digits go to `digits`; `scale` is the power of ten that
    // turns them, read as a whole number, into the value.
    std::array<char, kKeptDigits + 32> digits{};
    int kept = 0;
    std::int64_t scale = 0;
    bool anyDigit = false;
    for (; IsDigit(in.Peek()); in.Next()) {
        anyDigit = true;
        if (kept == 0 && in.Peek() == '0')
            continue;
        if (kept < kKeptDigits)
            digits[kept++] = in.Peek();
        else
            ++scale;
    }
    if (in.Peek() == '.') {
        in.Next();
        for (; IsDigit(in.Peek()); in.Next()) {
            anyDigit = true;
            if (kept == 0 && in.Peek() == '0') {
                --scale;
                continue;
            }
            // Past kKeptDigits a decimal is dropped without touching scale, whereas a whole digit
            // dropped above still raises it.
            if (kept < kKeptDigits) {
                digits[kept++] = in.Peek();
                --scale;
            }
        }
    }
    if (!anyDigit)
        return 0.0;

    std::int64_t exponent = 0;
    if (in.Accept('E', 'e')) {
        bool negativeExponent = false;
        if (in.Peek() == '+' || in.Peek() == '-') {
            negativeExponent = in.Peek() == '-';
            in.Next();
        }
        // Clamped after each digit, so a long exponent cannot overflow; with no digit after the E
        // it stays 0, and "5E" reads as 5.
        for (; IsDigit(in.Peek()); in.Next())
            exponent = std::min(exponent * 10 + (in.Peek() - '0'), kExponentLimit);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (kept == 0)
        return 0.0;

    char* end = digits.data() + kept;
    *end++ = 'e';
    end = std::to_chars(end, digits.data() + digits.size(), scale + exponent).ptr;
    double value = 0.0;
    const auto [ptr, error] = std::from_chars(digits.data(), end, value);
    // A value beyond a double's range ends as 0, not as infinity.
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

// One comma or point may stand as the separator, so "1,5" is 1.5 and "1,234.5" is refused; blanks
// inside, an exponent or a second sign are refused too.
std::optional<double> ReadDecimal(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A field's number is short; a longer text is no number a field takes.
    constexpr std::size_t kLongest = 64;
    std::array<char, kLongest> digits{};
    if (text.empty() || text.size() > kLongest)
        return std::nullopt;
    bool separator = false;
    bool anyDigit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            anyDigit = true;
            digits[i] = c;
        } else if ((c == ',' || c == '.') && !separator) {
            separator = true;
            digits[i] = '.';
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // from_chars wants a digit before the point.
    std::array<char, kLongest + 2> number{};
    std::size_t length = 0;
    if (digits[0] == '.')
        number[length++] = '0';
    for (std::size_t i = 0; i < text.size(); ++i)
        number[length++] = digits[i];
    if (number[length - 1] == '.')
        --length;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + length, value, std::chars_format::fixed);
    if (error != std::errc() || end != number.data() + length || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

namespace {

// The 15 significant digits of a finite, non-zero x, without trailing zeros,
// and the power of ten of the first one.
struct Digits {
    bool negative = false;
    std::array<char, 16> text{};
    int count = 0;
    int exponent = 0;
};

// Fourteen decimals in scientific form make 15 digits: 1234.5 prints as 1.23450000000000e+03,
// which leaves the digits 12345 and the exponent 3.
Digits SignificantDigits(double x)
{
    std::array<char, 40> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::scientific, 14);
    Digits d;
    const char* p = buffer.data();
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < result.ptr && *p != 'e'; ++p)
        if (IsDigit(*p))
            d.text[d.count++] = *p;
    // from_chars takes a minus sign but no plus, so a '+' after the e is stepped over.
    std::from_chars(p + 1 + (p[1] == '+'), result.ptr, d.exponent);
    while (d.count > 1 && d.text[d.count - 1] == '0')
        --d.count;
    return d;
}

} // namespace

std::string NumberText(double x, char decimalSeparator)
{
    if (x == 0.0 || !std::isfinite(x))
        return "0";
    const Digits d = SignificantDigits(x);
    std::string out;
    if (d.negative)
        out += '-';
    const std::string_view digits(d.text.data(), d.count);
    // Plain notation covers exponents -4 to 14: 0.00012 stays as it is, while 0.00001 becomes
    // 1E-05 and 1e15 becomes 1E+15.
    if (d.exponent < -4 || d.exponent >= 15) {
        out += digits[0];
        if (d.count > 1) {
            out += decimalSeparator;
            out += digits.substr(1);
        }
        out += 'E';
        out += d.exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(d.exponent);
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    } else if (d.exponent >= 0) {
        // 1500 has the digits 15 and exponent 3, so whole is 4 and two zeros are appended; 1234.5
        // splits after its fourth digit.
        const std::size_t whole = d.exponent + 1;
        out += digits.substr(0, whole);
        if (digits.size() < whole)
            out.append(whole - digits.size(), '0');
        else if (digits.size() > whole) {
            out += decimalSeparator;
            out += digits.substr(whole);
        }
    } else {
        out += '0';
        out += decimalSeparator;
        out.append(-d.exponent - 1, '0');
        out += digits;
    }
    return out;
}

// Halves go away from zero: 2.5 gives "3" and -2.5 gives "-3". Infinities and NaN give "0".
std::string WholeText(double x)
{
    double whole = std::round(x);
    if (whole == 0.0 || !std::isfinite(whole))
        whole = 0.0; // no "-0"
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole, std::chars_format::fixed, 0);
    return std::string(buffer.data(), result.ptr);
}

// In the default rounding mode halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, unlike
// WholeText().
double RoundEven(double x) { return std::nearbyint(x); }

double RoundSignificant15(double x)
{
    if (x == 0.0 || !std::isfinite(x))
        return x;
    std::array<char, 40> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::scientific, 14);
    // Starts as x because from_chars leaves it alone on failure: the largest double, rounded up at
    // 15 digits, passes the range and so comes back unchanged.
    double value = x;
    std::from_chars(buffer.data(), result.ptr, value);
    return value;
}

// The result is a view into the caller's text and lives no longer than it; line ends are not
// blanks here, unlike in ReadNumber().
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace tonalux
