/*
 * Builds a stack of piles from a reward group's threshold and removes them from the top down as
 * bites arrive. Initialize has to run before the first bite, because it creates the piles, picks
 * the active one and fixes the progress maximum. Bites go to the active pile until it is used up
 * and the next one takes over; the last pile leads into CompleteRiches, which ForceComplete
 * shares. Piles left and bite progress are two separate measures.
 */
#include "stage/AscensionRichesInstance.h"

#include <algorithm>

#include "gameplay/GameplayTuning.h"
#include "gameplay/RenderingService.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "progression/AscensionRewardData.h"

namespace Cindervale {

namespace {
constexpr float kEatingEffectSeconds = 5.0f;
}

// Bites add up across calls: with a need of 5 and bites of 2, the sums 2 and 4 give false and 6
// gives true. The extra 1 is not handed on to another pile.
bool RichesPileInstance::BiteCheckComplete(float biteStrength) {
    ActiveBites += biteStrength;
    return BitesToConsume <= ActiveBites;
}

const char* RichesInstance::StateName(eState state) {
    switch (state) {
    case eState::Inactive: return "Inactive";
    case eState::Active: return "Active";
    case eState::Complete: return "Complete";
    case eState::None: break;
    }
    return "None";
}

void RichesInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<RichesInstance>& fields) {
    fields.Inject("renderingService", &RichesInstance::renderingService, {.isPrivate = true, .optional = true});
}

void RichesInstance::Awake() {
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

void RichesInstance::SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void RichesInstance::Initialize(const Ticwork::AscensionRewardGroup& group, const Engine::GameObject* capTemplate) {
    const auto& tuning = Brasswick::Core::GameplayTuning::Config();
    // Piles from an earlier call are destroyed first, so a stack can be built again for another
    // group.
    for (const auto& pile : Piles)
        if (pile) Engine::Object::Destroy(pile->gameObject());
    Piles.clear();
    Engine::Transform* parent = PileParent ? PileParent.Get() : transform();
    const int32_t count = std::max(PileCount, 0);
    // Each pile takes an equal share: a threshold of 200 over 10 piles gives 20 each. A count of
    // zero skips the division and leaves an empty stack.
    const double need = count > 0 ? group.ascensionScoreRequired() / static_cast<double>(count) : 0.0;
    for (int32_t index = 0; index < count && PileTemplate; ++index) {
        RichesPileInstance* pile = Engine::GameObject::Instantiate(*PileTemplate, parent, false);
        if (pile == nullptr) continue;
        pile->BitesToConsume = static_cast<float>(need);
        pile->ActiveBites = 0.0f;
        pile->transform()->SetLocalPosition(Engine::Vector3(0.0f, tuning.AscensionPileYSpacing * index, 0.0f));
        pile->gameObject()->SetActive(true);
        Piles.emplace_back(pile);
    }
    if (pileCapInstance) Engine::Object::Destroy(pileCapInstance.Get());
    pileCapInstance = nullptr;
    if (capTemplate != nullptr) {
        Engine::GameObject* cap = Engine::GameObject::Instantiate(*capTemplate, parent, false);
        // The top pile sits at count - 1 spacings, so 10 piles put the cap 9 spacings plus its own
        // gap above the template's position.
        const float rise = tuning.AscensionPileYSpacing * static_cast<float>(count - 1) + tuning.AscensionPileCapYSpacing;
        Engine::Vector3 position = capTemplate->transform()->localPosition();
        position.y += rise;
        cap->transform()->SetLocalPosition(position);
        cap->SetActive(true);
        pileCapInstance = Engine::Ref<Engine::GameObject>(cap);
    }
    SetActive(PileIncompleteBase.Get(), true);
    SetActive(PileCompleteBase.Get(), false);
    CurrNumBites = 0.0f;
    // Summed from the piles really created rather than taken from the threshold, so a pile that
    // could not be instantiated does not count towards the maximum.
    float total = 0.0f;
    for (const auto& pile : Piles)
        if (pile) total += pile->BitesToConsume;
    MaxNumBites = total;
    ActivePileInstance = Piles.empty() ? Engine::Ref<RichesPileInstance>() : Piles.back();
    if (Pedestal) Pedestal->SetHoverHeight(tuning.YHeightOffPedestalForHoverAscension);
}

bool RichesInstance::HasActivePile() const { return ActivePileInstance.Get() != nullptr; }

Engine::Vector3 RichesInstance::PilePosition() const {
    // Once the stack is eaten, where its piles stood.
    const RichesPileInstance* pile = ActivePileInstance.Get();
    return pile != nullptr ? pile->transform()->position() : transform()->position();
}

bool RichesInstance::BiteRiches(float biteStrength) {
    // An already empty stack reports true again and adds no progress.
    if (!ActivePileInstance) return true;
    bool empty = false;
    if (ActivePileInstance->BiteCheckComplete(biteStrength)) {
        RichesPileInstance* eaten = ActivePileInstance.Get();
        // The pile leaves the list before its object is destroyed, and references that have
        // already gone dead are dropped in the same pass. Piles.back() is then the next pile down.
        std::erase_if(Piles, [eaten](const auto& pile) { return pile.Get() == eaten || !pile; });
        Engine::Object::Destroy(eaten->gameObject());
        ActivePileInstance = Piles.empty() ? Engine::Ref<RichesPileInstance>() : Piles.back();
        if (Engine::GameObject* cap = pileCapInstance.Get()) {
            Engine::Vector3 position = cap->transform()->localPosition();
            // The cap sinks by one pile spacing, which keeps it resting on the new top pile.
            position.y -= Brasswick::Core::GameplayTuning::Config().AscensionPileYSpacing;
            cap->transform()->SetLocalPosition(position);
        }
        if (Piles.empty()) {
            CompleteRiches();
            empty = true;
        }
    }
    // Progress counts the whole bite although the pile's excess is lost. With two piles of 5, one
    // bite of 10 fills the progress while a pile still stands, so ProgressFull and the returned
    // value can differ.
    CurrNumBites = std::min(CurrNumBites + biteStrength, MaxNumBites);
    return empty;
}

void RichesInstance::CompleteRiches() {
    Engine::Transform* parent = PileParent ? PileParent.Get() : transform();
    if (renderingService)
        renderingService->RequestSpawnParticle(parent->position(),
                                               Brasswick::Core::Rendering::RenderingService::eParticleType::FX_Eating,
                                               kEatingEffectSeconds, parent, true);
    // The cap is an object of its own outside Piles, so it needs its own removal here.
    if (pileCapInstance) Engine::Object::Destroy(pileCapInstance.Get());
    pileCapInstance = nullptr;
    SetActive(PileIncompleteBase.Get(), false);
    SetActive(PileCompleteBase.Get(), true);
    SetState(eState::Complete);
}

void RichesInstance::ForceComplete() {
    CurrNumBites = MaxNumBites;
    CompleteRiches();
    // Cleared so that HasActivePile turns false and a later bite returns at once. CompleteRiches
    // does not touch the piles, so they are destroyed below, top first.
    ActivePileInstance = nullptr;
    for (auto it = Piles.rbegin(); it != Piles.rend(); ++it)
        if (*it) Engine::Object::Destroy((*it)->gameObject());
    Piles.clear();
}

void RichesInstance::DebugSetState(eState state) {
    if (Brasswick::Core::DevelopmentBuild::IsEnabled()) SetState(state);
}

ENGINE_COMPONENT(RichesPileInstance);
ENGINE_COMPONENT(RichesInstance);

} // namespace Cindervale
