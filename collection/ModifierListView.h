#pragma once
// A card's modifier (level bonus) values: one item per modifier record of
// the card, with its category icon and name, the value it gives now and the
// value after the next upgrade ("x2" for a multiplying category, "+5"
// otherwise). Items may reveal one after another and play the raise of the
// value. The list instantiates its items, or uses those already placed under
// its list parent. Layout fields are set in the templates.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/InjectAttribute.h"
#include "stage/DragonCollaborators.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/CountDownTimer.h"

namespace Engine {
class GameObject;
class Image;
class Label;
} // namespace Engine
namespace Ticwork {
class IEventManager;
class IModifier;
class IModifierData;
class IUpgradeableCurrency;
} // namespace Ticwork

namespace Cindervale {

class CindervaleImageService;
class TicworkService;

class ModifierListViewItem : public Engine::ComponentImpl<ModifierListViewItem, Brasswick::UI::ComponentListItem> {
public:
    // Layout.
    std::vector<Engine::Ref<Engine::Image>> UpgradeableImages;
    std::vector<Engine::Ref<Engine::Image>> CategoryImages;
    Engine::Ref<Engine::Label> ModifierTypeLabel;
    Engine::Ref<Engine::Label> ModifierTextLabel;
    Engine::Ref<Engine::Label> UpgradeModifierTextLabel;
    Engine::Ref<Engine::Timeline> ActivationPlayable;
    Engine::Ref<Brasswick::UI::CountDownTimer> ActivationDelay;
    Engine::Ref<Brasswick::UI::CountDownTimer> ShowUpgradeValueTimer;
    Engine::Ref<Engine::GameObject> Content;
    Engine::Ref<Engine::GameObject> arrowImage;

    ENGINE_JSON_FIELDS(ModifierListViewItem, Brasswick::UI::ComponentListItem, UpgradeableImages, CategoryImages,
                       ModifierTypeLabel, ModifierTextLabel, UpgradeModifierTextLabel, ActivationPlayable,
                       ActivationDelay, ShowUpgradeValueTimer, Content, arrowImage)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<ModifierListViewItem>& fields);

    using ComponentListItem::Initialize;
    // The record's value at modifierDataIndex - 1 (0 at index 0) as the
    // current value and at modifierDataIndex as the next one; nothing without
    // a record or a card.
    virtual void Initialize(const std::shared_ptr<Ticwork::IModifierData>& modifierData, int modifierDataIndex,
                            int upgradeIndex, const std::shared_ptr<Ticwork::IUpgradeableCurrency>& card);

    // "x" for a multiplying category, else "+".
    static std::string OperatorText(const Ticwork::IModifierData& modifierData);
    // The value as the framework writes large numbers (rounded down, up to
    // two decimals); the empty text for a value that is not a number.
    static std::string ValueText(double value);

private:
    void Reveal();
    void PlayUpgradeCue();

    std::string _operator;
    double _nextValue = 0;

protected:
    std::shared_ptr<CindervaleImageService> _imageService;
};
ENGINE_CLASS(ModifierListViewItem);

class ModifierListView : public Engine::ComponentImpl<ModifierListView, Brasswick::UI::ComponentList<ModifierListViewItem>>,
                         public IModifierListView {
public:
    bool FillListOnInitialize = false;
    // Instantiate the items (true) or use those placed under the list parent.
    bool FillListDynamicallly = true;
    // The card as a modifier.
    std::shared_ptr<Ticwork::IModifier> Modifier;
    // Optional plain label: "Modifier Details: <card id>".
    Engine::Ref<Engine::Label> _titleText;

    ENGINE_JSON_BASE(ModifierListView, ListItemTemplate, ListParent, ObjectPoolParent, FillListOnInitialize,
                     FillListDynamicallly, _titleText)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<ModifierListView>& fields);

    // With FillListOnInitialize the values for the next level show at once.
    void Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> card) override;
    // Forgets the card: later updates do nothing.
    void Cleanup() override;
    // Item i shows record i at that index; nothing without a card.
    void UpdateModifier(int modifierIndex) override;
    // The item look of the template object's ModifierListViewItem; another object is ignored.
    void SetListItemTemplate(Engine::GameObject* itemTemplate) override;

    const std::shared_ptr<Ticwork::IUpgradeableCurrency>& upgradeableCurrency() const { return _upgradeableCurrency; }

private:
    std::shared_ptr<Ticwork::IUpgradeableCurrency> _upgradeableCurrency;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;

protected:
    Engine::Ref<TicworkService> _ticworkService;
};
ENGINE_CLASS(ModifierListView, IModifierListView);

} // namespace Cindervale
