/*
 * Keeps a local pose and works out world values on request by recursing up the parent links, so a
 * parent's move can leave no stale copy. World setters convert their argument into the parent's
 * space and end in the local setters, which store it and call MarkChanged for the counters that
 * other systems poll. SetParent reads the world pose, relinks, puts the pose back, then leaves
 * scene, destruction and active state to Lifecycle.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace eng {
namespace {

// A zero divisor gives 0 instead of infinity or NaN, so a flattened axis stays finite: (4, 3, 5)
// by (2, 0, 1) gives (2, 0, 5).
Vec3 SafeDivide(Vec3 v, Vec3 s) {
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

}  // namespace

void Transform::MarkChanged() {
    // Children's counters are left alone: Version() adds up the chain, so a bump here shows in
    // every descendant without a walk down the tree.
    ++links_.version;
    if (links_.watched) ++watchedMoves_;
}

void Transform::Watch() {
    // Stopping at the first watched transform is enough, because everything above it is watched
    // already. SetParent keeps that true by watching the new parent.
    for (Transform* t = this; t != nullptr && !t->links_.watched; t = t->links_.parent)
        t->links_.watched = true;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = Quat::Normalize(q);
    MarkChanged();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkChanged();
}

Vec3 Transform::Position() const {
    return links_.parent == nullptr ? localPosition_
                                    : links_.parent->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(links_.parent == nullptr ? p : links_.parent->InverseTransformPoint(p));
}

Quat Transform::Rotation() const {
    return links_.parent == nullptr ? localRotation_ : links_.parent->Rotation() * localRotation_;
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(links_.parent == nullptr ? q : Quat::Inverse(links_.parent->Rotation()) * q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::RestorePositionAndRotation(Vec3 p, Quat q) {
    if (links_.parent != nullptr) {
        SetPositionAndRotation(p, q);
        return;
    }
    // Written straight to the fields because SetLocalRotation would normalize. Under a parent the
    // pose must be converted anyway, hence the ordinary path above.
    localPosition_ = p;
    localRotation_ = q;
    MarkChanged();
}

// Multiplies scales axis by axis and ignores the rotations between them, so for a rotated child of
// an unevenly scaled parent it is an approximation.
Vec3 Transform::LossyScale() const {
    return links_.parent == nullptr ? localScale_
                                    : Vec3::Scale(links_.parent->LossyScale(), localScale_);
}

void Transform::SetForward(Vec3 direction) {
    if (direction.SqrMagnitude() > 0) SetRotation(Quat::LookRotation(direction, Vec3::Up()));
}

// Applies scale, rotation, then position, and passes the result up as a point in the parent's
// space. For an unrotated root at (10, 0, 0) with scale 2, local (1, 0, 0) becomes (12, 0, 0).
Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec3 inParent = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
    return links_.parent == nullptr ? inParent : links_.parent->TransformPoint(inParent);
}

// Undoes TransformPoint in reverse: the outermost parent first, then this position, rotation and
// scale. With the same numbers x goes from 12 to 2 to 1. An axis scaled to 0 comes back as 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent =
        links_.parent == nullptr ? world : links_.parent->InverseTransformPoint(world);
    return SafeDivide(Quat::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vec3 Transform::TransformVector(Vec3 local) const {
    const Vec3 inParent = localRotation_ * Vec3::Scale(localScale_, local);
    return links_.parent == nullptr ? inParent : links_.parent->TransformVector(inParent);
}

Vec3 Transform::InverseTransformVector(Vec3 world) const {
    const Vec3 inParent =
        links_.parent == nullptr ? world : links_.parent->InverseTransformVector(world);
    return SafeDivide(Quat::Inverse(localRotation_) * inParent, localScale_);
}

Mat4 Transform::LocalToWorldMatrix() const {
    const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    return links_.parent == nullptr ? local : links_.parent->LocalToWorldMatrix() * local;
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 direction = target - Position();
    if (direction.SqrMagnitude() > 0) SetRotation(Quat::LookRotation(direction, worldUp));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    const Quat q = Quat::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; on the left, as below,
        // about the world's.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    const Quat q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat q = Quat::AngleAxis(degrees, axis);
    // Turns the offset from the point, then adds the point back: at (3, 0, 0) around (1, 0, 0), a
    // half turn about an axis square to the offset takes (2, 0, 0) to (-2, 0, 0) and ends at (-1,
    // 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::Translate(Vec3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == links_.parent) return;
    // A loop in the links would keep the walks up the parents from ever ending. IsChildOf counts a
    // transform as its own child.
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("Cannot parent '" + Name() + "' under its own child '" + parent->Name() + "'");
        return;
    }
    Entity& self = GetEntity();
    if (parent != nullptr && parent->GetEntity().IsTemplate() != self.IsTemplate()) {
        Log::Error("Cannot parent '" + Name() + "' across a template and a playing scene");
        return;
    }
    // A dying tree is freed as a whole; an entity leaving it would be left half-dead.
    if (self.IsDestroyed()) {
        Log::Error("Cannot reparent '" + Name() + "': it is being destroyed");
        return;
    }
    // Read before the links change, as these walk the old parent chain.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    if (links_.parent != nullptr) links_.parent->RemoveChild(this);
    links_.parent = parent;
    if (links_.parent != nullptr) {
        links_.parent->links_.children.push_back(this);
        if (links_.watched) links_.parent->Watch();
    }
    if (worldPositionStays) {
        // The fields are set directly, so the whole re-parenting counts as one change. Scale is
        // divided per axis: world 6 under a parent of 2 becomes 3.
        localPosition_ = links_.parent == nullptr
                             ? worldPosition
                             : links_.parent->InverseTransformPoint(worldPosition);
        localRotation_ = links_.parent == nullptr
                             ? worldRotation
                             : Quat::Inverse(links_.parent->Rotation()) * worldRotation;
        localScale_ = links_.parent == nullptr
                          ? worldScale
                          : SafeDivide(worldScale, links_.parent->LossyScale());
    }
    // Needed even when the local pose is kept, since a new parent can change the world pose.
    MarkChanged();
    if (links_.parent != nullptr && &links_.parent->GetEntity().GetScene() != &self.GetScene()) {
        detail::Lifecycle::MoveTree(self, links_.parent->GetEntity().GetScene());
    }
    // Joining a dying tree, it dies with it (with its callbacks, at the end of the frame).
    if (links_.parent != nullptr && links_.parent->GetEntity().IsDestroyed()) {
        detail::Lifecycle::MarkDestroyed(self);
        return;
    }
    detail::Lifecycle::RefreshActive(self);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->links_.parent != nullptr)
        t = t->links_.parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->links_.parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Goes down one level per name and takes the first match in sibling order: "Arm/Hand" looks for
// Arm among the children, then Hand among Arm's. An empty path never leaves this transform and
// gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->links_.children) {
            if (child->Name() == name) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

int Transform::SiblingIndex() const {
    if (links_.parent == nullptr) return 0;
    const auto& siblings = links_.parent->links_.children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (links_.parent == nullptr) return;
    auto& siblings = links_.parent->links_.children;
    // Taken out first, so the index counts the remaining siblings: in A, B, C, moving A to 2
    // leaves B, C and then gives B, C, A. Negative indices become 0 and large ones the end.
    std::erase(siblings, this);
    const size_t at =
        std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() {
    if (links_.parent != nullptr)
        SetSiblingIndex(static_cast<int>(links_.parent->links_.children.size()));
}

void Transform::DetachChildren() {
    if (GetEntity().IsDestroyed()) {
        Log::Error("Cannot detach the children of '" + Name() + "': it is being destroyed");
        return;
    }
    for (Transform* child : Children())
        child->SetParent(nullptr, true);
}

void Transform::RemoveChild(Transform* child) {
    std::erase(links_.children, child);
}

}  // namespace eng
