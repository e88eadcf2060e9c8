/*
 * Checks the fields of one JSON object and copies the good ones into the caller's variables. The
 * typed readers fetch their value through Field, which yields nothing once a problem is stored, so
 * a chain of reads can run to its end and be judged once with Ok and Problem. A failed check goes
 * through Check, which puts the field's place in front of the message and keeps the first one. For
 * nested data the caller builds a second reader on the inner value and hands its problem back with
 * Take.
 */
#include "content/data/field_reader.h"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace content {
namespace {

// The stored value as the error shows it, kept short.
std::string Shown(const nlohmann::json& value) {
    constexpr size_t kShown = 40;
    // The replace handler matters: with the default one, dump throws on text that is not valid
    // UTF-8, and the error report itself would fail.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

// Gives -1 for a character that is no hex digit, which HexColor tests before it combines two
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB".
std::optional<eng::Color> HexColor(std::string_view text) {
    // The length test comes first, so the fixed indexes up to 6 below stay inside the text.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        // Channel i has its digits at 1 + 2i and 2 + 2i. "#FF8000" gives 255, 128 and 0, so the
        // channels become 1, about 0.502 and 0.
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return eng::Color{channels[0], channels[1], channels[2], 1};
}

// Takes numbers stored as integers; 3.0 is stored as a float and gives nullopt. Unsigned values
// are handled first because is_number_integer is true for them too.
std::optional<int64_t> WholeNumber(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const uint64_t n = value.get<uint64_t>();
        // Past INT64_MAX the cast would turn the number negative, and it could then slip into a
        // range that allows negatives.
        if (n > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(n);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    return std::nullopt;
}

}  // namespace

// Keeps a reference to the object, so the JSON document must outlive the reader. A value that is
// not an object is a problem at once, which stops the later reads before they search it.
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

// The inner problem already carries its full place, so it is copied as it stands. Without this
// call the outer reader would still be Ok after a nested failure.
FieldReader& FieldReader::Take(const FieldReader& inner) {
    if (problem_.empty()) problem_ = inner.problem_;
    return *this;
}

// Null means an earlier problem, an optional field left out, or a required one missing. Just the
// last records something, as the Optional test passed to Check is then false.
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
    // NAN stands in for a value of another type, so one range test refuses both wrong types and
    // numbers out of range.
    const double number = value->is_number() ? value->get<double>() : NAN;
    if (!(number >= lo && number <= hi)) {  // also false for NaN and infinity
        return Check(false, key,
                     fmt::format("must be a number from {} to {}, not {}", lo, hi, Shown(*value)));
    }
    out = static_cast<float>(number);
    return *this;
}

FieldReader& FieldReader::Integer(std::string_view key, int& out, int lo, int hi) {
    // Starts from the present value, so a field left out writes the same number back. A null
    // empties `read`, and `out` then keeps its value too.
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
    // The range is tested in 64 bits before the narrowing cast: 4294967297 is refused here, where
    // a cast first would have made it 1.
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

FieldReader& FieldReader::Flag(std::string_view key, bool& out) {
    const nlohmann::json* value = Field(key, Need::Optional);
    if (value == nullptr) return *this;
    if (!value->is_boolean()) return Check(false, key, "must be true or false");
    out = value->get<bool>();
    return *this;
}

FieldReader& FieldReader::Colour(std::string_view key, eng::Color& out, Need need) {
    std::string text;
    // Asked before Text runs, because an optional colour left out also leaves `text` empty and
    // would otherwise be reported as badly written.
    const bool present = Ok() && object_.contains(key);
    Text(key, text, need);
    if (!Ok() || !present) return *this;
    const std::optional<eng::Color> color = HexColor(text);
    Check(color.has_value(), key, "must be a colour written #RRGGBB");
    if (color) out = *color;
    return *this;
}

FieldReader& FieldReader::Integers(std::string_view key, std::vector<int>& out, int lo, int hi,
                                   size_t minSize, size_t maxSize) {
    const nlohmann::json* list = List(key, Need::Required);
    if (list == nullptr) return *this;
    if (list->size() < minSize || list->size() > maxSize) {
        return Check(
            false, key,
            fmt::format("must hold {} to {} numbers, not {}", minSize, maxSize, list->size()));
    }
    // Gathered apart and moved over at the end, so a bad entry halfway leaves the caller's list
    // untouched.
    std::vector<int> read;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::optional<int64_t> whole = WholeNumber((*list)[i]);
        if (!whole || *whole < lo || *whole > hi) {
            // The index goes into the key, so the message names the entry itself, such as
            // "cars[3].gears[2]".
            return Check(false, fmt::format("{}[{}]", key, i),
                         fmt::format("must be a whole number from {} to {}, not {}", lo, hi,
                                     Shown((*list)[i])));
        }
        read.push_back(static_cast<int>(*whole));
    }
    out = std::move(read);
    return *this;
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
