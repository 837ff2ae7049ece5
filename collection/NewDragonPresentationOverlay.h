#pragma once
// The new-dragon presentation: upgrades an egg's card from level 0 to 1, plays
// the egg-hatch graphic (a stone first for a legendary egg), reveals the live
// dragon when the graphic's "DragonAppear" event passes, lets the player tap it,
// and after the take-off hands the dragon back: to the stage (slots, nest,
// flight onto its pedestal), to the card's details, or to the caller's own
// completion. The take-off broadcasts "DragonHatchComplete".
//
//   set up    egg hidden, rainbow background
//   hatching  presentation shown, card upgraded, graphic playing; taps refused
//   revealed  dragon shown, timeline playing, taps accepted ("FadeOut" swaps to clouds)
//   taking off  take-off played, message sent, countdown running; taps refused
//   handed back  dialog dismissed
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "collection/DragonCardDetailView.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "collection/INewDragonPresentation.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "stage/DragonCollaborators.h"
#include "stage/IDayPhaseLevels.h"
#include "ui/widgets/CountDownTimer.h"

namespace Brasswick::UI {
class UIService;
}
namespace Ticwork::Cindervale {
class DragonSlotService;
}

namespace Cindervale {

class CindervaleGameplayService;

// The collection screen's slot lists, as the presentation refreshes them once a
// new dragon took its slot.
class IDragonCollectionSlots {
public:
    virtual ~IDragonCollectionSlots() = default;
    virtual void UpdateSlots() = 0;
};
ENGINE_INTERFACE(IDragonCollectionSlots);

// The renderer component of the presentation's live dragon; it does nothing itself.
class AnimatedDragonUIRenderer : public Engine::ComponentImpl<AnimatedDragonUIRenderer, Brasswick::Core::BaseBehaviour> {
public:
    void Start() override {}
    void Update() override {}
    ENGINE_JSON_BASE(AnimatedDragonUIRenderer)
};
ENGINE_CLASS(AnimatedDragonUIRenderer, Brasswick::Core::BaseBehaviour);

class NewDragonPresentationOverlay
    : public Engine::ComponentImpl<NewDragonPresentationOverlay, DragonCardDetailView>,
      public IDragonHatchOverlay,
      public IHatchDragonDialog,
      public INewDragonPresentation {
public:
    // Animation names of the hatch graphic.
    enum class eAnimation : int32_t { Green = 0, Orange = 1, Purple = 2 };
    // Animation event names of the hatch graphic.
    enum class eEvent : int32_t { DragonAppear = 0, FadeOut = 1 };
    static const char* Name(eAnimation animation);
    static const char* Name(eEvent event);

    // When set, runs after the take-off instead of the stage hand-back.
    std::function<void()> OnHatchComplete;

    // Layout.
    Engine::Ref<Engine::Timeline> HatchTimeline;
    Engine::Ref<Engine::GameObject> HatchUIElements;
    Engine::Ref<Engine::GameObject> NewDragonPresentationObject;
    Engine::Ref<Engine::GameObject> RainbowBackground;
    Engine::Ref<Engine::GameObject> CloudBackground;
    // The take-off control; a button on it runs PerformTakeoff.
    Engine::Ref<Engine::GameObject> PerformTakeoffButton;
    // A button over the live dragon; it runs OnDragonTapped.
    Engine::Ref<Engine::Button> DragonTapButton;
    // A store button, when the layout has one.
    Engine::Ref<Engine::Button> StoreButton;
    Engine::Ref<Engine::SkeletonGraphic> HatchEggSequence;
    Engine::Ref<Engine::Label> AttractionName;
    Engine::Ref<Brasswick::UI::CountDownTimer> PostTakeOffCompletionTimer;
    float StoneDragonAnimationLength = 2;

    ENGINE_JSON_FIELDS(NewDragonPresentationOverlay, DragonCardDetailView, HatchTimeline, HatchUIElements,
                       NewDragonPresentationObject, RainbowBackground, CloudBackground, PerformTakeoffButton,
                       DragonTapButton, StoreButton, HatchEggSequence, AttractionName, PostTakeOffCompletionTimer,
                       StoneDragonAnimationLength)

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<NewDragonPresentationOverlay>& fields);

    void Initialize() override;
    using DragonCardDetailView::Initialize;
    // The card shows with its live dragon; everything of the sequence hidden
    // but the rainbow background; the graphic's events are followed.
    void InitializeTicwork() override;
    // Starts the presentation; `performUpgrade` upgrades the card first (the
    // game always does; the cut-scene preview plays it without).
    void HatchEgg(bool performUpgrade) override;

    // The hatch graphic's animation events, by name.
    void OnEggHatchSequenceEvent(Engine::TrackEntry& entry, const Engine::SkeletonEventData& event);
    void OnEggHatchSequenceEvent(const std::string& eventName);
    void OnDragonTapped();
    void PerformTakeoff();
    void PostTakeOffComplete();
    void StoreSelected();

    bool allowTapDragon() const { return _allowTapDragon; }
    bool isLegendary() const { return _isLegendary; }

    // The callers' entry points.
    void SetDragonInstance(::Cindervale::DragonInstance* dragon) override;
    void SetDetails(std::shared_ptr<::Cindervale::DragonData> dragonData,
                    std::shared_ptr<Ticwork::ICharacterData> character) override;
    void SetDetails(std::shared_ptr<Ticwork::ICharacterData> character,
                    std::shared_ptr<::Cindervale::DragonData> dragon) override;
    void PresentHatch(::Cindervale::DragonInstance& dragon, std::function<void()> onHatchComplete) override;

protected:
    void OnDestroy() override;

private:
    void RegularSequence();
    void LegendarySequence();
    void UnsubscribeFromSequence();
    // The details of the card, the new dragon playing its entrance.
    void ShowCardDetails();

    bool _allowTapDragon = false;
    bool _isLegendary = false;
    bool _subscribedToSequence = false;
    // The graphic whose events are followed (kept to unsubscribe from it).
    Engine::Ref<Engine::SkeletonGraphic> _subscribedSequence;

protected:
    Engine::Ref<CindervaleGameplayService> _gameplayService;
    std::shared_ptr<Ticwork::Cindervale::DragonSlotService> _slotService;
    Engine::Ref<Brasswick::UI::UIService> _uiService;
};
ENGINE_CLASS(NewDragonPresentationOverlay, DragonCardDetailView, IDragonHatchOverlay, IHatchDragonDialog,
             INewDragonPresentation);

} // namespace Cindervale
