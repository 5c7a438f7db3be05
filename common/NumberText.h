#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tonalux {

// Reads the number at the start of `text` and ignores the rest. Spaces, tabs
// and line feeds are skipped wherever they stand. Accepts a sign, digits, a
// "." and more digits, and an exponent (E, a sign, digits); "&H" starts a
// hexadecimal whole number. Only "." separates decimals, whatever the locale:
// a comma ends the number. No number at the start, or one too large for a
// double, reads as 0.
double ReadNumber(std::string_view text);

// The decimal number that is the whole of `text`, for the fields and
// settings added to the panel's: blanks around it, a sign, digits with at most
// one "," or "." between or around them, and nothing else. A comma is the
// French decimal separator, so both are read as the field shows them; any
// other text, an exponent included, gives nothing rather than a part of it.
std::optional<double> ReadDecimal(std::string_view text);

// `x` as the user's locale writes it: up to 15 significant digits, no
// thousands separators, no trailing zeros, exponent form (1E-05, 1E+15) below
// 0.0001 and from 10^15 up.
std::string NumberText(double x, char decimalSeparator = '.');

// `x` rounded to a whole number, halves away from zero, in decimal digits.
std::string WholeText(double x);

// `x` rounded to a whole number, halves to the even neighbour.
double RoundEven(double x);

// `x` rounded to 15 significant digits, the precision NumberText keeps.
double RoundSignificant15(double x);

// `text` without the spaces and tabs at either end: how the readers of
// files written by hand take a line or a field.
std::string_view TrimBlanks(std::string_view text);

} // namespace tonalux
