#pragma once
// The cards of a reward list. RewardListViewItemBase binds one reward record (RewardData)
// and shows its image, title, description and amount; ShowReward reveals it with its full
// or basic timeline. RewardListViewItem also flies the reward to its HUD counter when
// revealed (PlayLaunchRewards) and plays the reveal sound (PlayRevealSFX); on a reward's flying
// icon it shows the reward the icon carries (IRewardLaunchItem). The dragon, attraction and
// currency cards derive from it through RewardCardItemBase.
#include "ui/hud/IRewardLaunchItem.h"
#include "ui/widgets/ComponentListItem.h"

#include "collection/DragonCardView.h"
#include "kernel/InjectAttribute.h"
#include "kernel/RewardBaseData.h"

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <memory>
#include <string>
#include <vector>

namespace Ticwork {
class ICurrency;
}
namespace Ticwork::Cindervale {
class CindervaleAudioService;
} // namespace Ticwork::Cindervale
namespace Cindervale {
class AttractionListViewItemUI;
class CindervaleImageService;
class CindervaleDatabaseService;
class GachaService;
class TicworkService;
class RewardData;
} // namespace Cindervale
namespace Brasswick::Core::Rendering {
class RenderingService;
}

namespace Brasswick::Core {
class GameplayService;
} // namespace Brasswick::Core

namespace Brasswick::UI {

class CindervaleUIService;

class RewardListViewItemBase : public Engine::ComponentImpl<RewardListViewItemBase, ComponentListItem> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<RewardListViewItemBase>& fields);

    // Revealed and tapped away.
    bool HasBeenDisplayed = false;
    Engine::Ref<Engine::Image> RewardImage;
    Engine::Ref<Engine::Label> RewardTitleText;
    Engine::Ref<Engine::Label> RewardDescriptionText;
    Engine::Ref<Engine::Label> RewardAmountText;
    Engine::Ref<Engine::Label> RewardTitleRichText;
    Engine::Ref<Engine::Label> RewardDescriptionRichText;
    Engine::Ref<Engine::Label> RewardAmountRichText;
    Engine::Ref<Engine::Timeline> ShowTimeline;
    Engine::Ref<Engine::Timeline> ShowTimelineBasic;
    bool UseBasicShowTimeline = false;

    // Fills the card from its record; a value that is not a reward record is logged and
    // the card keeps its template texts.
    void Initialize() override;
    // Shows the card and plays its basic or full reveal.
    virtual void ShowReward();
    // The bound record; null when the value is something else.
    const Core::RewardBaseData* RewardBaseData() const;
    // The same, shared with the list object (a flight keeps it).
    std::shared_ptr<Core::RewardBaseData> RewardRecord() const;

    ENGINE_JSON_FIELDS(RewardListViewItemBase, ComponentListItem, RewardImage, RewardTitleText, RewardDescriptionText,
                       RewardAmountText, RewardTitleRichText, RewardDescriptionRichText, RewardAmountRichText,
                       ShowTimeline, ShowTimelineBasic, UseBasicShowTimeline)

private:
    std::shared_ptr<::Cindervale::CindervaleImageService> _imageService;
};
ENGINE_CLASS(RewardListViewItemBase);

class RewardListViewItem : public Engine::ComponentImpl<RewardListViewItem, RewardListViewItemBase>,
                           public IRewardLaunchItem {
public:
    static void DeclareInjectedFields(Core::InjectedFields<RewardListViewItem>& fields);

    // Played before the card is destroyed by a list that clears with animation.
    Engine::Ref<Engine::Timeline> HideTimeline;
    bool PlayRevealSFX = false;
    bool PlayLaunchRewards = false;

    void ShowReward() override;
    // On a reward's flying icon: binds the reward, fills the item and reveals it. The icon is the
    // reward's flight, so its reveal launches nothing more, whatever PlayLaunchRewards says.
    void ShowLaunchedReward(std::shared_ptr<::Cindervale::RewardData> reward, bool useBasicTimeline) override;

    ENGINE_JSON_FIELDS(RewardListViewItem, RewardListViewItemBase, HideTimeline, PlayRevealSFX, PlayLaunchRewards)

protected:
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    Engine::Ref<CindervaleUIService> _uiService;
    std::shared_ptr<Core::Rendering::RenderingService> _renderingService;
    Engine::Ref<Ticwork::Cindervale::CindervaleAudioService> _audioService;

private:
    bool _isFlyingIcon = false;
};
ENGINE_CLASS(RewardListViewItem, RewardListViewItemBase, IRewardLaunchItem);

