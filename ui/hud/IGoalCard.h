#pragma once
// What the rewards dialog needs of the completed goal's card: the card is bound like a
// list item (the goal as its list object) and can stop following the goal's events, so a
// claimed goal shows as it was claimed.
#include "engine/core/TypeRegistry.h"

namespace Brasswick::UI {

class IGoalCard {
public:
    virtual ~IGoalCard() = default;
    virtual void SetSubscribeToEvents(bool subscribe) = 0;
};
ENGINE_INTERFACE(IGoalCard);

} // namespace Brasswick::UI
