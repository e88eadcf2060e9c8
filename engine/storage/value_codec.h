#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng::detail {

// How the stores turn typed values into JSON and back. Every stored value carries a type tag so
// that reading it as another type is detected instead of silently converted.

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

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

// nullopt when the JSON does not hold a T.
template <class T>
std::optional<T> Decode(const nlohmann::json& value) {
    if constexpr (std::is_floating_point_v<T>) {
        const std::optional<double> real = DecodeReal(value);
        if (!real) return std::nullopt;
        return static_cast<T>(*real);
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
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
}

}  // namespace eng::detail
