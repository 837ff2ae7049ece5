/*
 * Shows the picture of a tagged currency and closes the dialog with a timeline chosen by the same
 * tag category. The category has to be set before InitializeCurrency runs, since both the lookup
 * and the choice of timeline read it. Closing has two stages: DismissSelected starts the timeline
 * and announces the dismissal, and FinishClosing runs the handlers and destroys the object once
 * the timeline stops. The flags _closing and _closed keep either stage from running twice.
 */
#include "events/EventCurrencyFTUEOverlay.h"

#include <string>

#include "assets/CindervaleImageService.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "game/main/TicworkService.h"
#include "kernel/DiContainer.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"

namespace Cindervale {

void EventCurrencyFTUEOverlay::DeclareInjectedFields(Brasswick::Core::InjectedFields<EventCurrencyFTUEOverlay>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_imageService", &EventCurrencyFTUEOverlay::_imageService, optional);
    fields.Inject("_ticworkService", &EventCurrencyFTUEOverlay::_ticworkService, optional);
}

void EventCurrencyFTUEOverlay::InitializeCurrency() {
    // Fetches the services on demand when the bridge is not set yet. Both are injected as
    // optional, so each is still tested before use below.
    if (!_ticworkService && Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    const std::string tag = CategoryEnums::Name(CurrencyTagCategory);
    TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<Ticwork::ICurrencyManager> currencies =
        bridge ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    const Ticwork::ICurrencyManager::CurrencyList tagged =
        currencies ? currencies->GetCurrenciesWithTag(tag) : Ticwork::ICurrencyManager::CurrencyList{};
    // A missing bridge or currency manager gives an empty list and ends here too. Only the first
    // entry counts: a null one is treated as no currency, even if others follow.
    if (tagged.empty() || !tagged.front()) {
        Engine::Log::Error(Engine::TextFormat::Format("Unable to find currency with tag {0}, dismissing overlay", {tag}));
        DismissSelected();
        return;
    }
    const CindervaleImageService::Sprite sprite =
        _imageService ? _imageService->GetCurrencyImage(tagged.front()->staticDataId()) : std::nullopt;
    if (!sprite) {
        Engine::Log::Error(
            Engine::TextFormat::Format("Unable to find sprite for currency with tag {0}, dismissing overlay", {tag}));
        DismissSelected();
        return;
    }
    if (Engine::Image* image = CurrencyImage.Get()) image->SetSprite(sprite->qualifiedName());
}

Engine::Timeline* EventCurrencyFTUEOverlay::ClosingDirector() const {
    // There is no fallback between the fields: a soft currency whose SoftCurrencyDirector is unset
    // gives null, not the game currency's timeline, and DismissSelected then closes through the
    // base class.
    switch (CurrencyTagCategory) {
    case CategoryEnums::eTagCategory::shrd_tag_currency_hard: return HardCurrencyDirector.Get();
    case CategoryEnums::eTagCategory::shrd_tag_currency_soft: return SoftCurrencyDirector.Get();
    default: return GameCurrencyDirector.Get();
    }
}

void EventCurrencyFTUEOverlay::DismissSelected() {
    if (_closing || _closed) return;
    Engine::Timeline* director = ClosingDirector();
    if (director == nullptr) {
        // A template without that timeline closes the plain way rather than never.
        OverlayBase::DismissSelected();
        return;
    }
    // Set before Play, so a second dismissal during the timeline returns early. The listener is
    // also added before Play, so that even a timeline that stops at once reaches FinishClosing.
    _closing = true;
    Engine::Ref<EventCurrencyFTUEOverlay> self(this);
    director->stopped.AddListener([self](Engine::Timeline&) {
        if (EventCurrencyFTUEOverlay* overlay = self.Get()) overlay->FinishClosing();
    });
    director->Play();
    // Told as every closing dialog is.
    Brasswick::Core::Messenger::Broadcast<Brasswick::UI::OverlayBase*>(
        Brasswick::Core::MessageConstants::Name(Brasswick::Core::MessageConstants::eMessageConstant::OverlayDismissed),
        this);
}

void EventCurrencyFTUEOverlay::FinishClosing() {
    if (_closed) return;
    // Set before the handlers run, so a handler that dismisses the overlay again has no effect.
    // The handlers come before Destroy because they receive the overlay itself.
    _closed = true;
    OnDismiss.Invoke(*this);
    Engine::Object::Destroy(gameObject());
}

ENGINE_COMPONENT(EventCurrencyFTUEOverlay);

} // namespace Cindervale
