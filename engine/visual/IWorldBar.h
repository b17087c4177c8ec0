#pragma once

namespace holdout {

// A bar drawn over an object in the world (health, build progress). Any component can offer one by
// implementing this; the renderer finds it on the object and draws it over the object's position, so
// game code never depends on the renderer. A WorldBar component on the same object styles it.
class IWorldBar {
public:
    virtual ~IWorldBar() = default;
    virtual bool BarShown() const = 0;
    // 0..1.
    virtual float BarFill() const = 0;
    // World units above the object's position.
    virtual float BarHeight() const = 0;

protected:
    IWorldBar() = default;
    IWorldBar(const IWorldBar&) = default;
    IWorldBar& operator=(const IWorldBar&) = default;
};

} // namespace holdout
