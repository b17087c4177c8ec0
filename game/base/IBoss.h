#pragma once

namespace holdout {

// What the wave director needs of a stage's boss: it wakes it after the last wave.
class IBoss {
public:
    virtual ~IBoss() = default;
    virtual void Activate() = 0;
};

} // namespace holdout
