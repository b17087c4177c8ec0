#pragma once

namespace holdout {

// Something a TimeService calls once per frame.
class IUpdater {
public:
    virtual ~IUpdater() = default;
    virtual void OnUpdate(float deltaTime) = 0;

protected:
    IUpdater() = default;
    IUpdater(const IUpdater&) = default;
    IUpdater& operator=(const IUpdater&) = default;
};

} // namespace holdout
