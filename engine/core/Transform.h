#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace holdout {

class GameObject;

// Position, rotation and scale of one GameObject, and its place in the hierarchy. The hierarchy is
// non-owning: the Scene owns every object; parents and children only point at each other.
class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}

    GameObject& GetGameObject() const { return *_gameObject; }

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& p) {
        _localPosition = p;
        MarkWorldStale();
    }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q) {
        _localRotation = glm::normalize(q);
        MarkWorldStale();
    }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s) {
        _localScale = s;
        MarkWorldStale();
    }
    Vec3 LocalEulerAngles() const { return math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) {
        _localRotation = math::FromEuler(degrees);
        MarkWorldStale();
    }

    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }
    // Scale as seen in the world, ignoring shear from rotated non-uniform parents.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * math::Forward; }
    Vec3 Right() const { return Rotation() * math::Right; }
    Vec3 Up() const { return Rotation() * math::Up; }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = math::Up);
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }

    Transform* Parent() const { return _parent; }
    // Keeps the world pose by default, as moving an object between parents in the editor does.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Finds a descendant by a slash-separated path of names relative to this transform ("Panel/Play").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

private:
    friend class Scene;
    void DetachFromParent();
    // The cached world matrix is stale once this transform or any ancestor moved or was reparented. A
    // stale transform's descendants are all stale too, so marking stops at the first one already stale.
    void MarkWorldStale() {
        if (_worldStale) {
            return;
        }
        _worldStale = true;
        for (Transform* child : _children) {
            child->MarkWorldStale();
        }
    }

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};
    mutable Mat4 _localToWorld{1.0f};
    mutable bool _worldStale = true;
};

} // namespace holdout
