/*
 * Numbers the menu screens, from Main at 0 to Shop at 2.
 */
#pragma once

namespace holdout {

enum class MenuID : int {
    Main = 0,
    Inventory = 1,
    Shop = 2,
};

} // namespace holdout
