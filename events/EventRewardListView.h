#pragma once
// The milestone rewards of the event dialog: one row per milestone of the
// event, with the reward's amount ("x5", or "x5-10" for a range), its
// currency's name and image, and the complete or incomplete look by the
// milestone's saved completion. Only currency rewards are shown; any other
// kind is logged and the row keeps its template texts and images. Colours and
// layout come from the dialog's template.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "kernel/InjectAttribute.h"
#include "progression/events/IEventSettings.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"

namespace Ticwork {
class IReward;
namespace Cindervale {
class CindervaleEventSettings;
}
} // namespace Ticwork

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleImageService;
class TicworkService;

class EventRewardListViewItem
    : public Engine::ComponentImpl<EventRewardListViewItem, Brasswick::UI::ComponentListItem> {
public:
    // The list object of a row: the event and one of its milestone-reward pairs.
    struct EventRewardListItemData {
        std::shared_ptr<Ticwork::Cindervale::CindervaleEventSettings> eventSettings;
        Ticwork::MilestoneRewardPair rewardPair;
    };

    Engine::Color CompleteBackgroundColor = Engine::Color::white();
    Engine::Color IncompleteBackgroundColor = Engine::Color::white();
    Engine::Color CompleteTextColor = Engine::Color::white();
    Engine::Color IncompleteTextColor = Engine::Color::white();
    Engine::Ref<Engine::Label> TitleText;
    Engine::Ref<Engine::Label> AmountText;
    Engine::Ref<Engine::Image> BackgroundImage;
    Engine::Ref<Engine::Image> IncompleteRewardImage;
    Engine::Ref<Engine::Image> CompleteRewardImage;
    Engine::Ref<Engine::Image> CompleteImage;

    // The list object as row data; null for anything else.
    const EventRewardListItemData* Data() const { return ListObject().As<EventRewardListItemData>(); }

    void Initialize() override;

    // "x{0}" with the minimum when both ends are equal, else "x{0}-{1}".
    static std::string AmountTextFor(double min, double max);
    // The registered class name of the reward ("ScriptedReward"), else the compiler's.
    static std::string RewardTypeName(const Ticwork::IReward& reward);
    // The name a currency reward is shown under: its upgradeable's name when
    // the currency levels one up, else the currency's own.
    static std::string CurrencyTitle(const std::string& currencyId, const CindervaleDatabaseService* databaseService,
                                     const CindervaleImageService& imageService);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<EventRewardListViewItem>& fields);

    ENGINE_JSON_FIELDS(EventRewardListViewItem, Brasswick::UI::ComponentListItem, CompleteBackgroundColor,
                       IncompleteBackgroundColor, CompleteTextColor, IncompleteTextColor, TitleText, AmountText,
                       BackgroundImage, IncompleteRewardImage, CompleteRewardImage, CompleteImage)

private:
    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<CindervaleImageService> _imageService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
};
ENGINE_CLASS(EventRewardListViewItem);

class EventRewardListView
    : public Engine::ComponentImpl<EventRewardListView, Brasswick::UI::ComponentList<EventRewardListViewItem>> {
public:
    ENGINE_JSON_BASE(EventRewardListView, ListItemTemplate, ListParent, ObjectPoolParent)
};
ENGINE_CLASS(EventRewardListView);

} // namespace Cindervale
