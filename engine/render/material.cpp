/*
 * Stores material properties in one list of name and value per type, searched from the front by
 * the two templates at the top. Getters turn a miss into a default, and each property setter
 * stores and then bumps the version through Touch. Keywords are a list without duplicates, where
 * asking for the state a keyword already has changes nothing.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace eng {
namespace {

// The pointer aims into the vector, so a later StoreProperty that appends may leave it dangling;
// the getters copy the value out at once.
template <class T>
const T* FindProperty(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (const auto& [key, value] : list) {
        if (key == name) return &value;
    }
    return nullptr;
}

template <class T>
void StoreProperty(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    for (auto& [key, stored] : list) {
        if (key == name) {
            // Overwriting in place keeps the property at its first-set position, the order the
            // front end reads the lists in.
            stored = value;
            return;
        }
    }
    list.emplace_back(std::string(name), value);
}

}  // namespace

Material::Material(std::string name, std::string shader)
    : Asset(std::move(name)), shader_(std::move(shader)) {}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    Touch();
}

float Material::GetFloat(std::string_view name) const {
    const float* found = FindProperty(floats_, name);
    return found != nullptr ? *found : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    StoreProperty(floats_, name, value);
    Touch();
}

Color Material::GetColor(std::string_view name) const {
    const Color* found = FindProperty(colors_, name);
    return found != nullptr ? *found : Color::White();
}

void Material::SetColor(std::string_view name, Color value) {
    StoreProperty(colors_, name, value);
    Touch();
}

Handle<Texture> Material::GetTexture(std::string_view name) const {
    const Handle<Texture>* found = FindProperty(textures_, name);
    return found != nullptr ? *found : Handle<Texture>();
}

void Material::SetTexture(std::string_view name, Handle<Texture> value) {
    StoreProperty(textures_, name, value);
    Touch();
}

// Each type has its own list, so one name can be a float and a colour at once; a hit in any list
// counts.
bool Material::HasProperty(std::string_view name) const {
    return FindProperty(floats_, name) != nullptr || FindProperty(colors_, name) != nullptr ||
           FindProperty(textures_, name) != nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
    if (IsKeywordEnabled(keyword)) return;
    keywords_.emplace_back(keyword);
    Touch();
}

void Material::DisableKeyword(std::string_view keyword) {
    const auto it = std::find(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    Touch();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace eng
