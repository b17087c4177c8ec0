#pragma once

namespace holdout {

// The hero's backpack as the other subsystems see it: the wave director reads both counts (the snapshot
// stores them, the results screen shows the jetons as the stage's earnings), and the hero stops payments
// into build pads while the joystick is held.
class IBackpack {
public:
    virtual ~IBackpack() = default;

    virtual int SoftResources() const = 0;
    virtual int Jetons() const = 0;
    virtual void CanSpend(bool value) = 0;
};

} // namespace holdout
