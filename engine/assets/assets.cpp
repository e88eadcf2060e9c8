#include "engine/assets/assets.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"

namespace eng {
namespace {

struct Registry {
    std::vector<std::pair<std::string, Handle<Entity>>> templates;
    std::vector<std::pair<std::string, std::unique_ptr<Asset>>> data;
    std::filesystem::path dataRoot;
};

Registry& Reg() {
    static Registry registry;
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
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
           path[folder.size()] == '/';
}

}  // namespace

Entity& Assets::CreateTemplate(std::string_view path) {
    const std::string key = Normalised(path);
    auto& templates = Reg().templates;
    for (auto it = templates.begin(); it != templates.end(); ++it) {
        if (it->first != key) continue;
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
        if (IsUnder(key, f)) out.push_back(key);
    }
    return out;
}

std::string Assets::PathOf(const Asset& asset) {
    for (const auto& [key, stored] : Reg().data) {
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
    if (r.dataRoot.empty()) r.dataRoot = OVT_ASSETS_DIR;
#endif
    return r.dataRoot;
}

bool Assets::IsSafePathPart(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return false;
    return part.find_first_of("/\\") == std::string_view::npos &&
           part.find('\0') == std::string_view::npos;
}

std::filesystem::path Assets::ResourcePath(std::string_view relative) {
    const std::filesystem::path rel(relative);
    bool safe = !relative.empty() && rel.is_relative();
    for (const auto& part : rel)
        safe = safe && IsSafePathPart(part.string());
    if (!safe) {
        Log::Error("Refused data path '" + std::string(relative) + "': it leaves the data folder");
        return {};
    }
    return DataRoot() / rel;
}

void Assets::Clear() {
    Registry& r = Reg();
    r.templates.clear();  // the template entities die with the engine's template store
    r.data.clear();
}

std::string Assets::LeafName(std::string_view path) {
    const std::string p = Normalised(path);
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

void Assets::StoreData(std::string_view path, std::unique_ptr<Asset> asset) {
    const std::string key = Normalised(path);
    auto& data = Reg().data;
    std::erase_if(data, [&](const auto& entry) { return entry.first == key; });
    data.emplace_back(key, std::move(asset));
}

Asset* Assets::FindData(std::string_view path) {
    for (const auto& [key, asset] : Reg().data) {
        if (key == path) return asset.get();
    }
    return nullptr;
}

std::vector<Asset*> Assets::DataUnder(std::string_view folder) {
    const std::string f = Normalised(folder);
    std::vector<Asset*> out;
    for (const auto& [key, asset] : Reg().data) {
        if (IsUnder(key, f)) out.push_back(asset.get());
    }
    return out;
}

void Assets::ReportMissing(std::string_view path, bool wrongType) {
    Log::Error(wrongType ? "The asset under '" + std::string(path) + "' is not of the asked type"
                         : "No asset is stored under '" + std::string(path) + "'");
}

}  // namespace eng
