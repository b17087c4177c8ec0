#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace holdout {

class Engine;

// One loaded scene: owns its objects, keeps the root order, and delivers the lifecycle callbacks.
// The engine drives it in the order of engine/core/FrameOrder.h.
class Scene {
public:
    Scene(Engine& engine, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return *_engine; }
    int BuildIndex() const { return _buildIndex; }
    const std::string& Name() const { return _name; }

    // A new, active, empty object. In a running scene its behaviours wake as they are added.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Content building: objects stay silent (no callbacks) until FinishConstruction is called on the
    // roots of what was built, so every field and reference is set before anything wakes.
    GameObject& CreateUnderConstruction(std::string name, Transform* parent);
    void FinishConstruction(const std::vector<GameObject*>& builtRoots);

    // Deferred to the end of the frame; the object and its children then run OnDisable and OnDestroy.
    void Destroy(GameObject& object);
    void Destroy(GameObject& object, double delaySeconds);
    void Destroy(Component& component);

    const std::vector<Transform*>& Roots() const { return _roots; }
    size_t ObjectCount() const { return _objects.size(); }
    // Path from a root, slash separated: "Canvas/Panel/Play". Inactive objects included.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

    // Components of type T on active objects, in hierarchy order (roots in order, depth first).
    template <typename T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const Transform* root : _roots) {
            root->GetGameObject().CollectInChildren(out, false);
        }
        return out;
    }
    template <typename T> T* FindObjectOfType() const {
        for (const Transform* root : _roots) {
            if (!root->GetGameObject().ActiveInHierarchy()) {
                continue;
            }
            if (auto* t = root->GetGameObject().GetComponentInChildren<T>(false)) {
                return t;
            }
        }
        return nullptr;
    }

    // Engine-driven steps.
    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void ProcessDestroys();
    void ApplicationPause(bool paused);
    // Destroys every object with its callbacks; the scene is empty afterwards.
    void Unload();
    bool IsLoaded() const { return !_unloading; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    GameObject& NewObject(std::string name, Transform* parent, bool constructing);
    void Reparent(Transform& child, Transform* parent);
    int RootIndex(const Transform& t) const;
    void OnComponentAttached(GameObject& owner, Component& component);
    void OnActiveChanged(GameObject& object);
    void Activate(Behaviour& b);
    void Deactivate(Behaviour& b);
    void SetBehaviourEnabled(Behaviour& b, bool enabled);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RefreshHierarchyFlags(GameObject& object, std::vector<GameObject*>& changed);
    void UnregisterBehaviour(Behaviour& b);
    void CompactBehaviours();
    template <typename F> void ForEachTicking(Behaviour::TickPhase phase, F&& call, const char* what);
    void RebuildTickList(Behaviour::TickPhase phase);

    Engine* _engine;
    int _buildIndex;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots;
    std::vector<Behaviour*> _behaviours; // tick order; destroyed entries are null until compacted
    bool _behavioursDirty = false;
    // Per tick phase, the indexes into _behaviours (in tick order) of those whose type has that callback.
    // A destroyed behaviour reads as null through _behaviours until compaction, which makes every list
    // stale; a list is rebuilt only at the start of its walk.
    struct TickList {
        std::vector<size_t> entries;
        bool stale = true;
    };
    std::array<TickList, 3> _tickLists;
    std::vector<Ref<Behaviour>> _pendingStart;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    struct DelayedDestroy {
        double at;
        Ref<GameObject> object;
    };
    std::vector<DelayedDestroy> _delayedDestroys;
    bool _unloading = false;
};

} // namespace holdout
