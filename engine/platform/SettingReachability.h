#pragma once

#include "engine/platform/IReachability.h"

namespace holdout {

// A desktop cannot tell a phone's connection state apart usefully, so reachability is a setting
// (settings/device.json, "internetReachable"), and tests or tools may switch it while the game runs.
class SettingReachability final : public IReachability {
public:
    explicit SettingReachability(bool reachable = true) : _reachable(reachable) {}

    bool IsInternetReachable() const override { return _reachable; }
    void SetReachable(bool reachable) { _reachable = reachable; }

private:
    bool _reachable;
};

} // namespace holdout
