#pragma once
// Names of the messages on the kernel's message bus. The member name is the
// bus key (Name()), so names are binding and values must never be reused:
// append new members at the end of the list below.
#include <cstdint>
#include <string>
#include <string_view>

namespace Brasswick::Core {

// One list feeds both the enumeration and its names, so they cannot drift.
#define CINDERVALE_MESSAGE_CONSTANTS(X)                                                                  \
    X(EnterAscensionGameplay, 0)                                                                         \
    X(AscensionRewardReady, 1)            /* (bool skipGachaRewardPresentation) */                      \
    X(AscensionGachaComplete, 2)                                                                         \
    X(StageInitializedAndLoaded, 3)                                                                      \
    X(LaunchAtTargetRecipientAwake, 4)    /* (LaunchAtTargetUIRecipient recipient) */                   \
    X(LaunchAtTargetRecipientDestroyed, 5) /* (LaunchAtTargetUIRecipient recipient) */                  \
    X(CollectedFromAttraction, 6)                                                                        \
    X(CustomersPurchased, 7)                                                                             \
    X(CustomerThresholdAchieved, 8)                                                                      \
    X(RewardsConsumed, 9)                                                                                \
    X(UIObjectEnablerAwake, 10)           /* (UIObjectEnabler enabler) */                               \
    X(UIObjectEnablerDestroyed, 11)       /* (UIObjectEnabler enabler) */                               \
    X(UIEnabledObjectsChanged, 12)        /* (UIObjectType::eType enabledFlags) */                      \
    X(StoreOffersReceived, 13)                                                                           \
    X(TimerTrunkUnlocked, 14)                                                                            \
    X(TimerTrunkConsumed, 15)                                                                            \
    X(DragonLandedOnPedestal, 16)         /* (DragonInstance dragon) */                                 \
    X(OverlayDismissed, 17)               /* (OverlayBase overlay) */                                   \
    X(BeginGachaGameplay, 18)                                                                            \
    X(ShowWelcomeBackOverlay, 19)                                                                        \
    X(EndGameStart, 20)                                                                                  \
    X(DragonHatchComplete, 21)                                                                           \
    X(ActiveEventMilestoneSet, 22)                                                                       \
    X(AssetBundleProgress, 23)                                                                           \
    X(ForceSetStage, 24)                                                                                 \
    X(BeginLoading, 25)                   /* (string statusText, int unitCount) */                      \
    X(LoadingProgress, 26)                /* (string statusText) */                                     \
    X(HideAllDragons, 27)                                                                                \
    X(PromoPurchaseSuccessful, 28)                                                                       \
    X(AscensionAvailable, 29)                                                                            \
    X(BeginLoadingAssetBundles, 30)       /* (string statusText, ulong totalBytes) */                   \
    X(LoadingProgressAssetBundles, 31)    /* (string statusText, ulong bytesDownloaded) */              \
    X(DragonSpawnedDuringGameplay, 32)                                                                   \
    X(ActorStateChanged, 33)              /* (NISActorInstanceBase, ActionEnum::eActorState, bool) */   \
    X(DragonAnimationStateChanged, 34)    /* (CindervaleNISActorInstance, ActionEnum::eAction, bool) */ \
    X(ValhallaPanComplete, 35)                                                                           \
    X(EventAvailable, 36)                                                                                \
    X(VantoraProcessUserStateChange, 37)  /* (VantoraSdk::VantoraSdkState state) */                     \
    /* New messages go here, numbered on from the last. */

class MessageConstants {
public:
    enum class eMessageConstant : int32_t {
#define CINDERVALE_MESSAGE_MEMBER(name, value) name = value,
        CINDERVALE_MESSAGE_CONSTANTS(CINDERVALE_MESSAGE_MEMBER)
#undef CINDERVALE_MESSAGE_MEMBER
    };

    // Key of the view-activation message, (string viewName).
    static constexpr std::string_view ViewActivated = "ViewActivated";

    // The member's name, which is its bus key; a value outside the list gives
    // its number, as the platform's enumeration text does.
    static std::string Name(eMessageConstant messageConstant) {
        switch (messageConstant) {
#define CINDERVALE_MESSAGE_CASE(name, value) \
    case eMessageConstant::name:             \
        return #name;
            CINDERVALE_MESSAGE_CONSTANTS(CINDERVALE_MESSAGE_CASE)
#undef CINDERVALE_MESSAGE_CASE
        }
        return std::to_string(static_cast<int32_t>(messageConstant));
    }
};

} // namespace Brasswick::Core
