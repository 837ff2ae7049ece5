#pragma once
// What the event view tests share: a live-event service that reports nothing
// and claims nothing, a UI service that registers every screen under its
// object's name, and the framework event pools of an event's settings and
// content with one currency "gold".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "economy/CurrencyEvents.h"
#include "events/ICindervaleLiveEventService.h"
#include "game/content/CindervaleEventSettings.h"
#include "kernel/DiContainer.h"
#include "progression/events/EventContentEvents.h"
#include "tests/progression/ProgressionTestSupport.h"
#include "tests/support/framework/FrameworkEventPools.h"
#include "tests/support/framework/IdOnlyContent.h"
#include "ui/core/UIService.h"

namespace EventViewDoubles {

class QuietLiveEvents : public ::Cindervale::ICindervaleLiveEventService {
public:
    Engine::Task<void> UpdateProgress(std::string, double, double, double, int64_t, double) override {
        return Engine::Task<void>::CompletedTask();
    }
    void ClaimEventRewards(const std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings>&,
                           const std::shared_ptr<Brasswick::Services::Models::CalculateEventRewardsResponse>&) override {}
};
ENGINE_CLASS(QuietLiveEvents, ::Cindervale::ICindervaleLiveEventService);

class EventDialogs : public Engine::ComponentImpl<EventDialogs, Brasswick::UI::UIService> {
protected:
    void AddToDictionary(Brasswick::UI::ViewBase* view) override {
        CheckAddView<Brasswick::UI::ViewBase>(view->gameObject()->name(), view);
    }
};
ENGINE_CLASS(EventDialogs, Brasswick::UI::UIService);

// The dialogs' UI service in the kernel, cloned from `uiTemplate` (kept by the caller).
inline Brasswick::UI::UIService* BindEventDialogs(Brasswick::Core::DiContainer& kernel,
                                                  std::unique_ptr<Engine::GameObject>& uiTemplate) {
    uiTemplate = Engine::GameObject::CreateDetached("UI");
    uiTemplate->AddComponent<EventDialogs>();
    return kernel.BindFromTemplate(uiTemplate->GetComponent<EventDialogs>(), nullptr, false, false, true);
}

inline void AddEventViewPools(ProgressionTestSupport::World& world) {
    ProgressionTestSupport::AddEventSettingsPools(world);
    Ticwork::ContentEventPools::AddEventsToPools(*world.pools, world.rewardManager, world.wallet, world.events);
    Ticwork::EventContentEventPools::AddEventsToPools(*world.pools);
    world.pools->AddEventToPool<Ticwork::CurrencyChangedEvent>();
    world.AddCurrencies({{"gold"}});
}

// Sets the content, builds the event settings of that id in it and binds the content; null
// when the settings do not load.
inline std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> LoadEventSettings(
    ProgressionTestSupport::World& world, const std::string& settingsId, const std::string& contentId) {
    world.SetContent(contentId);
    auto load = world.loader->LoadEntity<Ticwork::IEventSettings, Ticwork::IEventSettingsData>(settingsId);
    if (!load.IsCompletedSuccessfully()) return nullptr;
    world.container->Bind<Ticwork::IContent>(std::make_shared<Ticwork::IdOnlyContent>(contentId));
    return std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleEventSettings>(load.Result());
}

} // namespace EventViewDoubles
