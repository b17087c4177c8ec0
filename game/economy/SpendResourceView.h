#pragma once

#include <functional>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Button;
class GameObject;
class Text;
struct ShowSpendResourceUI;

// A purchase prompt: a product name, its price, and a button that buys and closes the prompt.
class SpendResourceView : public InjectedMono {
    HOLDOUT_INJECTED(SpendResourceView, InjectedMono)

public:
    static void DescribeInjection(InjectionTable<SpendResourceView>& t);
    static void Describe(TypeBuilder<SpendResourceView>& t);

private:
    void OnShowSpendResourceUI(const ShowSpendResourceUI& signal);

    Ref<GameObject> _panel;
    Ref<Text> _productName;
    Ref<Text> _productPrice;
    Ref<Button> _button;
};

} // namespace holdout
