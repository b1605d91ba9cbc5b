// The two conversions between the current-section text and a number.
#pragma once

#include <string>
#include <string_view>

namespace navigation {

// Blanks, tabs and line feeds are ignored wherever they stand; the value is
// the longest leading decimal number (optional sign, digits with at most one
// point) of what remains, or 0 when there is none.
double numericValue(std::string_view text);

// Decimal digits without leading blank or zeros, "-" for a negative number,
// "0" for zero. A fraction, which no command ever writes, keeps its shortest
// exact digits; there is never an exponent, so the text reads back as the
// same value.
std::string shortDecimalText(double value);

}  // namespace navigation
