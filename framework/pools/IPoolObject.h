#pragma once

namespace holdout {

// Something recycled through a pool. It is told when it is parked (hide or switch itself off) and when
// it is handed out again (show or switch itself on), in that order.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual void OnEnterPool() = 0;
    virtual void OnExitPool() = 0;

protected:
    IPoolObject() = default;
    IPoolObject(const IPoolObject&) = default;
    IPoolObject& operator=(const IPoolObject&) = default;
};

} // namespace holdout
