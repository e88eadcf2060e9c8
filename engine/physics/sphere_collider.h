#pragma once

#include "engine/physics/collider.h"

namespace eng {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    Vec3 Centre() const { return centre_; }
    void SetCentre(Vec3 centre);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    // The radius scales by the largest axis of the scale.
    detail::ShapeParts BuildShape(Vec3 scale, bool forDynamicBody) const override;

private:
    Vec3 centre_{};
    float radius_ = 0.5f;
};

}  // namespace eng
