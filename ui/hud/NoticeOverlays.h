#pragma once
// The notices the day's start shows before play.
//
// NewsOverlay ("OverlayNews"): the newest unread news item: marked seen when shown, its body
// at once, its picture when the download ends (a spinner turns until then, and stops when
// the picture fails too).
//
// CompensationOverlay ("OverlayCompensation"): a grant from the backend with its items. Collect
// asks the backend to record the collection first; only when it accepted are the items added
// (an item with a negative amount or a currency the content does not know is skipped and
// logged) and the dialog closed. A refused collection shows the server-error dialog and the
// grant stays, to be collected again. Main thread only.
#include "ui/core/UIPlayableDirector.h"
#include "ui/core/ViewBase.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"

#include "game/main/DayCycleInterfaces.h"
#include "kernel/InjectAttribute.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <memory>
#include <string>

namespace Ticwork {
class ICurrencyManager;
}
namespace Brasswick::Core::Backend {
class BackendClientService;
}
namespace Brasswick::Core::Halvix::Client::Models {
class PlayerCompensationItemModel;
}
namespace Cindervale {
class CindervaleDatabaseService;
class CindervaleImageService;
} // namespace Cindervale

namespace Brasswick::UI {

class UIService;

class NewsOverlay : public Engine::ComponentImpl<NewsOverlay, OverlayBase>, public ::Cindervale::INewsDialog {
public:
    Engine::Ref<Engine::Label> BodyText;
    Engine::Ref<Engine::Image> NewsImage;
    Engine::Ref<UIRotatingElement> Spinner;

    // Not awaited: the picture may come after the dialog shows.
    void Initialize(std::shared_ptr<Core::Backend::NewsInfo> newsInfo) override;
    using OverlayBase::Initialize;
    const std::shared_ptr<Core::Backend::NewsInfo>& News() const { return _newsInfo; }
    bool SpinnerShown() const;

    ENGINE_JSON_FIELDS(NewsOverlay, OverlayBase, BodyText, NewsImage, Spinner)

private:
    static Engine::Task<void> ShowImage(Engine::Ref<NewsOverlay> self, std::shared_ptr<Core::Backend::NewsInfo> news);

    std::shared_ptr<Core::Backend::NewsInfo> _newsInfo;
};
ENGINE_CLASS(NewsOverlay, OverlayBase, ::Cindervale::INewsDialog);

class CompensationRewardListItem : public Engine::ComponentImpl<CompensationRewardListItem, ComponentListItem> {
public:
    using ItemModel = Core::Halvix::Client::Models::PlayerCompensationItemModel;

    static void DeclareInjectedFields(Core::InjectedFields<CompensationRewardListItem>& fields);

    Engine::Ref<Engine::Label> TitleText;
    Engine::Ref<Engine::Label> AmountText;
    Engine::Ref<Engine::Image> Image;

    // The item's name (its card's term when the key is a card's currency), picture and "x<amount>".
    void Initialize() override;
    std::shared_ptr<ItemModel> CompensationItemModel() const;

    ENGINE_JSON_FIELDS(CompensationRewardListItem, ComponentListItem, TitleText, AmountText, Image)

private:
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    std::shared_ptr<::Cindervale::CindervaleImageService> _imageService;
};
ENGINE_CLASS(CompensationRewardListItem);


class CompensationRewardListView
    : public Engine::ComponentImpl<CompensationRewardListView, ComponentList<CompensationRewardListItem>> {
public:
    ENGINE_JSON_BASE(CompensationRewardListView, ListItemTemplate, ListParent)
};

class CompensationOverlay : public Engine::ComponentImpl<CompensationOverlay, OverlayBase>,
                            public ::Cindervale::ICompensationDialog {
public:
    static void DeclareInjectedFields(Core::InjectedFields<CompensationOverlay>& fields);

    Engine::Ref<CompensationRewardListView> rewardListView;
    Engine::Ref<Engine::Button> CollectButton;

    void Initialize() override;
    using OverlayBase::Initialize;
    void Initialize(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer,
                    std::shared_ptr<Core::Backend::CompensationInfo> compensationInfo) override;
    // The collect action (not awaited); a second tap while the backend answers does nothing.
    void Collect();
    bool Collecting() const { return _collecting; }
    const std::shared_ptr<Core::Backend::CompensationInfo>& Compensation() const { return _compensationInfo; }

    ENGINE_JSON_FIELDS(CompensationOverlay, OverlayBase, rewardListView, CollectButton)

private:
    static Engine::Task<void> CollectAsync(Engine::Ref<CompensationOverlay> self);

    std::shared_ptr<Core::Backend::BackendClientService> _backendClientService;
    Engine::Ref<UIService> _uiService;
    std::shared_ptr<Ticwork::ICurrencyManager> _currencyManager;
    std::shared_ptr<Core::Backend::CompensationInfo> _compensationInfo;
    bool _collecting = false;
};
ENGINE_CLASS(CompensationOverlay, OverlayBase, ::Cindervale::ICompensationDialog);

} // namespace Brasswick::UI
