#pragma once
// The kinds of trigger condition that watch the game's own pieces: its dragons
// landing on their pedestals and its promotional deals. They are the kinds of
// cutscenes/ActivationConditions.h (one live condition, record and asset each)
// whose happenings only the game knows.
#include <memory>
#include <string>
#include <vector>

#include "cutscenes/ActivationConditions.h"

namespace Cindervale {
class TicworkService;
}
class IDragonIdentity;

namespace Ticwork::Cindervale {
class TogglePromoDealPlayerEvent;
}

namespace Ticwork::PlotPoint {

// ---- Dragons

// A dragon of the character `_characterId` landed on its pedestal.
class DragonLandedOnPedestalActivationCondition : public BasePlotPointActivationCondition {
public:
    explicit DragonLandedOnPedestalActivationCondition(std::string characterId) : _characterId(std::move(characterId)) {}
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;

private:
    void OnLanded(IDragonIdentity* dragon);
    void StopListening();
    std::string _characterId;
    bool _listening = false;
};
ENGINE_CLASS(DragonLandedOnPedestalActivationCondition, BasePlotPointActivationCondition);

class DragonLandedOnPedestalActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _characterId;
    ENGINE_JSON_FIELDS(DragonLandedOnPedestalActivationConditionData, BasePlotPointActivationConditionData,
                       _characterId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(DragonLandedOnPedestal);

// ---- Promotions

// A promotional deal (any, or `_dealId`) was switched on with time left: once
// per content and deal for the life of the user record. The tick reports while
// the gameplay view is the active view and no overlay is open.
class PromoDealActivationCondition : public BasePlotPointActivationCondition, public Brasswick::Core::ITickable {
public:
    explicit PromoDealActivationCondition(std::string dealId);
    static void DeclareInjectedFields(Engine::InjectedFields<PromoDealActivationCondition>& fields);
    void Start(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IStage> stage) override;
    void Cleanup() override;
    void Tick() override;
    const std::vector<std::string>& activatedKeys() const { return _activatedKeys; }

private:
    void OnToggle(Cindervale::TogglePromoDealPlayerEvent& event);
    std::string _dealId;
    std::vector<std::string> _activatedKeys;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    std::shared_ptr<Brasswick::Core::UserService> _userService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
};
ENGINE_CLASS(PromoDealActivationCondition, BasePlotPointActivationCondition, Brasswick::Core::ITickable);

class PromoDealActivationConditionData : public BasePlotPointActivationConditionData {
public:
    std::string _dealId;
    ENGINE_JSON_FIELDS(PromoDealActivationConditionData, BasePlotPointActivationConditionData, _dealId)
    std::shared_ptr<IPlotPointActivationCondition> CreateCondition() const override;
};
PLOT_POINT_CONDITION_ASSET(PromoDeal);

} // namespace Ticwork::PlotPoint
