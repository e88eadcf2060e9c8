#include "engine/math/format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Values are rounded to this many significant digits before the requested rounding, so a
// double such as 2.675 (stored as 2.67499999...) rounds like the decimal the user typed.
constexpr int kSignificantDigits = 15;

// The magnitude of a long long as unsigned, safe for the most negative value.
unsigned long long Magnitude(long long v) {
    return v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
}

std::string Group(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

struct Fixed {
    bool negative = false;
    std::string integer;   // at least one digit
    std::string fraction;  // exactly the requested number of digits
};

// Adds one to the last digit of `digits`, carrying; may grow by one digit.
void Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// |v| rounded half away from zero to `decimals` places, from its shortest decimal digits.
Fixed ToFixed(double v, int decimals) {
    // "d.dddddddddddddde+XX": the significant digits and the power of ten of the first.
    const std::string sci = fmt::format("{:.{}e}", std::fabs(v), kSignificantDigits - 1);
    const std::size_t ePos = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    const int exponent = std::stoi(sci.substr(ePos + 1));

    // Digits kept: those left of the point plus the decimals.
    const int keep = exponent + 1 + decimals;
    std::string kept;
    if (keep >= 0) {
        const auto count = static_cast<std::size_t>(keep);
        kept = digits.substr(0, std::min(count, digits.size()));
        kept.append(count - kept.size(), '0');
        const bool roundUp = count < digits.size() && digits[count] >= '5';
        if (roundUp) Increment(kept);
    }
    // `kept` holds the value times 10^decimals; split off the fraction.
    const auto fractionSize = static_cast<std::size_t>(decimals);
    if (kept.size() < fractionSize + 1) kept.insert(0, fractionSize + 1 - kept.size(), '0');
    Fixed out;
    out.integer = kept.substr(0, kept.size() - fractionSize);
    out.fraction = kept.substr(kept.size() - fractionSize);
    const bool allZero = kept.find_first_not_of('0') == std::string::npos;
    out.negative = v < 0 && !allZero;  // no "-0"
    return out;
}

std::string Format(double v, int decimals, bool grouped) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    const Fixed f = ToFixed(v, std::max(decimals, 0));
    std::string out = f.negative ? "-" : "";
    out += grouped ? Group(f.integer) : f.integer;
    if (!f.fraction.empty()) out += '.' + f.fraction;
    return out;
}

}  // namespace

std::string GroupThousands(long long v) {
    return (v < 0 ? "-" : "") + Group(fmt::format("{}", Magnitude(v)));
}

std::string FormatGrouped(double v, int decimals) {
    return Format(v, decimals, true);
}

std::string FormatFixed(double v, int decimals) {
    return Format(v, decimals, false);
}

std::string PadInt(long long v, int width) {
    return fmt::format("{}{:0>{}}", v < 0 ? "-" : "", Magnitude(v), std::max(width, 0));
}

}  // namespace eng
