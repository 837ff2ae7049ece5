#pragma once
// TEMP placeholder (replaced by the offline helper's file).
#include <memory>
#include "engine/TypeRegistry.h"
#include "idle/EngineEventListener.h"
#include "idle/EventManager.h"
#include "idle/IService.h"
#include "idle/TimerService.h"
namespace Ticwork {
class OfflineActivityTracker : public IService {
public:
    OfflineActivityTracker(std::shared_ptr<IEventManager>, std::shared_ptr<TimerService>, std::shared_ptr<IEngineEventListener>) {}
    void Load(LoadCallback) override {}
    void Cleanup() override {}
};
ENGINE_CLASS(OfflineActivityTracker, IService);
}
