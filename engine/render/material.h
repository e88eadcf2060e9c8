#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace eng {

// How a surface is drawn: a shader by name, properties by name (floats, colours, textures) and the
// shader keywords switched on. The colour is the property "_Color" and the main texture
// "_MainTex". A material asset is shared by every renderer that uses it; a renderer's own copy
// comes from MeshRenderer::GetMaterial. Version() is bumped by every change.
class Material : public Asset {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr std::string_view kDefaultShader = "Standard";

    Material() = default;
    explicit Material(std::string name, std::string shader = std::string(kDefaultShader));
    // A copy is a new material with the same shader, properties and keywords.
    Material(const Material& other) = default;

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader);

    Color GetColor() const { return GetColor(kColor); }
    void SetColor(Color color) { SetColor(kColor, color); }
    Handle<Texture> MainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(Handle<Texture> texture) { SetTexture(kMainTexture, texture); }

    // Reading a property that was never set gives 0, white or an empty texture.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    Handle<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Handle<Texture> value);
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return keywords_; }

    // For the front end: every property that was set, in the order first set.
    const std::vector<std::pair<std::string, float>>& Floats() const { return floats_; }
    const std::vector<std::pair<std::string, Color>>& ColorProperties() const { return colors_; }
    const std::vector<std::pair<std::string, Handle<Texture>>>& Textures() const {
        return textures_;
    }

    uint64_t Version() const { return version_; }

private:
    void Touch() { ++version_; }

    std::string shader_{kDefaultShader};
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, Handle<Texture>>> textures_;
    std::vector<std::string> keywords_;
    uint64_t version_ = 0;
};

}  // namespace eng
