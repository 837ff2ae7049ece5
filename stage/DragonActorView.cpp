/*
 * Runs the dragon's view on top of NISActorView: egg and gem bonus displays, the modifier list,
 * the scrim, and the flights that carry rewards to UI targets. Initialize hides the optional
 * objects and binds the select button; a click raises OnDragonSelectedAction and then dismisses
 * the view. Template references and services may be unset, and the methods then skip that part.
 * The list and the scrim are reached through interfaces looked up on demand, so their concrete
 * classes stay unknown here.
 */
#include "stage/DragonActorView.h"

#include <cmath>
#include <cstdio>

#include "kernel/AudioService.h"
#include "economy/IModifier.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/LaunchAtTargetUIRecipient.h"
#include "ui/core/RichTextExtension.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

namespace {

// T can be an interface that is not itself a component type, hence the dynamic_cast over the
// object's components; the first match wins.
template <class T>
T* FindOn(Engine::GameObject* object) {
    if (object == nullptr) return nullptr;
    for (Engine::Component* component : object->GetComponents<Engine::Component>())
        if (auto* found = dynamic_cast<T*>(component)) return found;
    return nullptr;
}

} // namespace

void DragonActorView::DeclareInjectedFields(Brasswick::Core::InjectedFields<DragonActorView>& fields) {
    const Engine::InjectOptions hidden{.isPrivate = true, .optional = true};
    fields.Inject("uiService", &DragonActorView::uiService, hidden);
    fields.Inject("audioService", &DragonActorView::audioService, hidden);
    fields.Inject("databaseService", &DragonActorView::databaseService, hidden);
}

// Skips an unset object and one already in the wanted state, so repeated calls do not trigger
// SetActive again.
void DragonActorView::SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get(); o != nullptr && o->activeSelf() != shown) o->SetActive(shown);
}

IModifierListView* DragonActorView::ModifierList() const {
    Engine::Component* component = ModifierView.Get();
    return component != nullptr ? dynamic_cast<IModifierListView*>(component) : nullptr;
}

IScrimDialog* DragonActorView::Scrim() const { return FindOn<IScrimDialog>(scrimInstance.Get()); }

void DragonActorView::Initialize() {
    NISActorView::Initialize();
    SetShown(GemBonusObject, false);
    SetShown(NewEggObject, false);
    SetShown(EggAttractObject, false);
    if (Engine::Button* button = SelectButton.Get(); button != nullptr && !buttonBound) {
        // The listener tests this reference, so a click arriving after the view is destroyed does
        // nothing.
        Engine::Ref<DragonActorView> self(this);
        button->onClick += [self] {
            if (self) self->DragonSelected();
        };
        buttonBound = true;
    }
}

void DragonActorView::Dismiss() {
    NISActorView::Dismiss();
    SetShown(GemBonusObject, false);
    SetShown(NewEggObject, false);
    if (IModifierListView* list = ModifierList()) list->Cleanup();
    if (IScrimDialog* scrim = Scrim()) scrim->Dismiss();
}

void DragonActorView::InitializeModifier() {
    if (IModifierListView* list = ModifierList()) list->Initialize(UpgradeableCurrency);
}

void DragonActorView::SetFacing(eFacing facing) {
    IModifierListView* list = ModifierList();
    if (list == nullptr) return;
    // A dragon that faces right stands on the left, so the template is named for the side opposite
    // to the facing.
    list->SetListItemTemplate(facing == eFacing::Right ? DragonOnLeftUpgradeTemplate.Get()
                                                       : DragonOnRightUpgradeTemplate.Get());
}

void DragonActorView::SetName(const std::string& name) {
    if (Engine::Label* label = Name.Get()) Brasswick::UI::RichTextExtension::SetLocalizedText(label, name);
}

void DragonActorView::ShowEggAttract(bool show) { SetShown(EggAttractObject, show); }

void DragonActorView::PlayNewEggIntro() {
    SetShown(NewEggObject, true);
    if (Engine::Timeline* timeline = NewEggTimeline.Get()) timeline->Play();
}

void DragonActorView::EggHatched() {
    SetShown(NewEggObject, false);
    SetShown(EggAttractObject, false);
}

