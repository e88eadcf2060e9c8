#include "content/data/field_reader.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace content {
namespace {

// The stored value as the error shows it, kept short.
std::string Shown(const nlohmann::json& value) {
    constexpr size_t kShown = 40;
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

std::optional<int64_t> WholeNumber(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const uint64_t n = value.get<uint64_t>();
        if (n > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(n);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    return std::nullopt;
}

}  // namespace

FieldReader::FieldReader(const nlohmann::json& object, std::string place)
    : object_(object), place_(std::move(place)) {
    if (!object_.is_object()) {
        problem_ = place_.empty() ? "the file does not hold a JSON object"
                                  : fmt::format("{} must be an object", place_);
    }
}

std::string FieldReader::PlaceOf(std::string_view key) const {
    return place_.empty() ? std::string(key) : fmt::format("{}.{}", place_, key);
}

std::string FieldReader::PlaceOf(std::string_view key, size_t index) const {
    return fmt::format("{}[{}]", PlaceOf(key), index);
}

FieldReader& FieldReader::Check(bool ok, std::string_view key, std::string_view problem) {
    if (!ok && problem_.empty()) problem_ = fmt::format("{} {}", PlaceOf(key), problem);
    return *this;
}

FieldReader& FieldReader::Take(const FieldReader& inner) {
    if (problem_.empty()) problem_ = inner.problem_;
    return *this;
}

const nlohmann::json* FieldReader::Field(std::string_view key, Need need) {
    if (!Ok()) return nullptr;
    const auto it = object_.find(key);
    if (it == object_.end()) {
        Check(need == Need::Optional, key, "is missing");
        return nullptr;
    }
    return &*it;
}

FieldReader& FieldReader::Text(std::string_view key, std::string& out, Need need) {
    const nlohmann::json* value = Field(key, need);
    if (value == nullptr) return *this;
    if (!value->is_string()) return Check(false, key, "must be text, not " + Shown(*value));
    out = value->get<std::string>();
    return *this;
}

FieldReader& FieldReader::Number(std::string_view key, float& out, float lo, float hi) {
    const nlohmann::json* value = Field(key, Need::Optional);
    if (value == nullptr) return *this;
    const double number = value->is_number() ? value->get<double>() : NAN;
    if (!(number >= lo && number <= hi)) {  // also false for NaN and infinity
        return Check(false, key,
                     fmt::format("must be a number from {} to {}, not {}", lo, hi, Shown(*value)));
    }
    out = static_cast<float>(number);
    return *this;
}

FieldReader& FieldReader::Integer(std::string_view key, int& out, int lo, int hi) {
    std::optional<int> read = out;
    Integer(key, read, lo, hi);
    if (read) out = *read;
    return *this;
}

FieldReader& FieldReader::Integer(std::string_view key, std::optional<int>& out, int lo, int hi) {
    const nlohmann::json* value = Field(key, Need::Optional);
    if (value == nullptr) return *this;
    if (value->is_null()) {
        out.reset();
        return *this;
    }
    const std::optional<int64_t> whole = WholeNumber(*value);
    if (!whole || *whole < lo || *whole > hi) {
        return Check(
            false, key,
            fmt::format("must be a whole number from {} to {}, not {}", lo, hi, Shown(*value)));
    }
    out = static_cast<int>(*whole);
    return *this;
}

const nlohmann::json* FieldReader::List(std::string_view key, Need need) {
    const nlohmann::json* value = Field(key, need);
    if (value == nullptr) return nullptr;
    if (!value->is_array()) {
        Check(false, key, "must be a list, not " + Shown(*value));
        return nullptr;
    }
    if (value->size() > kMaxListEntries) {
        Check(false, key,
              fmt::format("must list at most {} entries, not {}", kMaxListEntries, value->size()));
        return nullptr;
    }
    return value;
}

const nlohmann::json* FieldReader::Object(std::string_view key) {
    const nlohmann::json* value = Field(key, Need::Optional);
    if (value == nullptr) return nullptr;
    if (!value->is_object()) {
        Check(false, key, "must be an object, not " + Shown(*value));
        return nullptr;
    }
    return value;
}

}  // namespace content
