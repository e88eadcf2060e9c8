/*
 * Converts between C++ numbers and JSON without silent loss. Decoders return nullopt for a value
 * that does not fit, which LoadAs turns into a warning and the default. Records get separate
 * checks that walk their JSON recursively.
 */
#include "engine/storage/value_codec.h"

#include <cmath>
#include <limits>

namespace eng::detail {
namespace {

// Below this magnitude a fractional number converts to int, int64_t and float without overflow.
constexpr double kSafeFractionBound = 2147483648.0;

}  // namespace

nlohmann::json EncodeReal(double value) {
    // JSON has no NaN or infinity and the library would write null, so they travel as strings that
    // DecodeReal maps back.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

std::optional<double> DecodeReal(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<double>::infinity();
    if (text == "-inf") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

std::optional<int64_t> DecodeInteger(const nlohmann::json& value, int64_t lo, int64_t hi) {
    if (value.is_number_unsigned()) {
        const uint64_t n = value.get<uint64_t>();
        // Compared as unsigned before the cast, so a huge value cannot wrap to a negative one.
        // Relies on lo <= 0 <= hi.
        if (n > static_cast<uint64_t>(hi)) return std::nullopt;
        return static_cast<int64_t>(n);
    }
    // A number stored as a float is refused even when whole, such as 2.0.
    if (!value.is_number_integer()) return std::nullopt;
    const int64_t n = value.get<int64_t>();
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

std::optional<float> NarrowToFloat(double real) {
    // Converting a finite 1e39 to float would be undefined; infinities and NaN convert and pass.
    if (std::isfinite(real) && std::fabs(real) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(real);
}

std::string RecordNumbersProblem(const nlohmann::json& value) {
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // The negated test also catches NaN, which compares false. 2147483647.5 passes,
        // 2147483648.0 does not.
        if (!(std::fabs(real) < kSafeFractionBound)) return "a fractional number beyond 2^31";
        return {};
    }
    if (!value.is_structured()) return {};
    for (const nlohmann::json& item : value) {
        if (std::string problem = RecordNumbersProblem(item); !problem.empty()) return problem;
    }
    return {};
}

// Finds integers altered by decoding: stored 300 against 44, or 2.5 against 2, gives false. Object
// fields are matched by key, and stored fields absent from `reencoded` are ignored.
bool IntegersMatch(const nlohmann::json& stored, const nlohmann::json& reencoded) {
    if (reencoded.is_number_integer()) {
        return stored.is_number_integer() && stored == reencoded;
    }
    if (reencoded.is_object()) {
        if (!stored.is_object()) return false;
        for (auto it = reencoded.begin(); it != reencoded.end(); ++it) {
            const auto match = stored.find(it.key());
            // A field the stored record lacks took its default.
            if (match != stored.end() && !IntegersMatch(*match, it.value())) return false;
        }
        return true;
    }
    if (reencoded.is_array()) {
        if (!stored.is_array() || stored.size() != reencoded.size()) return false;
        for (size_t i = 0; i < stored.size(); ++i) {
            if (!IntegersMatch(stored[i], reencoded[i])) return false;
        }
    }
    // Strings, floats, booleans and null are not compared.
    return true;
}

}  // namespace eng::detail
