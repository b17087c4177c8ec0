#pragma once

#include <string>
#include <utility>

#include "engine/core/Object.h"

namespace holdout {

// A configuration asset by id, as a field: `"_config": "wave.stage1"`, checked at load to be an A.
// Assets are owned by the content database, which outlives every scene and everything in it, so a
// plain pointer is enough here (unlike Ref, nothing can destroy an asset while the game runs).
template <typename A> class AssetRef {
public:
    AssetRef() = default;
    AssetRef(const A* asset, std::string id) : _asset(asset), _id(std::move(id)) {}

    const A* Get() const { return _asset; }
    // The asset's stable id: what a save stores to find the same asset after a restart.
    const std::string& Id() const { return _id; }
    bool IsEmpty() const { return _asset == nullptr; }
    explicit operator bool() const { return _asset != nullptr; }

    const A* operator->() const { return &Checked(); }
    const A& operator*() const { return Checked(); }
    const A& Checked() const {
        if (_asset == nullptr) {
            throw MissingReferenceError("empty asset reference");
        }
        return *_asset;
    }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a._asset == b._asset; }

private:
    const A* _asset = nullptr;
    std::string _id;
};

} // namespace holdout
