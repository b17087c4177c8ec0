/*
 * Rewrites the counter labels from the totals carried in each signal, so no count is kept here.
 */
#include "game/economy/ResourceView.h"

#include <string>

#include "engine/content/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/base/signals/EconomySignals.h"

namespace holdout {

void ResourceView::DescribeInjection(InjectionTable<ResourceView>& t) {
    t.Sub(&ResourceView::OnUpdateResourceView);
}

void ResourceView::Describe(TypeBuilder<ResourceView>& t) {
    t.Field("_resourceText", &ResourceView::_resourceText);
    t.Field("_jetonText", &ResourceView::_jetonText);
}

// The struct keyword is needed: inside the class, the method of the same name hides the signal
// type.
void ResourceView::OnUpdateResourceView(const struct OnUpdateResourceView& signal) {
    if (Text* text = _resourceText.Get()) {
        text->SetText(std::to_string(signal.ResourceCount));
    }
    if (Text* text = _jetonText.Get()) {
        text->SetText(std::to_string(signal.JetonCount));
    }
}

} // namespace holdout
