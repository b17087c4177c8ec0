/*
 * Holds the two label references that a totals signal writes to, filled from scene fields or
 * through SetLabels.
 */
#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Text;
struct OnUpdateResourceView;

// The HUD's two counters: resources carried and jetons collected.
class ResourceView : public InjectedMono {
    HOLDOUT_INJECTED(ResourceView, InjectedMono)

public:
    static void DescribeInjection(InjectionTable<ResourceView>& t);
    static void Describe(TypeBuilder<ResourceView>& t);

    // Serves a view built in code. Both references are replaced together, and a null one only
    // leaves its own counter unwritten.
    void SetLabels(Ref<Text> resourceText, Ref<Text> jetonText) {
        _resourceText = resourceText;
        _jetonText = jetonText;
    }

private:
    void OnUpdateResourceView(const OnUpdateResourceView& signal);

    Ref<Text> _resourceText;
    Ref<Text> _jetonText;
};

} // namespace holdout
