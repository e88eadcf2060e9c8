/*
 * Keeps one store of templates and data assets, reached through Reg(). Templates are handles to
 * entities that live in the engine's template store, found by a linear scan; data assets are owned
 * here, in a vector with a hash index from path to position. The typed calls in the header work
 * through StoreData, FindData and DataUnder. Keys are stored without trailing slashes, while
 * single lookups compare the path as given, so callers pass it without one. An engine reset
 * empties both stores.
 */
#include "engine/assets/assets.h"

#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Finds a std::string key by a string_view without making a string of it.
struct KeyHash {
    using is_transparent = void;
    // The standard gives a string and a string_view of the same characters the same hash, so a
    // view finds a stored string.
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Data assets in creation order, found by path in constant time: content registers thousands
// (championship lists) one after another. A replaced asset leaves an empty slot behind, so the
// positions the index holds never move.
struct DataEntry {
    std::string key;
    std::unique_ptr<Asset> asset;  // null once replaced
};

struct Registry {
    std::vector<std::pair<std::string, Handle<Entity>>> templates;
    std::vector<DataEntry> data;
    // Holds the position of the newest entry of a key, so a lookup does not land on an emptied
    // slot.
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> dataIndex;
    std::filesystem::path dataRoot;
};

Registry& Reg() {
    static Registry registry;
    // A static initialiser runs once, so the reset hook is added on first use and not again.
    static const bool hooked = [] {
        Engine::AddResetHook([] { Assets::Clear(); });
        return true;
    }();
    (void)hooked;
    return registry;
}

std::string Normalised(std::string_view path) {
    std::string p(path);
    while (!p.empty() && p.back() == '/')
        p.pop_back();
    return p;
}

bool IsUnder(std::string_view path, std::string_view folder) {
    if (folder.empty()) return true;
    // The separator check keeps "Cars" from matching "CarsOld/A". The length check keeps that
    // index in range and leaves out the folder itself.
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
           path[folder.size()] == '/';
}

}  // namespace

Entity& Assets::CreateTemplate(std::string_view path) {
    const std::string key = Normalised(path);
    auto& templates = Reg().templates;
    for (auto it = templates.begin(); it != templates.end(); ++it) {
        if (it->first != key) continue;
        // The handle is empty if the entity has already died; then just the entry goes. The new
        // template is appended, so it counts as the latest in creation order.
        if (Entity* old = it->second.Get()) Destroy(*old);
        templates.erase(it);
        break;
    }
    Entity& e = Entity::CreateIn(*detail::State().templates, LeafName(key));
    templates.emplace_back(key, &e);
    return e;
}

Handle<Entity> Assets::LoadTemplate(std::string_view path) {
    for (const auto& [key, handle] : Reg().templates) {
        // An entry whose entity is gone counts as missing.
        if (key == path && handle) return handle;
    }
    Log::Error("No template is stored under '" + std::string(path) + "'");
    return {};
}

bool Assets::HasTemplate(std::string_view path) {
    for (const auto& [key, handle] : Reg().templates) {
        if (key == path && handle) return true;
    }
    return false;
}

bool Assets::HasData(std::string_view path) {
    return FindData(path) != nullptr;
}

std::vector<std::string> Assets::PathsUnder(std::string_view folder) {
    const std::string f = Normalised(folder);
    std::vector<std::string> out;
    for (const auto& [key, handle] : Reg().templates) {
        if (handle && IsUnder(key, f)) out.push_back(key);
    }
    for (const auto& [key, asset] : Reg().data) {
        if (asset && IsUnder(key, f)) out.push_back(key);
    }
    return out;
}

std::string Assets::PathOf(const Asset& asset) {
    for (const auto& [key, stored] : Reg().data) {
        // A replaced slot holds null and cannot match, so the path found is one that still leads
        // to this asset.
        if (stored.get() == &asset) return key;
    }
    return {};
}

std::string Assets::TemplatePathOf(const Entity& templ) {
    for (const auto& [key, handle] : Reg().templates) {
        if (handle.Get() == &templ) return key;
    }
    return {};
}

void Assets::SetDataRoot(std::filesystem::path root) {
    Reg().dataRoot = std::move(root);
}

const std::filesystem::path& Assets::DataRoot() {
    Registry& r = Reg();
#ifdef OVT_ASSETS_DIR
    // Filled in on the first read, and again if SetDataRoot is given an empty path.
    if (r.dataRoot.empty()) r.dataRoot = OVT_ASSETS_DIR;
#endif
    return r.dataRoot;
}

bool Assets::IsSafePathPart(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return false;
    // Both slashes are refused on every platform, and so is a null character, where a C string
    // would end early.
    return part.find_first_of("/\\") == std::string_view::npos &&
           part.find('\0') == std::string_view::npos;
}

std::filesystem::path Assets::ResourcePath(std::string_view relative) {
    const std::filesystem::path rel(relative);
    // An empty path has no parts for the loop to refuse, so it is caught here.
    bool safe = !relative.empty() && rel.is_relative();
    // A ".." is refused even in "a/../b", which would stay inside. A trailing slash is refused
    // too, as it yields an empty last part.
    for (const auto& part : rel)
        safe = safe && IsSafePathPart(part.string());
    if (!safe) {
        Log::Error("Refused data path '" + std::string(relative) + "': it leaves the data folder");
        return {};
    }
    return DataRoot() / rel;
}

void Assets::Clear() {
    // The data root is left alone, so a folder set earlier outlasts a reset.
    Registry& r = Reg();
    r.templates.clear();  // the template entities die with the engine's template store
    r.data.clear();
    r.dataIndex.clear();
}

std::string Assets::LeafName(std::string_view path) {
    const std::string p = Normalised(path);
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

void Assets::StoreData(std::string_view path, std::unique_ptr<Asset> asset) {
    Registry& r = Reg();
    std::string key = Normalised(path);
    // The size is the position that push_back fills below. With 3 entries and "Teams/A" at 0,
    // storing "Teams/A" again empties slot 0, points the index at 3 and appends there. The old
    // asset is destroyed at once, so plain references to it must not be kept.
    const auto [it, added] = r.dataIndex.try_emplace(key, r.data.size());
    // The newest asset of a path goes last, as if the old one had never been made.
    if (!added) {
        r.data[it->second].asset.reset();
        it->second = r.data.size();
    }
    r.data.push_back({std::move(key), std::move(asset)});
}

Asset* Assets::FindData(std::string_view path) {
    const Registry& r = Reg();
    const auto it = r.dataIndex.find(path);
    return it != r.dataIndex.end() ? r.data[it->second].asset.get() : nullptr;
}

std::vector<Asset*> Assets::DataUnder(std::string_view folder) {
    const std::string f = Normalised(folder);
    std::vector<Asset*> out;
    for (const auto& [key, asset] : Reg().data) {
        // An emptied slot keeps its key, so the null check is what hides replaced assets.
        if (asset && IsUnder(key, f)) out.push_back(asset.get());
    }
    return out;
}

void Assets::ReportMissing(std::string_view path, bool wrongType) {
    Log::Error(wrongType ? "The asset under '" + std::string(path) + "' is not of the asked type"
                         : "No asset is stored under '" + std::string(path) + "'");
}

}  // namespace eng
