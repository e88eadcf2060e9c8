/*
 * Reads data files as text or JSON and turns each failure into one logged line and a nullopt.
 * ReadDataJson builds on ReadDataText, so a file that cannot be read is reported there and not a
 * second time.
 */
#include "content/data/data_file.h"

#include <fmt/format.h>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/json_guard.h"

namespace content {

void ReportDataProblem(std::string_view what, std::string_view resource, std::string_view problem) {
    eng::Log::Error(fmt::format("{} {}: {}", what, resource, problem));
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
    // Works on the raw text, so a document nested too deeply never reaches the parser.
    if (const std::string problem = eng::JsonNestingProblem(*text); !problem.empty()) {
        ReportDataProblem(what, resource, problem);
        return std::nullopt;
    }
    // The last argument turns exceptions off; a syntax error comes back as a discarded value
    // instead.
    nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded()) {
        ReportDataProblem(what, resource, "it is not valid JSON");
        return std::nullopt;
    }
    return data;
}

}  // namespace content
