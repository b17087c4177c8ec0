/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * up the parent chain. The world matrix is cached behind a stale flag, so code that changes a
 * local value or the parent must call MarkWorldStale afterwards. Changes of parent go through the
 * scene's Reparent, which updates both child lists, the root list and the active flags.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace holdout {

Mat4 Transform::LocalToWorldMatrix() const {
    // Positions of children, bars and probes ask for their parents' matrices many times a frame while
    // the parents move at most once a step.
    if (_worldStale) {
        // Read right to left: a point is scaled, then rotated, then moved, so the position is not
        // affected by the object's own scale.
        const Mat4 local = glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                           glm::scale(Mat4(1.0f), _localScale);
        _localToWorld = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _worldStale = false;
    }
    return _localToWorld;
}

Vec3 Transform::Position() const {
    // Uses only the parent's matrix, since an object's own rotation and scale do not move its
    // origin.
    return _parent ? Vec3(_parent->LocalToWorldMatrix() * Vec4(_localPosition, 1.0f)) : _localPosition;
}

void Transform::SetPosition(const Vec3& world) {
    _localPosition = _parent ? Vec3(_parent->WorldToLocalMatrix() * Vec4(world, 1.0f)) : world;
    MarkWorldStale();
}

Quat Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quat& world) {
    // Removes the parent's rotation from the left, the inverse of how Rotation composes it.
    // Normalising stops rounding errors from building up over repeated sets.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * world : world);
    MarkWorldStale();
}

// A plain product per axis that ignores rotation, so it is only approximate when a rotated child
// sits under an unevenly scaled parent.
Vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 direction = worldTarget - Position();
    // A target at practically the same point gives no direction to face, so the rotation is left
    // as it was.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    SetRotation(math::LookRotation(direction, worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(*this))) {
        return; // a cycle would make the hierarchy unwalkable
    }
    // Read before Reparent, because afterwards these would be computed through the new parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    _gameObject->GetScene().Reparent(*this, parent);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = _parent ? _parent->LossyScale() : Vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. A zero parent
        // scale cannot be divided out, so that axis becomes 0.
        _localScale = Vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                           parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                           parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f);
        MarkWorldStale();
    }
}

void Transform::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
        MarkWorldStale();
    }
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        return _gameObject->GetScene().RootIndex(*this);
    }
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

// Follows the first child with a matching name at each level and does not go back to try a later
// namesake. Inactive children match too, and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->_children) {
            if (child->_gameObject->Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

// Counts a transform as a child of itself, because the walk starts at this.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) {
        t = t->_parent;
    }
    return *t;
}

} // namespace holdout
