#pragma once
// Scrolls the scroll view on its own object so that a chosen child sits in the middle
// of the visible area (the mask's rectangle). One scroll at a time: a new request
// stops the one in progress, whose completion is then never called.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <functional>

namespace Brasswick::UI {

class ScrollRectEnsureVisible : public Engine::ComponentImpl<ScrollRectEnsureVisible> {
public:
    // The visible area; found on this object or below (a mask, else a rectangular
    // clipping mask) when not set.
    Engine::Ref<Engine::RectTransform> MaskTransform;
    float ScrollDuration = 0.75f;

    void Awake() override;
    // Waits two frames for the layout to settle, then scrolls (from the current
    // position, or from the top left) over ScrollDuration and calls onComplete.
    void CenterOnItem(Engine::RectTransform* target, bool fromCurrent, std::function<void()> onComplete = {});

    ENGINE_JSON_BASE(ScrollRectEnsureVisible, MaskTransform, ScrollDuration)

private:
    void FindParts();
    Engine::Task<void> Center(Engine::Ref<Engine::RectTransform> target, bool fromCurrent,
                              std::function<void()> onComplete);

    Engine::Ref<Engine::ScrollRect> _scrollRect;
    Engine::Ref<Engine::RectTransform> _scrollTransform;
};

} // namespace Brasswick::UI
