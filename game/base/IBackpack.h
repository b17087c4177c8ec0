#pragma once

namespace holdout {

// What the wave director reads of the hero's backpack: the snapshot stores both counts, and the results
// screen shows the jetons as the stage's earnings.
class IBackpack {
public:
    virtual ~IBackpack() = default;

    virtual int SoftResources() const = 0;
    virtual int Jetons() const = 0;
};

} // namespace holdout
