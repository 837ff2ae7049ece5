#pragma once
// The first-time dialog of an event world's currency
// ("OverlayFTUEEventCurrencyOverlay"): the image of the first currency that
// carries the tag category, closed with the closing timeline of that kind of
// currency (hard, soft, else the game currency's). The dialog is gone, and its
// dismiss handlers have run, when that timeline stops. Without a currency or
// an image for the tag it logs and closes at once through the same timeline.
// A cut-scene task shows it, sets the tag category and calls InitializeCurrency.
#include <memory>

#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "kernel/CategoryEnums.h"
#include "kernel/InjectAttribute.h"
#include "ui/core/ViewBase.h"

namespace Cindervale {

class CindervaleImageService;
class TicworkService;

class EventCurrencyFTUEOverlay : public Engine::ComponentImpl<EventCurrencyFTUEOverlay, Brasswick::UI::OverlayBase>,
                                 public IEventCurrencyFTUEOverlay {
public:
    CategoryEnums::eTagCategory CurrencyTagCategory = CategoryEnums::eTagCategory::shrd_tag_currency_game;
    Engine::Ref<Engine::Image> CurrencyImage;
    Engine::Ref<Engine::Timeline> GameCurrencyDirector;
    Engine::Ref<Engine::Timeline> SoftCurrencyDirector;
    Engine::Ref<Engine::Timeline> HardCurrencyDirector;

    void SetCurrencyTagCategory(CategoryEnums::eTagCategory category) override { CurrencyTagCategory = category; }
    void InitializeCurrency() override;
    // Plays the closing timeline of the tag category; a second call while it plays is ignored.
    void DismissSelected() override;
    // The closing timeline for the tag category.
    Engine::Timeline* ClosingDirector() const;
    bool IsClosing() const { return _closing; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<EventCurrencyFTUEOverlay>& fields);

    ENGINE_JSON_FIELDS(EventCurrencyFTUEOverlay, Brasswick::UI::OverlayBase, CurrencyTagCategory, CurrencyImage,
                       GameCurrencyDirector, SoftCurrencyDirector, HardCurrencyDirector)

private:
    void FinishClosing();

    std::shared_ptr<CindervaleImageService> _imageService;
    Engine::Ref<TicworkService> _ticworkService;
    bool _closing = false;
    bool _closed = false;
};
ENGINE_CLASS(EventCurrencyFTUEOverlay, Brasswick::UI::OverlayBase, IEventCurrencyFTUEOverlay);

} // namespace Cindervale
