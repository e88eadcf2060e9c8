#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"

namespace content {

// Reads the fields of one object of a data file, each checked for its type and range, and keeps
// the first problem, naming the field by its place in the file ("superstock[2].racers[1].car must
// be text"). Once a problem is found the later reads change nothing. A field left out keeps the
// value it is read into, unless it is required.
class FieldReader {
public:
    // `place` names the object in the file ("" for the whole file, "cars[3]" for an item).
    FieldReader(const nlohmann::json& object, std::string place);

    enum class Need { Optional, Required };

    FieldReader& Text(std::string_view key, std::string& out, Need need = Need::Optional);
    // A finite number in [lo, hi].
    FieldReader& Number(std::string_view key, float& out, float lo, float hi);
    // A whole number in [lo, hi]; `null` or left out gives nullopt when `out` is optional.
    FieldReader& Integer(std::string_view key, int& out, int lo, int hi);
    FieldReader& Integer(std::string_view key, std::optional<int>& out, int lo, int hi);
    // Far more entries than any list of the game's data holds; a longer list is a problem, so no
    // loader ever works through an absurd one.
    static constexpr size_t kMaxListEntries = 256;

    // The list under `key`: null when it is left out (a problem when required), not a list, or
    // longer than kMaxListEntries (a problem).
    const nlohmann::json* List(std::string_view key, Need need = Need::Optional);
    // true or false.
    FieldReader& Flag(std::string_view key, bool& out);
    // A colour written "#RRGGBB".
    FieldReader& Colour(std::string_view key, eng::Color& out, Need need = Need::Required);
    // A list of `minSize` to `maxSize` whole numbers, each in [lo, hi].
    FieldReader& Integers(std::string_view key, std::vector<int>& out, int lo, int hi,
                          size_t minSize, size_t maxSize);
    // The object under `key`: null when it is left out or not an object (a problem).
    const nlohmann::json* Object(std::string_view key);

    // Records `problem` for the field when `ok` is false (the first problem stays).
    FieldReader& Check(bool ok, std::string_view key, std::string_view problem);
    // Takes on the problem of a reader of an object inside this one.
    FieldReader& Take(const FieldReader& inner);

    // The place of a field ("superstock[2].name") and of an item of a list field ("racers[1]").
    std::string PlaceOf(std::string_view key) const;
    std::string PlaceOf(std::string_view key, size_t index) const;

    bool Ok() const { return problem_.empty(); }
    // "<place of the field> <what is wrong>", or empty.
    const std::string& Problem() const { return problem_; }

private:
    // The field when it is there and no problem was found yet.
    const nlohmann::json* Field(std::string_view key, Need need);

    const nlohmann::json& object_;
    std::string place_;
    std::string problem_;
};

}  // namespace content