// The base of the three reward cards: a card that, while the gacha level has an active dragon,
// is put up by that dragon's actor view, and that can show the reward's upgradeable currency.
// Its behaviour lives with the gacha level (stage/AscensionRewardListViewItem.cpp).
class AscensionRewardListViewItem : public Engine::ComponentImpl<AscensionRewardListViewItem, RewardListViewItem> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<AscensionRewardListViewItem>& fields);

    // The reward's upgradeable currency as a list item; optional.
    Engine::Ref<ComponentListItem> UpgradeableCurrencyView;

    void ShowReward() override;
    void ClearItem() override;
    // The currency whose static id is the reward's id; null (logged without a currency manager).
    std::shared_ptr<Ticwork::ICurrency> GetCurrency() const;

    ENGINE_JSON_FIELDS(AscensionRewardListViewItem, RewardListViewItem, UpgradeableCurrencyView)

private:
    void DisplayUpgradeable();

    Engine::Ref<::Cindervale::GachaService> _gachaService;
};
ENGINE_CLASS(AscensionRewardListViewItem, RewardListViewItem);

using RewardCardItemBase = AscensionRewardListViewItem;

class DragonRewardListViewItem : public Engine::ComponentImpl<DragonRewardListViewItem, RewardCardItemBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<DragonRewardListViewItem>& fields);

    // The reward's dragon card; optional.
    Engine::Ref<::Cindervale::DragonCardViewItem> DragonCardView;
    std::vector<Engine::Ref<Engine::Label>> RarityTextObjects;
    Engine::Ref<Engine::Timeline> RarityPlayable;
    Engine::Ref<Engine::GameObject> NewTag;
    bool ShowRarity = true;
    // Show the dragon's picture even while it is an egg.
    bool ShowDragonImageIfEgg = false;

    // Also shows the dragon on its card (following no events), with the portrait of an egg
    // when ShowDragonImageIfEgg is set; then the card's rarity (its labels show for epic and
    // legendary cards only, with RarityPlayable), NewTag for a card still at level 0, and the
    // card requirement's bar filling from before the reward to now.
    void ShowReward() override;
    void UpdateItem() override;
    void ClearItem() override;
    // Sends the won dragon to its pedestal in the stage: only in the day's main stage (not
    // during the ascension or the gacha), for a dragon the stage holds and that is not on its
    // pedestal already. The card hides, the camera jumps to the dragon and the choreographer
    // queues the flight (showing the stage screen and following with the camera when the
    // dragon can hatch).
    virtual void FlyDragonToPedestal();

    ENGINE_JSON_FIELDS(DragonRewardListViewItem, RewardCardItemBase, DragonCardView, RarityTextObjects, RarityPlayable, NewTag,
                       ShowRarity, ShowDragonImageIfEgg)

private:
    Engine::Ref<Core::GameplayService> _gameplayService;
};
ENGINE_CLASS(DragonRewardListViewItem, RewardCardItemBase);

class AttractionRewardListViewItem : public Engine::ComponentImpl<AttractionRewardListViewItem, RewardCardItemBase> {
public:
    // The reward's nest card; optional.
    Engine::Ref<::Cindervale::AttractionListViewItemUI> AttractionCardView;

    // Also shows the nest on its card (following no events), with the card requirement's bar
    // filling from before the reward to now.
    void ShowReward() override;
    void UpdateItem() override;
    void ClearItem() override;

    ENGINE_JSON_FIELDS(AttractionRewardListViewItem, RewardCardItemBase, AttractionCardView)
};
ENGINE_CLASS(AttractionRewardListViewItem, RewardCardItemBase);

class CurrencyRewardListViewItem : public Engine::ComponentImpl<CurrencyRewardListViewItem, RewardCardItemBase> {
public:
    // Images tinted from the UI service's currency card colours (the index is a
    // CurrencyCardColorData::eCardColorIndex).
    std::vector<::Cindervale::ImageColourPair> ImagesToColor;

    // Also colours the card by the kind of the reward's currency.
    void ShowReward() override;

    ENGINE_JSON_FIELDS(CurrencyRewardListViewItem, RewardCardItemBase, ImagesToColor)
};
ENGINE_CLASS(CurrencyRewardListViewItem, RewardCardItemBase);

} // namespace Brasswick::UI
