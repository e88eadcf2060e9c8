#pragma once

#include "engine/physics/collider.h"

namespace eng {

class CapsuleCollider final : public Collider {
public:
    enum Axis { kX = 0, kY = 1, kZ = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    Vec3 Centre() const { return centre_; }
    void SetCentre(Vec3 centre);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included; a height below twice the radius gives a sphere.
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    // 0 = X, 1 = Y, 2 = Z; others log an error and keep the axis.
    void SetDirection(int axis);

    detail::ShapeParts BuildShape(Vec3 scale, bool forDynamicBody) const override;

private:
    Vec3 centre_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = kY;
};

}  // namespace eng
