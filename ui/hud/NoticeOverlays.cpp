/*
 * Fills the news and compensation dialogs and runs their slow steps, the picture download and the
 * collection request, without holding up the caller. Each dialog stores its record first and
 * returns early without one, so the later steps can count on it. The slow steps are static
 * coroutines that get a Ref to the dialog and read it again after the wait, because the dialog may
 * be gone by then. Reward rows read their item from the list object that the list gave them.
 * Injected services are optional, so each use checks for null.
 */
#include "ui/hud/NoticeOverlays.h"

#include "ui/core/RichTextExtension.h"
#include "ui/core/UIPlayableDirector.h"
#include "ui/core/UIService.h"
#include "ui/widgets/ListObject.h"

#include "assets/CindervaleImageService.h"
#include "backend/BackendClientService.h"
#include "backend/CompensationInfo.h"
#include "backend/NewsInfo.h"
#include "backend/api/CompensationModels.h"
#include "economy/ICurrencyManager.h"
#include "game/content/CindervaleDatabaseService.h"
#include "idle/DependencyContainer.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"

#include <exception>

namespace Brasswick::UI {

using Core::Localization::ScriptLocalization;
using ItemModel = Core::Halvix::Client::Models::PlayerCompensationItemModel;

// ---- NewsOverlay -------------------------------------------------------------------

void NewsOverlay::Initialize(std::shared_ptr<Core::Backend::NewsInfo> newsInfo) {
    // A null record replaces the one held before and ends here: the label, the picture and the
    // spinner keep their state.
    _newsInfo = std::move(newsInfo);
    if (!_newsInfo) return;
    _newsInfo->SetHaveSeen(true);
    RichTextExtension::SetLocalizedText(BodyText.Get(), _newsInfo->Body);
    // Turned on before the download starts. ShowImage turns the spinner off at its end, so the
    // reverse order could leave it turning if the picture came without a wait.
    if (UIRotatingElement* spinner = Spinner.Get()) spinner->gameObject()->SetActive(true);
    ShowImage(Engine::Ref<NewsOverlay>(this), _newsInfo);
}

// Both parameters are taken by value, so the coroutine's frame keeps the news record alive while
// the download runs, whatever becomes of the dialog.
Engine::Task<void> NewsOverlay::ShowImage(Engine::Ref<NewsOverlay> self, std::shared_ptr<Core::Backend::NewsInfo> news) {
    std::optional<Engine::Sprite> picture;
    // A failed download is logged and goes no further, so the code below still runs with `picture`
    // empty: the image keeps what it shows and the spinner stops.
    try {
        picture = co_await news->GetImageSprite();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[NewsOverlay][Initialize] ") + e.what());
    }
    NewsOverlay* dialog = self.Get();
    if (dialog == nullptr) co_return;
    if (Engine::Image* image = dialog->NewsImage.Get(); image != nullptr && picture)
        image->SetSprite(picture->qualifiedName());
    if (UIRotatingElement* spinner = dialog->Spinner.Get()) spinner->gameObject()->SetActive(false);
}

bool NewsOverlay::SpinnerShown() const {
    // Reads the spinner object's own active flag, not that of its parents; a dialog without a
    // spinner answers false.
    UIRotatingElement* spinner = Spinner.Get();
    return spinner != nullptr && spinner->gameObject()->activeSelf();
}

// ---- CompensationRewardListItem ----------------------------------------------------

void CompensationRewardListItem::DeclareInjectedFields(Core::InjectedFields<CompensationRewardListItem>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_databaseService", &CompensationRewardListItem::_databaseService, optional);
    fields.Inject("_imageService", &CompensationRewardListItem::_imageService, optional);
}

std::shared_ptr<ItemModel> CompensationRewardListItem::CompensationItemModel() const {
    return ListObject().Shared<ItemModel>();
}

void CompensationRewardListItem::Initialize() {
    ComponentListItem::Initialize();
    Core::DiContainer::ResolveDependencies(this, false);
    const std::shared_ptr<ItemModel> item = CompensationItemModel();
    // Read outside the try block so that the catch below can name the reward; a missing item or
    // key gives an empty string.
    const std::string key = item ? item->Key.value_or(std::string()) : std::string();
    try {
        // Thrown to share the catch below. Catching per row keeps one bad reward from stopping the
        // caller, and whatever was set before the failure stays on the row.
        if (!item) throw std::runtime_error("no compensation item");
        // An empty card id means the key is used as the term itself. If the lookup turns a key K
        // into card id C, the title is the term of C; if it gives nothing, the title is the term
        // of K.
        const std::string cardId = _databaseService ? _databaseService->UpgradeableIdFromCurrencyId(key) : std::string();
        RichTextExtension::SetLocalizedText(TitleText.Get(), ScriptLocalization::Get(cardId.empty() ? key : cardId, true));
        if (Engine::Image* image = Image.Get(); image != nullptr && _imageService)
            if (const auto sprite = _imageService->GetRewardImage(key)) image->SetSprite(sprite->qualifiedName());
        // An amount of 25 reads "x25".
        RichTextExtension::SetLocalizedText(AmountText.Get(), Engine::TextFormat::Format("x{0}", {item->Amount}));
    } catch (const std::exception&) {
        Engine::Log::Error("Error in the compensation " + key + " reward");
    }
}

// ---- CompensationOverlay -----------------------------------------------------------

void CompensationOverlay::DeclareInjectedFields(Core::InjectedFields<CompensationOverlay>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_backendClientService", &CompensationOverlay::_backendClientService, optional);
    fields.Inject("_uiService", &CompensationOverlay::_uiService, optional);
}

void CompensationOverlay::Initialize() {
    OverlayBase::Initialize();
    Core::DiContainer::ResolveDependencies(this, false);
    if (Engine::Button* button = CollectButton.Get()) {
        Engine::BindClick(button, this, &CompensationOverlay::Collect);
    }
}

void CompensationOverlay::Initialize(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer,
                                     std::shared_ptr<Core::Backend::CompensationInfo> compensationInfo) {
    // Kept for CollectAsync, which needs the currency manager after the backend has answered. It
    // is replaced even when the grant is null.
    _currencyManager = ::Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(dependencyContainer);
    _compensationInfo = std::move(compensationInfo);
    if (!_compensationInfo) return;
    SetDescription(_compensationInfo->Description);
    if (CompensationRewardListView* list = rewardListView.Get()) list->FillList(_compensationInfo->Items, true, true);
}

void CompensationOverlay::Collect() {
    if (_collecting || IsDismissing() || !_compensationInfo) return;
    // Set before the coroutine starts, because a refusal clears it again: set afterwards, it could
    // overwrite that reset and block every later tap. It stays set after a success, as the dialog
    // is then dismissed.
    _collecting = true;
    CollectAsync(Engine::Ref<CompensationOverlay>(this));
}

Engine::Task<void> CompensationOverlay::CollectAsync(Engine::Ref<CompensationOverlay> self) {
    // What the grant needs is taken now: once the backend has recorded the collection the
    // items are added even when the dialog went meanwhile.
    const std::shared_ptr<Core::Backend::BackendClientService> backend = self->_backendClientService;
    const std::shared_ptr<Ticwork::ICurrencyManager> currencies = self->_currencyManager;
    const std::shared_ptr<Core::Backend::CompensationInfo> grant = self->_compensationInfo;
    // Stays false when there is no backend service, when the request throws and when the backend
    // refuses, so all three take the same failure path below.
    bool collected = false;
    try {
        if (backend) collected = co_await backend->CollectPlayerCompensation(grant->Id);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[CompensationOverlay][Collect] ") + e.what());
    }
    if (!collected) {
        Engine::Log::Error("[CompensationOverlay][Collect] The backend did not record the collection of " + grant->Id);
        CompensationOverlay* dialog = self.Get();
        if (dialog == nullptr) co_return;
        // Released before the error dialog is opened, so a failure in ShowOverlay can't keep the
        // player from collecting again.
        dialog->_collecting = false;
        if (UIService* ui = dialog->_uiService.Get()) {
            try {
                ui->ShowOverlay(UIService::eBaseOverlayTypes::OverlayOk, ScriptLocalization::Get("TXT_SERVER_ERROR"),
                                ScriptLocalization::Get("TXT_CANT_CONNECT_SERVER"), {}, false, false,
                                UILayer::eUILayer::Overlay);
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("[CompensationOverlay][Collect] ") + e.what());
            }
        }
        co_return;
    }
    // The collection is already recorded, so a bad item is skipped with `continue` and the rest
    // are still added.
    for (const std::shared_ptr<ItemModel>& item : grant->Items) {
        const std::string key = item && item->Key ? *item->Key : std::string();
        // A null item is caught here too, before its amount is read. Zero passes: -1 is skipped,
        // while 0 goes on to the currency check.
        if (!item || item->Amount < 0) {
            Engine::Log::Error("[CompensationOverlay][Collect] Skipped the compensation " + key + " reward: its amount is negative");
            continue;
        }
        // The manager is tested first; without one, each item that gets this far is logged and
        // skipped.
        if (!currencies || !currencies->GetCurrency(key)) {
            Engine::Log::Error("[CompensationOverlay][Collect] Skipped the compensation " + key +
                               " reward: no such currency in the content");
            continue;
        }
        currencies->AddCurrencyAmount(key, static_cast<double>(item->Amount));
    }
    // Comes after the grant so that the items are added whether or not there is still a dialog to
    // close.
    if (CompensationOverlay* dialog = self.Get()) dialog->DismissSelected();
}

ENGINE_COMPONENT(NewsOverlay);
ENGINE_COMPONENT(CompensationRewardListItem);
ENGINE_COMPONENT(CompensationRewardListView);
ENGINE_COMPONENT(CompensationOverlay);

} // namespace Brasswick::UI
