#include "engine/platform/local_game_services.h"

#include <cmath>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/durable_file.h"

namespace eng {
namespace {

using nlohmann::json;

constexpr std::string_view kNotSignedIn = "Not signed in";

std::filesystem::path FileOf(std::string_view name) {
    return LocalGameServices::Folder() / name;
}

std::string ToHex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xF]);
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Bytes> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    Bytes out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return out;
}

// The file's object, or the backup's when the file is damaged; nullopt when neither holds one.
std::optional<json> ReadObject(const std::filesystem::path& file) {
    for (const auto& candidate : {file, WithSuffix(file, ".bak")}) {
        const std::optional<std::string> text = ReadFile(candidate);
        if (!text) continue;
        json parsed = json::parse(*text, nullptr, false);
        if (parsed.is_object()) return parsed;
        Log::Error(fmt::format("Game services file {} is damaged; it is ignored",
                               candidate.filename().string()));
    }
    return std::nullopt;
}

bool WriteObject(std::string_view name, const json& object) {
    return WriteFileDurably(FileOf(name), object.dump());
}

AchievementTable LoadAchievements() {
    AchievementTable table;
    const std::optional<json> file = ReadObject(FileOf("achievements.json"));
    if (!file) return table;
    for (const auto& [id, value] : file->items()) {
        if (value.is_number()) table[id] = value.get<double>();
    }
    return table;
}

std::map<std::string, Bytes, std::less<>> LoadCloud() {
    std::map<std::string, Bytes, std::less<>> entries;
    const std::optional<json> file = ReadObject(FileOf("cloud.json"));
    if (!file) return entries;
    for (const auto& [key, value] : file->items()) {
        std::optional<Bytes> bytes =
            value.is_string() ? FromHex(value.get<std::string>()) : std::nullopt;
        if (bytes) {
            entries[key] = std::move(*bytes);
        } else {
            Log::Error(fmt::format("Cloud entry '{}' is damaged; it is ignored", key));
        }
    }
    return entries;
}

template <class Map, class F>
json ToObject(const Map& map, F&& value) {
    json object = json::object();
    for (const auto& [key, v] : map)
        object[key] = value(v);
    return object;
}

}  // namespace

LocalGameServices::LocalGameServices(std::string defaultName)
    : defaultName_(std::move(defaultName)) {}

std::filesystem::path LocalGameServices::Folder() {
    const std::filesystem::path folder = Paths::DataDir() / "services";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error(fmt::format("Cannot create the game services folder: {}", ec.message()));
    return folder;
}

void LocalGameServices::SignIn() {
    std::string name = defaultName_;
    const std::optional<json> profile = ReadObject(FileOf("profile.json"));
    const bool hasName =
        profile && profile->contains("displayName") && (*profile)["displayName"].is_string();
    if (hasName) {
        name = (*profile)["displayName"].get<std::string>();
    } else if (!WriteObject("profile.json", json{{"displayName", name}})) {
        Post([this] {
            AuthStatusChanged.Raise(AuthResult{}, std::string("Cannot store the profile"));
        });
        return;
    }
    Post([this, name] {
        signedIn_ = true;
        displayName_ = name;
        achievements_ = LoadAchievements();
        cloud_ = LoadCloud();
        AuthStatusChanged.Raise(AuthResult{AuthStatus::SignedIn, name}, std::string());
        CloudUserChanged.Raise(name, std::string());
    });
}

std::string LocalGameServices::DisplayName() const {
    return signedIn_ ? displayName_ : std::string();
}

void LocalGameServices::ReportAchievement(std::string_view id, double percent,
                                          std::function<void(const ServiceResult&)> done) {
    const auto answer = [this, done = std::move(done)](ServiceResult result) {
        if (done) Post([done, result = std::move(result)] { done(result); });
    };
    if (!signedIn_) return answer({false, std::string(kNotSignedIn)});
    if (id.empty() || std::isnan(percent)) return answer({false, "Not a valid achievement report"});
    const AchievementTable before = achievements_;
    double& stored = achievements_[std::string(id)];
    // Progress is kept at its best; a lower report does not take it back.
    stored = before.contains(id) ? std::max(stored, percent) : percent;
    if (!WriteObject("achievements.json", ToObject(achievements_, [](double p) { return p; }))) {
        achievements_ = before;
        return answer({false, "Cannot store the achievement"});
    }
    answer({true, {}});
}

AchievementTable LocalGameServices::Achievements() const {
    return signedIn_ ? achievements_ : AchievementTable{};
}

void LocalGameServices::ShowAchievements(std::function<void()> closed) {
    if (signedIn_) OpenAchievementsView(std::move(closed));
}

void LocalGameServices::SetCloudBytes(std::string_view key, const Bytes& value) {
    if (!signedIn_) return;
    const auto before = cloud_;
    cloud_[std::string(key)] = value;
    if (!WriteObject("cloud.json", ToObject(cloud_, [](const Bytes& b) { return ToHex(b); }))) {
        Log::Error(fmt::format("Cloud entry '{}' could not be stored", key));
        cloud_ = before;
    }
}

std::optional<Bytes> LocalGameServices::GetCloudBytes(std::string_view key) const {
    if (!signedIn_) return std::nullopt;
    const auto it = cloud_.find(key);
    if (it == cloud_.end()) return std::nullopt;
    return it->second;
}

void LocalGameServices::Synchronize() {
    if (!signedIn_) {
        Post([this] {
            SynchronizeCompleted.Raise(ServiceResult{false, std::string(kNotSignedIn)});
        });
        return;
    }
    auto stored = LoadCloud();
    std::vector<std::string> changed;
    for (const auto& [key, bytes] : stored) {
        const auto it = cloud_.find(key);
        if (it == cloud_.end() || it->second != bytes) changed.push_back(key);
    }
    for (const auto& [key, bytes] : cloud_) {
        if (!stored.contains(key)) changed.push_back(key);
    }
    cloud_ = std::move(stored);
    Post([this, changed = std::move(changed)] {
        if (!changed.empty()) SavedDataChanged.Raise(changed);
        SynchronizeCompleted.Raise(ServiceResult{true, {}});
    });
}

std::string LocalGameServices::CloudUser() const {
    return DisplayName();
}

}  // namespace eng
