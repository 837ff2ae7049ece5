/*
 * Fills one milestone row of the event dialog from the row data that the overlay boxes for it.
 * Initialize first paints the complete or incomplete look, then finds the reward through the
 * framework's reward manager and writes its amount, title and image. The static helpers turn
 * reward values into text and get what they need as arguments, so they depend on no row state.
 * EventRewardListView adds no behaviour of its own here and is only registered.
 */
#include "events/EventRewardListView.h"

#include <typeinfo>

#include "assets/CindervaleImageService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/TicworkService.h"
#include "kernel/DiContainer.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/IReward.h"
#include "ui/core/RichTextExtension.h"
#include "ui/core/Visibility.h"

namespace Cindervale {

using Brasswick::UI::SetVisible;

void EventRewardListViewItem::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<EventRewardListViewItem>& fields) {
    // Optional injection leaves a field null when its service is absent, so the uses below test
    // for null first.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_ticworkService", &EventRewardListViewItem::_ticworkService, optional);
    fields.Inject("_imageService", &EventRewardListViewItem::_imageService, optional);
    fields.Inject("_databaseService", &EventRewardListViewItem::_databaseService, optional);
}

std::string EventRewardListViewItem::RewardTypeName(const Ticwork::IReward& reward) {
    // typeid on a polymorphic reference yields the dynamic class, so the log names the concrete
    // reward rather than IReward.
    if (Engine::TypeId type = Engine::Types::FindByRtti(typeid(reward))) return std::string(type.Name());
    return typeid(reward).name();
}

std::string EventRewardListViewItem::CurrencyTitle(const std::string& currencyId,
                                                   const CindervaleDatabaseService* databaseService,
                                                   const CindervaleImageService& imageService) {
    // Without a database service, or with no upgradeable for the currency, titleId is empty and
    // the currency's own id is localized instead.
    std::string titleId = databaseService ? databaseService->UpgradeableIdFromCurrencyId(currencyId) : std::string();
    if (titleId.empty()) titleId = currencyId;
    return imageService.LocalizeCurrency(titleId);
}

std::string EventRewardListViewItem::AmountTextFor(double min, double max) {
    return min == max ? Engine::TextFormat::Format("x{0}", {min}) : Engine::TextFormat::Format("x{0}-{1}", {min, max});
}

void EventRewardListViewItem::Initialize() {
    ComponentListItem::Initialize();
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    const EventRewardListItemData* data = Data();
    if (data == nullptr || !data->eventSettings) return;
    const std::string& milestoneId = data->rewardPair.milestoneId();
    const std::string& rewardId = data->rewardPair.rewardId();

    // The look is set before the reward is resolved, so a row whose reward turns out to be
    // unsupported still shows whether its milestone is complete.
    const bool complete = data->eventSettings->IsMilestoneComplete(milestoneId);
    SetVisible(CompleteImage.Get(), complete);
    if (Engine::Image* background = BackgroundImage.Get())
        background->SetColor(complete ? CompleteBackgroundColor : IncompleteBackgroundColor);
    const Engine::Color& textColor = complete ? CompleteTextColor : IncompleteTextColor;
    for (Engine::Label* label : {TitleText.Get(), AmountText.Get()})
        if (label != nullptr) label->SetColor(textColor);

    TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<Ticwork::IRewardManager> rewards = bridge ? bridge->ResolveFromTicwork<Ticwork::IRewardManager>() : nullptr;
    std::shared_ptr<Ticwork::IReward> reward = rewards ? rewards->GetReward(rewardId) : nullptr;
    // Casting a null pointer gives null, so a missing bridge, manager or reward, another reward
    // kind and a currency reward without data all end in the error branch below.
    auto currencyReward = std::dynamic_pointer_cast<Ticwork::CurrencyReward>(reward);
    const std::shared_ptr<Ticwork::CurrencyRewardData> rewardData = currencyReward ? currencyReward->currencyRewardData() : nullptr;
    if (!rewardData) {
        // A row whose reward is missing reads like one of another kind: the template stays.
        Engine::Log::Error(Engine::TextFormat::Format(
            "Milestone [{0}] reward [{1}] is of type [{2}] only CurrencyRewards are supported.",
            {milestoneId, reward ? reward->staticDataId() : rewardId, reward ? RewardTypeName(*reward) : "None"}));
        return;
    }

    Brasswick::UI::RichTextExtension::SetLocalizedText(AmountText.Get(), AmountTextFor(rewardData->min(), rewardData->max()));
    const std::string& currencyId = rewardData->currencyId();
    if (_imageService) {
        Brasswick::UI::RichTextExtension::SetLocalizedText(TitleText.Get(),
                                                           CurrencyTitle(currencyId, _databaseService.get(), *_imageService));
        // Only the image about to be shown gets a sprite; when none is found it keeps its present
        // one.
        if (Engine::Image* image = complete ? CompleteRewardImage.Get() : IncompleteRewardImage.Get())
            if (auto sprite = _imageService->GetRewardImage(currencyId)) image->SetSprite(sprite->qualifiedName());
    }
    // Done outside the image service check, so the pair still switches with completion when that
    // service is absent.
    SetVisible(CompleteRewardImage.Get(), complete);
    SetVisible(IncompleteRewardImage.Get(), !complete);
}

ENGINE_COMPONENT(EventRewardListViewItem);
ENGINE_COMPONENT(EventRewardListView);

} // namespace Cindervale
