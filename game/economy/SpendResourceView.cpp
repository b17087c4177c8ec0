/*
 * Shows or hides the purchase prompt as each signal asks, filling in the texts and wiring the
 * button to the action the signal brought. Pressing the button runs that action and then hides the
 * panel.
 */
#include "game/economy/SpendResourceView.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/signals/EconomySignals.h"

namespace holdout {

void SpendResourceView::DescribeInjection(InjectionTable<SpendResourceView>& t) {
    t.Sub(&SpendResourceView::OnShowSpendResourceUI);
}

void SpendResourceView::Describe(TypeBuilder<SpendResourceView>& t) {
    t.Field("_panel", &SpendResourceView::_panel);
    t.Field("_productName", &SpendResourceView::_productName);
    t.Field("_productPrice", &SpendResourceView::_productPrice);
    t.Field("_button", &SpendResourceView::_button);
}

void SpendResourceView::OnShowSpendResourceUI(const ShowSpendResourceUI& signal) {
    if (GameObject* panel = _panel.Get()) {
        panel->SetActive(signal.show);
    }
    Button* button = _button.Get();
    if (button != nullptr) {
        // Done for hiding as well as showing. Without it listeners would pile up, and one press
        // would also run the purchases of earlier prompts.
        button->RemoveAllListeners();
    }
    if (!signal.show) {
        return;
    }
    if (Text* name = _productName.Get()) {
        name->SetText(signal.productName);
    }
    if (Text* price = _productPrice.Get()) {
        price->SetText(signal.productPrice);
    }
    if (button != nullptr) {
        Ref<GameObject> panel = _panel;
        // Action and panel are captured by value because the press comes after the signal
        // reference has ended.
        button->AddListener(
            [action = signal.action, panel] {
                if (action) {
                    action();
                }
                if (panel) {
                    panel->SetActive(false);
                }
            },
            Ref<Object>(this));
    }
}

} // namespace holdout
