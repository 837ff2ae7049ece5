#pragma once
// The game's clip enumerations. A value's name is its clip's key in the audio
// service's tables and the name of its sound under Resources/Audio, so names
// are binding; None names no clip and plays nothing.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Ticwork::Cindervale {

#define CINDERVALE_MUSIC_CLIPS(X) \
    X(Gameplay, 0)                \
    X(WorldView, 1)               \
    X(LaterThatNight, 2)          \
    X(AscensionGameplay, 3)       \
    X(RewardCollectionGood, 4)    \
    X(RewardCollectionBad, 5)     \
    X(AscensionNextMorning, 6)

#define CINDERVALE_AMBIENT_CLIPS(X) \
    X(AscensionArea, 0)             \
    X(GameplayArea, 1)              \
    X(Lagoon, 2)

#define CINDERVALE_SFX_CLIPS(X) \
    X(ButtonPositive, 0)        \
    X(ButtonNegative, 1)        \
    X(AscensionButton, 2)       \
    X(OpenBusiness, 3)          \
    X(CollectAttraction, 4)     \
    X(CollectGoal, 5)           \
    X(SelectDragon, 6)          \
    X(OpenGacha, 7)             \
    X(SlottingObject, 8)        \
    X(UnequippingObject, 9)     \
    X(SelectionUnavailable, 10) \
    X(ReceiveReward, 11)        \
    X(UpgradeDragon, 12)        \
    X(UpgradeBusiness, 13)      \
    X(AutomateBusiness, 14)     \
    X(CustomerTargetHit, 15)    \
    X(PurchaseCustomer, 16)     \
    X(GoalReadyToCollect, 17)   \
    X(PrizeReveal, 18)          \
    X(drgn_destroyer_effect, 19)

class AudioTypes {
public:
#define CINDERVALE_AUDIO_MEMBER(name, value) name = value,
    enum class eMusic : int32_t { None = -1, CINDERVALE_MUSIC_CLIPS(CINDERVALE_AUDIO_MEMBER) };
    enum class eAmbient : int32_t { None = -1, CINDERVALE_AMBIENT_CLIPS(CINDERVALE_AUDIO_MEMBER) };
    enum class eSFX : int32_t { None = -1, CINDERVALE_SFX_CLIPS(CINDERVALE_AUDIO_MEMBER) };
#undef CINDERVALE_AUDIO_MEMBER

    // The value's name ("Lagoon"); "None" for None, empty for a value outside the list.
    static std::string_view Name(eMusic value);
    static std::string_view Name(eAmbient value);
    static std::string_view Name(eSFX value);

    // The value of a name (exact spelling); none for an unknown name. "None" parses as None.
    static std::optional<eMusic> ParseMusic(std::string_view name);
    static std::optional<eAmbient> ParseAmbient(std::string_view name);
    static std::optional<eSFX> ParseSFX(std::string_view name);
};

} // namespace Ticwork::Cindervale
