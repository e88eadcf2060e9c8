#include "content/data/data_file.h"

#include <fmt/format.h>

#include <set>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/json_guard.h"

namespace content {

namespace {

using Json = nlohmann::json;

// Counts the values of JSON text without keeping any, and stops at the first one past the budget
// (or at a syntax error, which the real parse then reports).
class ValueCounter : public nlohmann::json_sax<Json> {
public:
    size_t count = 0;

    bool null() override { return Counted(); }
    bool boolean(bool) override { return Counted(); }
    bool number_integer(number_integer_t) override { return Counted(); }
    bool number_unsigned(number_unsigned_t) override { return Counted(); }
    bool number_float(number_float_t, const string_t&) override { return Counted(); }
    bool string(string_t&) override { return Counted(); }
    bool binary(binary_t&) override { return Counted(); }
    bool start_object(size_t) override { return Counted(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(size_t) override { return Counted(); }
    bool end_array() override { return true; }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Counted() { return ++count <= kMaxDataValues; }
};

// How many values the text holds, counted up to one past the budget.
size_t ValueCount(std::string_view text) {
    ValueCounter counter;
    Json::sax_parse(text, &counter);
    return counter.count;
}

}  // namespace

void ReportDataProblem(std::string_view what, std::string_view resource, std::string_view problem) {
    // Some files are read by more than one loader (the cars file by the teams and the kit
    // garage): a problem is reported once a run.
    static std::set<std::string, std::less<>> reported;
    [[maybe_unused]] static const bool hooked = [] {
        eng::Engine::AddResetHook([] { reported.clear(); });
        return true;
    }();
    std::string line = fmt::format("{} {}: {}", what, resource, problem);
    if (reported.contains(line)) return;
    eng::Log::Error(line);
    reported.insert(std::move(line));
}

std::optional<std::string> ReadDataText(std::string_view resource, std::string_view what) {
    const auto path = eng::Assets::ResourcePath(resource);
    if (path.empty()) return std::nullopt;  // refused and logged by ResourcePath
    eng::FileRead file = eng::ReadFile(path);
    switch (file.status) {
        case eng::FileRead::Status::Read:
            return std::move(file.bytes);
        case eng::FileRead::Status::Missing:
            ReportDataProblem(what, resource, "not found");
            return std::nullopt;
        // Both cases leave the switch for the shared report below, which passes on the reader's
        // own error text.
        case eng::FileRead::Status::Unreadable:
        case eng::FileRead::Status::TooLarge:
            break;
    }
    ReportDataProblem(what, resource, file.error);
    return std::nullopt;
}

std::optional<nlohmann::json> ReadDataJson(std::string_view resource, std::string_view what) {
    const std::optional<std::string> text = ReadDataText(resource, what);
    if (!text) return std::nullopt;
    if (const std::string problem = eng::JsonNestingProblem(*text); !problem.empty()) {
        ReportDataProblem(what, resource, problem);
        return std::nullopt;
    }
    if (ValueCount(*text) > kMaxDataValues) {
        ReportDataProblem(what, resource,
                          fmt::format("it holds more than {} values", kMaxDataValues));
        return std::nullopt;
    }
    nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded()) {
        ReportDataProblem(what, resource, "it is not valid JSON");
        return std::nullopt;
    }
    return data;
}

}  // namespace content
