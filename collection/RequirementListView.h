#pragma once
// What a card's next level asks for: one slot for the card requirement (the
// copies of a card) and one for the currency requirement, each with the
// required currency's icon, a bar of the owned amount toward the required
// one and a tint by whether it is met. Layout fields are set in the templates.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/InjectAttribute.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/FillableBar.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Ticwork {
class ICurrencyManager;
class IUpgradeRequirement;
class UpgradeRequirement;
} // namespace Ticwork

namespace Cindervale {

class CindervaleImageService;
class TicworkService;

// A graphic tinted by whether a card can be upgraded (or a requirement is met).
struct UpgradeableImageColorPair {
    Engine::Ref<Engine::Graphic> Image;
    Engine::Color UpgradeableColor = Engine::Color::white();
    Engine::Color NotUpgradeableColor = Engine::Color::white();

    // The first colour when on, else the second; nothing without a graphic.
    void Apply(bool canUpgrade) const;

    ENGINE_JSON_BASE(UpgradeableImageColorPair, Image, UpgradeableColor, NotUpgradeableColor)
};

class RequirementListViewItem
    : public Engine::ComponentImpl<RequirementListViewItem, Brasswick::UI::ComponentListItem> {
public:
    std::shared_ptr<Ticwork::IUpgradeRequirement> Requirement;
    bool RequirementMet = false;

    // Layout.
    Engine::Ref<Brasswick::UI::FillableBar> ProgressBar;
    Engine::Ref<Engine::Image> RequirementImage;
    Engine::Ref<Engine::Image> CurrencyImage;
    UpgradeableImageColorPair UpgradeableImage;

    ENGINE_JSON_FIELDS(RequirementListViewItem, Brasswick::UI::ComponentListItem, ProgressBar, RequirementImage,
                       CurrencyImage, UpgradeableImage)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<RequirementListViewItem>& fields);

    // The bar shows the owned amount of the required currency against the
    // required amount; the icons and the tint follow.
    void InitializeCurrency(const std::shared_ptr<Ticwork::ICurrencyManager>& currencyManager);

protected:
    std::shared_ptr<CindervaleImageService> _imageService;
};
ENGINE_CLASS(RequirementListViewItem);

class RequirementListView : public Engine::ComponentImpl<RequirementListView> {
public:
    // Whether the currency slot may show a requirement that is not a card.
    bool ShowCurrency = true;
    Engine::Ref<RequirementListViewItem> CardRequirement;
    Engine::Ref<RequirementListViewItem> CurrencyRequirement;

    ENGINE_JSON_BASE(RequirementListView, ShowCurrency, CardRequirement, CurrencyRequirement)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<RequirementListView>& fields);

    // The last requirement on a card goes to the card slot, the last other
    // one to the currency slot; a slot without a requirement hides.
    void BuildRequirements(const std::vector<Ticwork::UpgradeRequirement>& requirements);

private:
    void Show(RequirementListViewItem* item, const Ticwork::UpgradeRequirement* requirement);

    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;

protected:
    Engine::Ref<TicworkService> _ticworkService;
};
ENGINE_CLASS(RequirementListView);

} // namespace Cindervale
