#pragma once
// The small world-space interface that floats with a dragon actor: the tap button that selects
// the dragon, its name, the card's modifier (level bonus) list, the markers that invite the
// player to hatch an egg or announce a new egg, the gem-bonus counter of the day's end, a
// tutorial scrim, and the starting point of the reward icons the dragon puts up. The dragon's
// cut-scene actor creates it under its world-space canvas; the dragon then gives it the card,
// its selection handler and its name.
#include <memory>
#include <string>

#include "cutscenes/NISActorView.h"
#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LocalEvent.h"
#include "engine/core/Ref.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "kernel/InjectAttribute.h"
#include "gameplay/ActionEnum.h"
#include "stage/DragonCollaborators.h"
#include "stage/LaunchAtTargetUIInstance.h"

namespace Ticwork {
class IUpgradeableCurrency;
}
namespace Brasswick::Core {
class AudioService;
}
namespace Brasswick::UI {
class CindervaleUIService;
class LaunchAtTargetUIRecipient;
} // namespace Brasswick::UI

namespace Cindervale {

class CindervaleDatabaseService;

class DragonActorView : public Engine::ComponentImpl<DragonActorView, Brasswick::Core::NIS::NISActorView>,
                        public IDragonActorView {
public:
    using eFacing = ActionEnum::eFacing;

    // Raised by a tap on the dragon; the dragon adds its OnDragonSelected.
    Engine::LocalEvent<void()> OnDragonSelectedAction;
    // The dragon's card, given by the dragon.
    std::shared_ptr<Ticwork::IUpgradeableCurrency> UpgradeableCurrency;

    Engine::Ref<LaunchAtTargetUIInstance> AscensionLaunchTemplate;
    // A scrim dialog template (its root carries an IScrimDialog).
    Engine::Ref<Engine::GameObject> FTUEScrimTemplate;
    Engine::Ref<Engine::Transform> CoinLaunchTransform;
    Engine::Ref<Engine::Label> Name;
    Engine::Ref<Engine::GameObject> GemBonusObject;
    Engine::Ref<Engine::Label> GemBonusValue;
    Engine::Ref<Engine::Timeline> GemBonusTimeline;
    // The card's modifier list (a component implementing IModifierListView).
    Engine::Ref<Engine::Component> ModifierView;
    Engine::Ref<Engine::GameObject> DragonOnLeftUpgradeTemplate;
    Engine::Ref<Engine::GameObject> DragonOnRightUpgradeTemplate;
    Engine::Ref<Engine::GameObject> NewEggObject;
    Engine::Ref<Engine::Timeline> NewEggTimeline;
    Engine::Ref<Engine::GameObject> EggAttractObject;
    // The tap area.
    Engine::Ref<Engine::Button> SelectButton;

    ENGINE_JSON_FIELDS(DragonActorView, Brasswick::Core::NIS::NISActorView, AscensionLaunchTemplate, FTUEScrimTemplate,
                       CoinLaunchTransform, Name, GemBonusObject, GemBonusValue, GemBonusTimeline, ModifierView,
                       DragonOnLeftUpgradeTemplate, DragonOnRightUpgradeTemplate, NewEggObject, NewEggTimeline,
                       EggAttractObject, SelectButton)

    // The base's set-up (injection, dialog hidden); gem bonus, new egg and egg attract hidden;
    // the tap button selects the dragon. The modifier list is not filled here.
    void Initialize() override;
    // The base's dismissal; gem bonus and new egg hidden; the modifier list forgets the card;
    // the scrim, when there is one, is dismissed.
    void Dismiss() override;

    void InitializeModifier();
    // A dragon facing right stands on the left: its list takes the left-hand item look.
    void SetFacing(eFacing facing);
    void SetName(const std::string& name);
    void ShowEggAttract(bool show);
    void PlayNewEggIntro();
    void EggHatched();
    // Shows the counter with the amount rounded to a whole number ("13" for 12.6).
    void DisplayGemBonus(double amount);
    // The modifier list at the card's current modifier index.
    void PlayUpgradeBonus();
    // The tutorial scrim over the dragon, once: later calls change nothing while it exists.
    void ShowScrim(const std::string& title, const std::string& description, bool showDialog) override;
    // The scrim, when there is one, is dismissed and forgotten: the next ShowScrim makes a new one.
    void DismissScrim() override;
    Engine::LocalEvent<void()>& DragonSelectedEvent() override { return OnDragonSelectedAction; }
    // The tap: the selection action, then dismissal.
    void DragonSelected();
    // An icon flies from the eaten pile to the ascension view's progress item of the riches.
    void PileCompleted(IDragonRiches* riches);
    // The icon flies from the coin launch point to the recipient and, once there, goes (the
    // minigame leaves nothing on screen).
    void PukeReward(LaunchAtTargetUIInstance* icon, Brasswick::UI::LaunchAtTargetUIRecipient* recipient);

    IModifierListView* ModifierList() const;
    IScrimDialog* Scrim() const;
    static std::string GemBonusText(double amount);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonActorView>& fields);

private:
    static void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown);

    Engine::Ref<Engine::GameObject> scrimInstance;
    bool buttonBound = false;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    Engine::Ref<Brasswick::Core::AudioService> audioService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
};
ENGINE_CLASS(DragonActorView, Brasswick::Core::NIS::NISActorView, IDragonActorView);

} // namespace Cindervale
