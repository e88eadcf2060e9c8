#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace eng {

enum class Space { World, Self };

// Position, rotation and scale of an entity, relative to its parent. Every entity has exactly one.
// World values are derived from the parent chain on request, so they are always current.
class Transform final : public Component {
public:
    Transform() = default;
    // A copy takes the local pose; the tree links are made by whoever builds the copy.
    Transform(const Transform& other) = default;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);
    // Puts back a pose read from a transform. Setting a rotation normalizes it, which can move
    // the last bit of one already of unit length; a root takes this one as it was read, so a
    // recorded pose set again is the same to the bit.
    void RestorePositionAndRotation(Vec3 p, Quat q);
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    // Turns the transform so its forward axis points along `direction`.
    void SetForward(Vec3 direction);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Quat::Inverse(Rotation()) * world; }
    Vec3 TransformVector(Vec3 local) const;
    Vec3 InverseTransformVector(Vec3 world) const;
    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());
    void LookAt(const Transform& target, Vec3 worldUp = Vec3::Up()) {
        LookAt(target.Position(), worldUp);
    }
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void Translate(Vec3 delta, Space space = Space::Self);

    Transform* Parent() const { return links_.parent; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local one. Refused
    // (logged) for an entity being destroyed; under a parent being destroyed, the entity is
    // destroyed with it.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;
    int ChildCount() const { return static_cast<int>(links_.children.size()); }
    Transform& GetChild(int index) const { return *links_.children.at(static_cast<size_t>(index)); }
    // A copy, so reparenting while iterating it visits every child once.
    std::vector<Transform*> Children() const { return links_.children; }
    // A child by name, or a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Bumped by every change of this transform or of a parent; lets other systems (physics,
    // rendering) notice a move without comparing poses.
    uint64_t Version() const {
        uint64_t version = 0;
        for (const Transform* t = this; t != nullptr; t = t->links_.parent)
            version += t->links_.version;
        return version;
    }
    // From now on a change of this transform, or of any of its parents, is a watched move; the
    // watch goes along when the transform is given another parent, and lasts its life (a parent
    // it leaves stays watched).
    void Watch();
    // Counts every watched move in the run: a system that copies some transforms' poses
    // (physics) watches them and can tell at once that none of them moved since it last looked,
    // however much else moved.
    static uint64_t WatchedMovesSoFar() { return watchedMoves_; }

private:
    friend class Entity;
    friend class detail::Lifecycle;
    void MarkChanged();
    void RemoveChild(Transform* child);

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    // Where the transform sits in its tree; a copy is linked by whoever builds it.
    struct Links {
        Transform* parent = nullptr;  // entities in a tree die together, so links never dangle
        std::vector<Transform*> children;
        uint64_t version = 0;
        bool watched = false;  // and then so are all its parents
    };
    NotCopied<Links> links_;
    static constinit inline uint64_t watchedMoves_ = 0;
};

}  // namespace eng
