#pragma once
// The game's nest purchase: the framework's purchase, then every card that
// belongs to the bought nest is marked obtained by adding 0 of it, so its
// amount stays as it was and only a first obtaining is announced. Pooled
// under BuyGeneratorPlayerEvent and dispatched as it (and as
// BuyBaseCollectorPlayerEvent). Main thread only.
#include <memory>

#include "economy/ProducerPlayerEvents.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork::Cindervale {

class AutoUnlockBuyGeneratorPlayerEvent : public BuyGeneratorPlayerEvent {
public:
    AutoUnlockBuyGeneratorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager,
                                      const std::shared_ptr<ITimerService>& timerService);

    void Apply() override;
};
ENGINE_CLASS(AutoUnlockBuyGeneratorPlayerEvent, BuyGeneratorPlayerEvent);

} // namespace Ticwork::Cindervale
