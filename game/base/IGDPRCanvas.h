#pragma once

#include <functional>

namespace holdout {

// The consent panel the start-up scene opens on a first launch and closes once consent is given.
class IGDPRCanvas {
public:
    virtual ~IGDPRCanvas() = default;

    // Shows the panel; `onClickedAccept` runs when the player accepts.
    virtual void ShowContainer(std::function<void()> onClickedAccept) = 0;
    // Hides the panel; `onHide` runs once it is gone.
    virtual void HideContainer(std::function<void()> onHide) = 0;
};

} // namespace holdout