std::string DragonActorView::GemBonusText(double amount) {
    // Whole numbers, halves away from zero.
    const double rounded = std::round(amount);
    char text[64];
    // Rounding first matters because %.0f alone would normally turn 2.5 into "2" where this gives
    // "3". The zero test removes a negative zero: -0.3 rounds to -0 and would otherwise print as
    // "-0".
    std::snprintf(text, sizeof text, "%.0f", rounded == 0 ? 0.0 : rounded);
    return text;
}

void DragonActorView::DisplayGemBonus(double amount) {
    SetShown(GemBonusObject, true);
    if (Engine::Label* label = GemBonusValue.Get()) label->SetText(GemBonusText(amount));
    if (Engine::Timeline* timeline = GemBonusTimeline.Get()) timeline->Play();
}

void DragonActorView::PlayUpgradeBonus() {
    IModifierListView* list = ModifierList();
    if (list == nullptr || !UpgradeableCurrency) return;
    list->UpdateModifier(UpgradeableCurrency->modifierDataIndex());
}

void DragonActorView::ShowScrim(const std::string& title, const std::string& description, bool showDialog) {
    // One scrim at a time: while an instance is alive, a second call is ignored along with its
    // texts.
    if (scrimInstance || !FTUEScrimTemplate) return;
    scrimInstance = Engine::Ref<Engine::GameObject>(
        Engine::GameObject::Instantiate(*FTUEScrimTemplate.Get(), transform(), false));
    if (!scrimInstance->activeSelf()) scrimInstance->SetActive(true);
    if (IScrimDialog* scrim = Scrim()) {
        scrim->SetTexts(title, description);
        scrim->ShowMessageContainer(showDialog);
    }
}

void DragonActorView::DismissScrim() {
    Engine::GameObject* instance = scrimInstance.Get();
    // Cleared before the dismissal so that ShowScrim can create a new scrim at once, even if the
    // old one is still closing.
    scrimInstance = nullptr;
    if (instance == nullptr) return;
    if (IScrimDialog* scrim = FindOn<IScrimDialog>(instance))
        scrim->Dismiss();
    else
        Engine::Object::Destroy(instance);
}

void DragonActorView::DragonSelected() {
    // Listeners run before Dismiss, so they are called before the bonus objects are hidden and the
    // modifier list is cleaned up.
    OnDragonSelectedAction.Invoke();
    Dismiss();
}

void DragonActorView::PileCompleted(IDragonRiches* riches) {
    Brasswick::UI::CindervaleUIService* ui = uiService.Get();
    if (riches == nullptr || ui == nullptr || !AscensionLaunchTemplate) return;
    Brasswick::UI::ViewBase* view = ui->GetView("AscensionView");
    auto* list = view != nullptr ? FindOn<IDragonProgressRecipients>(view->gameObject()) : nullptr;
    // The group index picks the target; with no AscensionView, or no component on it that offers
    // the recipients, this is null and the callback below is not attached.
    Brasswick::UI::LaunchAtTargetUIRecipient* recipient = list != nullptr ? list->ProgressRecipient(riches->GroupIndex())
                                                                          : nullptr;
    LaunchAtTargetUIInstance* icon = ui->SpawnLaunchAtTargetUI(recipient, riches->PilePosition(), "", "",
                                                               AscensionLaunchTemplate.Get(), true, true, false);
    if (icon == nullptr || !icon->Launcher || recipient == nullptr) return;
    const Engine::Ref<Engine::Transform> target(recipient->TargetTransform());
    // Parenting the arrived object to the target keeps it attached when the target moves. The
    // target is captured as a reference and tested, since it may be gone by the time the flight
    // ends.
    icon->Launcher->OnTargetReached += [target](Engine::GameObject* arrived) {
        if (arrived != nullptr && target) arrived->transform()->SetParent(target.Get(), true);
    };
}

void DragonActorView::PukeReward(LaunchAtTargetUIInstance* icon, Brasswick::UI::LaunchAtTargetUIRecipient* recipient) {
    Brasswick::UI::CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr || icon == nullptr) return;
    // Without a launch transform the reward starts from the view's own position.
    const Engine::Vector3 from = CoinLaunchTransform ? CoinLaunchTransform->position() : transform()->position();
    // The reward's own entry flies and, once there, goes: nothing of the minigame stays on screen.
    ui->SpawnLaunchAtTargetUI(recipient, from, "", "", icon, false, true, false);
}

ENGINE_COMPONENT(DragonActorView);

} // namespace Cindervale
