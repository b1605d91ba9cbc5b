#include "numeric_text.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace navigation {

namespace {

bool isIgnored(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double numericValue(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (!isIgnored(c)) kept.push_back(c);
    }

    std::size_t pos = 0;
    bool negative = false;
    if (pos < kept.size() && (kept[pos] == '+' || kept[pos] == '-')) {
        negative = kept[pos] == '-';
        ++pos;
    }
    // Rebuild the number as "<int>.<frac>" so that forms like ".5" and "5."
    // parse the same way everywhere, independent of the locale.
    std::string whole;
    std::string fraction;
    bool seenPoint = false;
    for (; pos < kept.size(); ++pos) {
        const char c = kept[pos];
        if (isDigit(c)) {
            (seenPoint ? fraction : whole).push_back(c);
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (whole.empty() && fraction.empty()) return 0.0;

    const std::string number = (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too many digits for a double: huge if any whole digit is non-zero,
        // otherwise too small to tell from zero.
        const bool huge = whole.find_first_not_of('0') != std::string::npos;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (value == 0.0) return 0.0;  // no "negative zero" from "-0"
    return negative ? -value : value;
}

std::string shortDecimalText(double value) {
    if (value == 0.0) return "0";
    char buffer[400];  // fixed notation of the largest double needs 309 digits
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace navigation
