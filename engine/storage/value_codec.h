#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

// How the stores turn typed values into JSON and back. Every stored value carries a type tag so
// that reading it as another type is detected instead of silently converted. Only the stores'
// own sources and the record header (save_data_records.h) include this.

namespace eng::detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
inline constexpr bool kIsInteger = std::is_same_v<T, int> || std::is_same_v<T, int64_t>;

// A record, or a list that holds records.
template <class T>
constexpr bool HoldsRecord() {
    if constexpr (IsVector<T>::value)
        return HoldsRecord<typename T::value_type>();
    else
        return std::is_class_v<T> && !std::is_same_v<T, std::string>;
}

template <class T>
std::string TagOf() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "int64";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (IsVector<T>::value)
        return TagOf<typename T::value_type>() + "[]";
    else {
        // Anything else is a record; other integer widths, pointers and views would be stored
        // under a tag no reader expects.
        static_assert(std::is_class_v<T> && !std::is_same_v<T, std::string_view>,
                      "store bool, int, int64_t, float, double, std::string, records or vectors");
        return "record";
    }
}

// JSON has no NaN or infinity, so those travel as text; finite values are exact as JSON numbers.
nlohmann::json EncodeReal(double value);
std::optional<double> DecodeReal(const nlohmann::json& value);
// A JSON integer within [lo, hi]; nullopt for anything else (a fraction, a boolean, text).
std::optional<int64_t> DecodeInteger(const nlohmann::json& value, int64_t lo, int64_t hi);
// A float that holds `real` without overflow: NaN and the infinities pass, finite values beyond
// the float range do not.
std::optional<float> NarrowToFloat(double real);

// Why a stored record cannot be handed to its from_json, or empty. nlohmann converts numbers to
// the field's type with a plain cast, which is undefined for a float beyond the target's range;
// a record's fractional numbers are therefore kept below 2^31 in magnitude.
std::string RecordNumbersProblem(const nlohmann::json& value);
// Whether every integer that a decoded record encodes back to stands in `stored` as the same
// integer: catches the silent conversions of from_json (2.9 read as 2, true as 1, 2^32 + 5 as 5).
bool IntegersMatch(const nlohmann::json& stored, const nlohmann::json& reencoded);

template <class T>
nlohmann::json Encode(const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        return EncodeReal(value);
    } else if constexpr (IsVector<T>::value) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : value)
            out.push_back(Encode<typename T::value_type>(item));
        return out;
    } else {
        return nlohmann::json(value);
    }
}

// nullopt when the JSON does not hold a T exactly: a number out of the type's range, a fraction
// for an integer, a boolean for a number, or any other type.
template <class T>
std::optional<T> Decode(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return std::nullopt;
        return value.get<bool>();
    } else if constexpr (kIsInteger<T>) {
        const std::optional<int64_t> n =
            DecodeInteger(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        if (!n) return std::nullopt;
        return static_cast<T>(*n);
    } else if constexpr (std::is_same_v<T, float>) {
        const std::optional<double> real = DecodeReal(value);
        if (!real) return std::nullopt;
        return NarrowToFloat(*real);
    } else if constexpr (std::is_same_v<T, double>) {
        return DecodeReal(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return std::nullopt;
        return value.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) return std::nullopt;
        T out;
        out.reserve(value.size());
        for (const nlohmann::json& item : value) {
            std::optional<typename T::value_type> decoded = Decode<typename T::value_type>(item);
            if (!decoded) return std::nullopt;
            out.push_back(std::move(*decoded));
        }
        return out;
    } else {
        if (!RecordNumbersProblem(value).empty()) return std::nullopt;
        try {
            T out = value.get<T>();
            if (!IntegersMatch(value, nlohmann::json(out))) return std::nullopt;
            return out;
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
}

}  // namespace eng::detail
