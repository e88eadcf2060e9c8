#pragma once

#include "engine/physics/collider.h"

namespace eng {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    Vec3 Centre() const { return centre_; }
    void SetCentre(Vec3 centre);
    // Full edge lengths in local units; negative values are taken as their size.
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

    detail::ShapeParts BuildShape(Vec3 scale, bool forDynamicBody) const override;

private:
    Vec3 centre_{};
    Vec3 size_{1, 1, 1};
};

}  // namespace eng
