/*
 * Gathers the defences on the direct children once, settles their save indices, and then answers
 * questions about them by walking that list. Each answer is worked out afresh from the current
 * health and constructed state, so nothing has to be kept in step when a defence changes. The
 * handles may outlive their objects, so the queries skip empty ones.
 */
#include "game/allies/ConstructableObjectsHandler.h"

#include <map>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RandomService.h"
#include "engine/core/Transform.h"
#include "game/allies/ConstructableObject.h"

namespace holdout {

void ConstructableObjectsHandler::Describe(TypeBuilder<ConstructableObjectsHandler>& t) {
    t.Field("_numberObjectsFrom", &ConstructableObjectsHandler::_numberObjectsFrom).Min(-1.0);
}

void ConstructableObjectsHandler::Awake() {
    InjectedMono::Awake();
    _constructableObjects.clear();
    for (Transform* child : GetTransform().Children()) {
        if (auto* object = child->GetGameObject().GetComponent<ConstructableObject>()) {
            _constructableObjects.emplace_back(object);
        }
    }
    // Numbering comes before the duplicate check below, which therefore sees the final indices.
    // Starting from 10, three defences get 10, 11 and 12, replacing whatever content gave them.
    if (_numberObjectsFrom >= 0) {
        int index = _numberObjectsFrom;
        for (const Ref<ConstructableObject>& object : _constructableObjects) {
            object->SetObjIndex(index++);
        }
    }
    // The saved stage restores a defence by its index; two sharing one would be restored together.
    std::map<int, int> seen;
    for (const Ref<ConstructableObject>& object : _constructableObjects) {
        // Comparing with exactly 2 gives one warning for each shared index, even when three or
        // more defences have it.
        if (++seen[object->ObjIndex()] == 2) {
            Log::Warning("Constructable objects under '{}' share save index {}", GetGameObject().Name(),
                         object->ObjIndex());
        }
    }
}

bool ConstructableObjectsHandler::IsFenceConstructed() const {
    int fences = 0;
    for (const Ref<ConstructableObject>& object : _constructableObjects) {
        if (object && object->Type() == ConstructableObjectType::Fence) {
            ++fences;
        }
    }
    // With 30 fences the share is 4.5, cut to 4, so the fourth broken fence brings the line down.
    // With 4 fences it is 0.6, cut to 0, and the first broken one is already enough because the
    // count is raised before it is compared.
    const int limit = static_cast<int>(static_cast<float>(fences) * BrokenFenceShare);
    int broken = 0;
    for (const Ref<ConstructableObject>& object : _constructableObjects) {
        // An unbuilt fence has health 0 and so counts as broken too.
        if (object && object->Type() == ConstructableObjectType::Fence && object->Health() < BrokenFenceFraction) {
            if (++broken >= limit) {
                return false;
            }
        }
    }
    return true;
}

ConstructableObject* ConstructableObjectsHandler::ReturnObjectByTypeAndDistance(ConstructableObjectType type,
                                                                                bool constructed,
                                                                                Vec3 referencePos) const {
    ConstructableObject* nearest = nullptr;
    // Starting from the range instead of infinity makes the comparison below enforce the limit as
    // well.
    float nearestDistance = NearestSearchRange;
    for (const Ref<ConstructableObject>& ref : _constructableObjects) {
        ConstructableObject* object = ref.Get();
        if (object == nullptr || object->Type() != type || object->Constructed() != constructed) {
            continue;
        }
        // Strictly nearer only, so the earlier of two equally near ones stays.
        const float distance = glm::distance(object->Position(), referencePos);
        if (distance < nearestDistance) {
            nearest = object;
            nearestDistance = distance;
        }
    }
    return nearest;
}

ConstructableObject* ConstructableObjectsHandler::ReturnObjectByType(ConstructableObjectType type, bool constructed) {
    std::vector<ConstructableObject*> matches;
    for (const Ref<ConstructableObject>& ref : _constructableObjects) {
        ConstructableObject* object = ref.Get();
        if (object != nullptr && object->Type() == type && object->Constructed() == constructed) {
            matches.push_back(object);
        }
    }
    // Returning here keeps the draw below from being asked for an index out of an empty range.
    if (matches.empty()) {
        return nullptr;
    }
    // Range leaves out its upper bound, so the size itself is never drawn and the index stays
    // valid.
    return matches[static_cast<std::size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(matches.size())))];
}

} // namespace holdout
