/*
 * Keeps achievements and cloud entries in memory tables and writes a whole table to its JSON file
 * on each accepted change. SignIn settles the profile at once, but the tables are loaded and
 * signedIn_ is set when its posted answer is delivered. A change is made in memory first, written
 * through WriteObject and rolled back when the write fails. ReadObject and WriteObject work
 * together through a set of blocked names: the reader adds files whose content must be kept, and
 * the writer refuses them.
 */
#include "engine/platform/local_game_services.h"

#include <cmath>
#include <set>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/json_guard.h"

namespace eng {
namespace {

using nlohmann::json;

constexpr std::string_view kNotSignedIn = "Not signed in";

std::filesystem::path FileOf(std::string_view name) {
    return LocalGameServices::Folder() / name;
}

// Two lowercase digits per byte, high half first: 0x3F becomes "3f". JSON text must be valid
// UTF-8, so raw bytes could not be stored as they are.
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

// Gives 0 to 15, or -1 for a character ToHex would not write, uppercase letters included; 'c'
// gives 2 + 10 = 12.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses ToHex: "1f" gives 1 * 16 + 15 = 31. An odd length or one bad digit rejects the whole
// text, while an empty text is a valid empty array, so empty values survive a save and load.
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

using NameSet = std::set<std::string, std::less<>>;

// The file's object, or the backup's when the file is missing or damaged (a damaged one is moved
// aside). A file that cannot be read stops the search and is left alone for the rest of the run,
// so that nothing newer in it is written over.
std::optional<json> ReadObject(std::string_view name, NameSet& unwritable) {
    const std::filesystem::path file = FileOf(name);
    for (const auto& candidate : {file, WithSuffix(file, ".bak")}) {
        const FileRead text = ReadFile(candidate);
        // Missing is not damage: the loop goes on to the backup, and with both missing the name
        // stays writable, so a first save can create the file.
        if (text.status == FileRead::Status::Missing) continue;
        if (text.status == FileRead::Status::Unreadable) {
            Log::Error(
                fmt::format("Game services: {}; {} is left as it is this run", text.error, name));
            unwritable.emplace(name);
            return std::nullopt;
        }
        std::string problem = text.Ok() ? JsonNestingProblem(text.bytes) : text.error;
        json parsed;
        if (problem.empty()) {
            // With exceptions turned off, a syntax error gives a discarded value, which is not an
            // object and so counts as damage below.
            parsed = json::parse(text.bytes, nullptr, false);
            if (parsed.is_object()) return parsed;
            problem = "it holds no JSON object";
        }
        Log::Error(fmt::format("Game services file {} is damaged: {}",
                               candidate.filename().string(), problem));
        // If the damaged file cannot be moved aside, its name is blocked and the search ends,
        // because a later write would go over the content that was to be kept.
        if (!KeepDamagedFile(candidate)) {
            unwritable.emplace(name);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool WriteObject(std::string_view name, const json& object, const NameSet& unwritable) {
    if (unwritable.contains(name)) return false;
    std::string text;
    // dump() throws when a string is not valid UTF-8, which a key passed in by a caller can be.
    try {
        text = object.dump();
    } catch (const json::type_error& e) {
        Log::Error(fmt::format("Game services: {} not stored: {}", name, e.what()));
        return false;
    }
    const WriteResult result = WriteFileDurably(FileOf(name), text);
    if (!result.Ok()) Log::Error(result.error);
    return result.Ok();
}

AchievementTable LoadAchievements(NameSet& unwritable) {
    AchievementTable table;
    const std::optional<json> file = ReadObject("achievements.json", unwritable);
    if (!file) return table;
    for (auto it = file->begin(); it != file->end(); ++it) {
        if (it->is_number()) table[it.key()] = it->get<double>();
    }
    return table;
}

std::map<std::string, Bytes, std::less<>> LoadCloud(NameSet& unwritable) {
    std::map<std::string, Bytes, std::less<>> entries;
    const std::optional<json> file = ReadObject("cloud.json", unwritable);
    if (!file) return entries;
    for (auto it = file->begin(); it != file->end(); ++it) {
        std::optional<Bytes> bytes =
            it->is_string() ? FromHex(it->get_ref<const std::string&>()) : std::nullopt;
        if (bytes) {
            entries[it.key()] = std::move(*bytes);
        } else {
            Log::Error(fmt::format("Cloud entry '{}' is damaged; it is ignored", it.key()));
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
    // Each sign-in gives blocked files another chance; ReadObject marks them again if they still
    // cannot be read.
    unwritable_.clear();
    const std::optional<json> profile = ReadObject("profile.json", unwritable_);
    const bool hasName =
        profile && profile->contains("displayName") && (*profile)["displayName"].is_string();
    if (hasName) {
        name = (*profile)["displayName"].get<std::string>();
    } else if (!WriteObject("profile.json", json{{"displayName", name}}, unwritable_)) {
        Post([this] {
            AuthStatusChanged.Raise(AuthResult{}, std::string("Cannot store the profile"));
        });
        return;
    }
    // State is set before the events are raised, so a handler already sees the player as signed in
    // and can read achievements and cloud entries.
    Post([this, name] {
        signedIn_ = true;
        displayName_ = name;
        achievements_ = LoadAchievements(unwritable_);
        cloud_ = LoadCloud(unwritable_);
        AuthStatusChanged.Raise(AuthResult{AuthStatus::SignedIn, name}, std::string());
        CloudUserChanged.Raise(name, std::string());
    });
}

std::string LocalGameServices::DisplayName() const {
    return signedIn_ ? displayName_ : std::string();
}

void LocalGameServices::ReportAchievement(std::string_view id, double percent,
                                          std::function<void(const ServiceResult&)> done) {
    // Every outcome goes through this helper, which queues the callback instead of calling it, and
    // posts nothing when the callback is empty.
    const auto answer = [this, done = std::move(done)](ServiceResult result) {
        if (done) Post([done, result = std::move(result)] { done(result); });
    };
    if (!signedIn_) return answer({false, std::string(kNotSignedIn)});
    // The file keeps numbers only, so a percentage without a value cannot be stored.
    if (id.empty() || !std::isfinite(percent)) {
        return answer({false, "Not a valid achievement report"});
    }
    const AchievementTable before = achievements_;
    // operator[] adds a new id with 0, so `before` tells whether this is the first report: a first
    // -5 stays -5 instead of becoming max(0, -5) = 0. With 40 stored, a report of 25 keeps 40.
    double& stored = achievements_[std::string(id)];
    // Progress is kept at its best; a lower report does not take it back.
    stored = before.contains(id) ? std::max(stored, percent) : percent;
    if (!WriteObject("achievements.json", ToObject(achievements_, [](double p) { return p; }),
                     unwritable_)) {
        // Without this, an id that cannot be dumped would stay in the table and make every later
        // write of it fail too.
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

// A failed write is only logged, since there is no callback to tell; the key goes back to its
// earlier value, or to being absent.
void LocalGameServices::SetCloudBytes(std::string_view key, const Bytes& value) {
    if (!signedIn_) return;
    const auto before = cloud_;
    cloud_[std::string(key)] = value;
    if (!WriteObject("cloud.json", ToObject(cloud_, [](const Bytes& b) { return ToHex(b); }),
                     unwritable_)) {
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
    // Memory {a: 1, b: 2} against a file with {a: 1, b: 3, c: 4} reports b and c. Both loops
    // compare with the old cloud_, so it is replaced after them.
    auto stored = LoadCloud(unwritable_);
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
        // Changed keys are announced before completion, so handlers of SynchronizeCompleted run
        // after those of SavedDataChanged.
        if (!changed.empty()) SavedDataChanged.Raise(changed);
        SynchronizeCompleted.Raise(ServiceResult{true, {}});
    });
}

std::string LocalGameServices::CloudUser() const {
    return DisplayName();
}

}  // namespace eng
