#pragma once
// The stage visitors' dialogs: the merchant's yes/no dialog of one trade
// ("OverlayTrade": what the player pays, what the player gets) and the
// advertising visitor's offer ("OverlayAdReward": the currency's picture, the
// amount as "x<amount>" and the titled offer).
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/RewardOverlay.h"

namespace Ticwork {
class ITrade;
}

namespace Cindervale {

class CindervaleDatabaseService;
class CindervaleImageService;
class TicworkService;

class TradeOverlay : public Engine::ComponentImpl<TradeOverlay, Brasswick::UI::YesNoOverlay> {
public:
    static constexpr const char* OverlayName = "OverlayTrade";

    Engine::Ref<Brasswick::UI::CindervaleRewardListView> InputItem;
    Engine::Ref<Brasswick::UI::CindervaleRewardListView> OutputItem;
    ENGINE_JSON_FIELDS(TradeOverlay, Brasswick::UI::YesNoOverlay, InputItem, OutputItem)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<TradeOverlay>& fields);

    // Shows the trade's current offer; the dialog keeps this trade while it is open.
    void Initialize(std::shared_ptr<Ticwork::ITrade> trade);
    using YesNoOverlay::Initialize;
    const std::shared_ptr<Ticwork::ITrade>& Trade() const { return _trade; }

    void SuccessSelected() override { YesNoOverlay::SuccessSelected(); }
    void NoSelected() override { YesNoOverlay::NoSelected(); }

private:
    static void Show(Brasswick::UI::CindervaleRewardListView* list, const std::shared_ptr<RewardData>& reward);

    Engine::Ref<TicworkService> _ticworkService;
    std::shared_ptr<CindervaleDatabaseService> _databaseService;
    std::shared_ptr<Ticwork::ITrade> _trade;
};
ENGINE_CLASS(TradeOverlay);

class AdRewardOverlay : public Engine::ComponentImpl<AdRewardOverlay, Brasswick::UI::YesNoOverlay> {
public:
    static constexpr const char* OverlayName = "OverlayAdReward";
    static constexpr const char* TitleTerm = "TXT_ADREWARD_TITLE";

    Engine::Ref<Engine::Image> CurrencyImage;
    Engine::Ref<Engine::Label> PriceText;
    ENGINE_JSON_FIELDS(AdRewardOverlay, Brasswick::UI::YesNoOverlay, CurrencyImage, PriceText)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AdRewardOverlay>& fields);

    void Initialize(const std::string& currencyType, int amount);
    using YesNoOverlay::Initialize;

    // "{0}" of the format replaced by the argument.
    static std::string Format(std::string format, const std::string& argument);

private:
    std::shared_ptr<CindervaleImageService> _imageService;
};
ENGINE_CLASS(AdRewardOverlay);

} // namespace Cindervale
