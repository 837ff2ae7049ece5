#pragma once
// What the end of a day asks of the game's choreographer and of its dragons, beyond the
// stage's requests (IStageChoreography) and the unit base.
//
// IAscensionChoreography: the sky pan and the night of the stage, the gacha level's opening
// shot and gem-bonus pan, and the one level-parameter record of every level of the day. The
// game's choreographer answers it; the ascension and gacha services find it as the gameplay
// service's choreographer.
//
// IAscensionDragon: a dragon as the minigame and the gacha level direct it: the hops between
// riches, the eaten-stack feedback of its actor view, the view's tapping-hand scrim and the
// reward entries it puts up, and the rewards it still has to present. The dragon unit
// answers it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/content/RewardData.h"

namespace Brasswick::UI {
class RewardListViewItem;
}

namespace Cindervale {

class AscensionInstanceParams;
class RichesInstance;

class IAscensionChoreography {
public:
    virtual ~IAscensionChoreography() = default;
    // The camera rests on the top of the ascension nest (jumps there).
    virtual void PanCameraToSky() = 0;
    // Night background and the ascension nest's night object.
    virtual void ActivateNighttime() = 0;
    // The gacha level's opening: music, the camera on the highest dragon, the intro speed.
    virtual void BeginAscensionGachaChoreography() = 0;
    // The pan over the dragons that carry gem-bonus modifiers; the reward screen follows it.
    virtual void BeginGemBonusChoreography() = 0;
    // The record every level of the day shares; null when the choreographer keeps none.
    virtual std::shared_ptr<AscensionInstanceParams> SharedAscensionParams() = 0;
};
ENGINE_INTERFACE(IAscensionChoreography);

class IAscensionDragon {
public:
    virtual ~IAscensionDragon() = default;
    // Flies onto the riches' pedestal (at once when it already stands there); IsOnPile and
    // the callback on arrival.
    virtual void FlyToRiches(RichesInstance& riches, float jumpHeight, bool resetProgress,
                             std::function<void()> onFlightComplete) = 0;
    // The actor view's eaten-stack marker flies to the riches' entry of the progress list.
    virtual void CompletedPile(RichesInstance& riches) = 0;
    virtual bool HasActorView() const = 0;
    virtual void DismissActorView() = 0;
    // The tutorial scrim under the actor view: the tapping hand of the minigame.
    virtual void ShowActorViewScrim(const std::string& title, const std::string& message, bool showMessageBox) = 0;
    // The actor view launches the reward entry towards the nearest recipient among its parents.
    virtual void PukeRewardItem(Brasswick::UI::RewardListViewItem& item) = 0;
    // The rewards the dragon still has to present in the gacha level, in order.
    virtual std::vector<std::shared_ptr<RewardData>>& ActiveRewardList() = 0;
};
ENGINE_INTERFACE(IAscensionDragon);

} // namespace Cindervale
