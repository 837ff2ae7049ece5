/*
 * Fills two dialogs, one for a trade and one for an advertising reward. The trade dialog keeps its
 * trade, converts it to rewards and gives one to each of its two list views. The other turns a
 * currency type and an amount into a sprite, a price line and a localized title. Both resolve
 * their services first and leave out or replace what a missing service would have supplied.
 */
#include "stage/TradeOverlays.h"

#include "assets/CindervaleImageService.h"
#include "economy/ICurrencyManager.h"
#include "economy/Trade.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "kernel/DiContainer.h"
#include "game/content/RewardData.h"
#include "localization/ScriptLocalization.h"
#include "ui/core/RichTextExtension.h"
#include "ui/hud/RewardListViewItem.h"

namespace Cindervale {

using Brasswick::Core::Localization::ScriptLocalization;

namespace {

template <class T>
void InjectWhenContained(T* component) {
    // Without a container the fields keep their current values, and the callers test them for
    // null.
    if (Brasswick::Core::DiContainer::Instance() != nullptr) Brasswick::Core::DiContainer::ResolveDependencies(component, false);
}

} // namespace

// ---- TradeOverlay ------------------------------------------------------------------------

void TradeOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<TradeOverlay>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_ticworkService", &TradeOverlay::_ticworkService, optional);
    fields.Inject("_databaseService", &TradeOverlay::_databaseService, optional);
}

void TradeOverlay::Initialize(std::shared_ptr<Ticwork::ITrade> trade) {
    InjectWhenContained(this);
    _trade = std::move(trade);
    TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<Ticwork::ICurrencyManager> currencies =
        bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    RewardData::List input;
    RewardData::List output;
    // If the trade or a service is missing, both lists stay empty and the views are filled with
    // nothing.
    if (_trade && currencies && _databaseService)
        RewardData::FromTrade(input, output, _trade, currencies, _databaseService);
    // Only the first reward of each side is shown.
    Show(InputItem.Get(), input.empty() ? nullptr : input.front());
    Show(OutputItem.Get(), output.empty() ? nullptr : output.front());
}

void TradeOverlay::Show(Brasswick::UI::CindervaleRewardListView* list, const std::shared_ptr<RewardData>& reward) {
    if (list == nullptr) return;
    std::vector<std::shared_ptr<RewardData>> rewards;
    if (reward) rewards.push_back(reward);
    // Runs for a null reward too, with an empty list.
    list->FillList(rewards, true, true);
    for (const auto& entry : list->ListItems) {
        Brasswick::UI::RewardListViewItem* item = entry.Get();
        if (item == nullptr) continue;
        // These settings come before ShowReward so that it already runs with them.
        item->PlayLaunchRewards = false;
        if (auto* dragon = dynamic_cast<Brasswick::UI::DragonRewardListViewItem*>(item)) dragon->ShowRarity = false;
        item->UseBasicShowTimeline = true;
        item->gameObject()->SetActive(true);
        item->ShowReward();
    }
}

// ---- AdRewardOverlay ---------------------------------------------------------------------

void AdRewardOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<AdRewardOverlay>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_imageService", &AdRewardOverlay::_imageService, optional);
}

std::string AdRewardOverlay::Format(std::string format, const std::string& argument) {
    const std::string marker = "{0}";
    // The search resumes behind the inserted text, so an argument that itself contains the marker
    // cannot loop forever. For "Get {0}!" and "Gems" the marker is found at 4, the text becomes
    // "Get Gems!" and the search goes on from 8.
    for (size_t at = format.find(marker); at != std::string::npos; at = format.find(marker, at + argument.size()))
        format.replace(at, marker.size(), argument);
    return format;
}

void AdRewardOverlay::Initialize(const std::string& currencyType, int amount) {
    InjectWhenContained(this);
    // The raw type serves as the name until a localized one is found.
    std::string currencyName = currencyType;
    if (_imageService) {
        if (Engine::Image* image = CurrencyImage.Get()) {
            if (const auto sprite = _imageService->GetCurrencyImage(currencyType)) image->SetSprite(sprite->qualifiedName());
        }
        const std::string imageName = _imageService->GetCurrencyImageName(currencyType);
        // The image name doubles as the localization key; an empty one keeps the raw type in the
        // title.
        if (!imageName.empty()) currencyName = ScriptLocalization::Get(imageName);
    }
    if (Engine::Label* price = PriceText.Get())
        Brasswick::UI::RichTextExtension::SetLocalizedText(price, "x" + std::to_string(amount));
    const std::string title = Format(ScriptLocalization::Get(TitleTerm), currencyName);
    // The rich-text label is preferred, and the plain title is used only when that is unset.
    if (Engine::Label* label = TitleRichText ? TitleRichText.Get() : Title.Get())
        Brasswick::UI::RichTextExtension::SetLocalizedText(label, title);
}

ENGINE_COMPONENT(TradeOverlay);
ENGINE_COMPONENT(AdRewardOverlay);

} // namespace Cindervale
