#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"

namespace eng {

// The run-lifetime registry of templates (entity trees that are copied with Instantiate) and data
// assets, by resource path ("PlayerVehicles/Superstock"). Content creates them once per run.
class Assets {
public:
    // A new template entity stored under `path`; its last path part is its name. Add its
    // components and children right away; they never wake. Replaces a template of the same path.
    static Entity& CreateTemplate(std::string_view path);
    // An empty handle and a logged error when nothing is stored under `path`.
    static Handle<Entity> LoadTemplate(std::string_view path);
    static bool HasTemplate(std::string_view path);

    template <class T, class... Args>
    static T& CreateData(std::string_view path, Args&&... args) {
        auto asset = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *asset;
        if (ref.Name().empty()) ref.SetName(LeafName(path));
        StoreData(path, std::move(asset));
        return ref;
    }
    template <class T>
    static Handle<T> Load(std::string_view path) {
        Asset* found = FindData(path);
        auto* typed = dynamic_cast<T*>(found);
        if (typed == nullptr) ReportMissing(path, found != nullptr);
        return Handle<T>(typed);
    }
    template <class T>
    static std::vector<Handle<T>> LoadAll(std::string_view folder) {
        std::vector<Handle<T>> out;
        for (Asset* a : DataUnder(folder)) {
            if (auto* typed = dynamic_cast<T*>(a)) out.emplace_back(typed);
        }
        return out;
    }
    static bool HasData(std::string_view path);
    // Paths stored under a folder ("PlayerVehicles"), templates and data, in creation order.
    static std::vector<std::string> PathsUnder(std::string_view folder);
    // The path a data asset or a template is stored under, so that a reference to it can be
    // written down and loaded again; empty when it is not in the registry.
    static std::string PathOf(const Asset& asset);
    static std::string TemplatePathOf(const Entity& templ);

    // The folder data files are read from: the project's assets folder unless set.
    static void SetDataRoot(std::filesystem::path root);
    static const std::filesystem::path& DataRoot();
    // A data file inside the data root. Refuses (empty result, logged error) paths that climb
    // out of the root or are absolute.
    static std::filesystem::path ResourcePath(std::string_view relative);

    // A resource path part must not be able to name anything outside its folder.
    static bool IsSafePathPart(std::string_view part);

    static void Clear();

private:
    static std::string LeafName(std::string_view path);
    static void StoreData(std::string_view path, std::unique_ptr<Asset> asset);
    static Asset* FindData(std::string_view path);
    static std::vector<Asset*> DataUnder(std::string_view folder);
    static void ReportMissing(std::string_view path, bool wrongType);
};

}  // namespace eng
