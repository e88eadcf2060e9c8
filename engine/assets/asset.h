#pragma once

#include <string>
#include <utility>

#include "engine/core/object.h"

namespace eng {

// A data asset: shared, run-lifetime data (teams, tracks, tables) held by the asset registry and
// referenced through Handle<T>. Changes made to an asset last for the run.
class Asset : public Object {
public:
    Asset() = default;
    explicit Asset(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// A text file as an asset (for example a list of names, one per line).
class TextAsset : public Asset {
public:
    TextAsset() = default;
    TextAsset(std::string name, std::string text)
        : Asset(std::move(name)), text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace eng
