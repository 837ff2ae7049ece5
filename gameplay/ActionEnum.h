#pragma once
// The vocabulary every animated actor is told what to do in and reports what it is doing in,
// and the record of one running action inside a unit's action module. Value names are text
// keys (animator parameters, sound effects, animation-parameter entries): Name() gives them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Cindervale {

class ActionEnum {
public:
    // Bit flags: sets of actions combine with |.
    enum class eAction : int32_t {
        None = 0,
        ReadyToCollect = 1,
        Puke = 2,
        Idle = 4,
        Fly = 8,
        Eat = 16,
        Land = 32,
        Automated = 64,
        ReadyToPuke = 128,
        Collected = 256,
        Full = 512,
        Talking = 1024,
        Upgrade = 2048,
        Entrance = 4096,
        TakeOff = 8192,
        HatchFromEgg = 16384,
        Sleeping = 32768,
    };
    enum class eReaction : int32_t { None = 0, Hit = 1, Die = 2 };
    enum class eActorState : int32_t {
        None = -1,
        Idle = 0,
        Locomotion = 1,
        Talking = 2,
        Angry = 3,
        Aggressive = 4,
        Entrance = 5,
        Exit = 6,
        Curious = 7,
        Happy = 8,
        Joy = 9,
        Stern = 10,
        Surprise = 11,
        Alert = 12,
        Determined = 13,
        Ecstatic = 14,
        Sad = 15,
        Shocked = 16,
        Sorrow = 17,
        Pissed = 18,
        Sly = 19,
    };
    enum class ePose : int32_t { None = -1, FaceCamera = 0, ThreeQuarters = 1 };
    enum class eParameterType : int32_t { None = -1, Float = 0, Int = 1, Bool = 2, Trigger = 3 };
    enum class eFacing : int32_t { Left = 0, Right = 1 };

    // The running-action record.
    int32_t ActiveFrames = 0;
    bool Completed = false;
    eAction ActionType = eAction::None;
    int32_t InstanceId = 0;

    // "Front_", "3Quarter_", or empty for None and anything else.
    static std::string PrecursorFromPose(ePose pose);
    // Every action drives its animator parameter as a trigger.
    static eParameterType ActionTypeToParameterType(eAction actionType);
    static bool IsAttack(eAction action);

    // The value's name; a value that is not one member (a set of several actions, or a number
    // outside the list) gives its number in decimal.
    static std::string Name(eAction value);
    static std::string Name(eReaction value);
    static std::string Name(eActorState value);
    static std::string Name(ePose value);
    // The member of that exact name, or none.
    static std::optional<eActorState> ParseActorState(std::string_view name);
    static std::optional<eAction> ParseAction(std::string_view name);
};

constexpr ActionEnum::eAction operator|(ActionEnum::eAction a, ActionEnum::eAction b) {
    return static_cast<ActionEnum::eAction>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr ActionEnum::eAction operator&(ActionEnum::eAction a, ActionEnum::eAction b) {
    return static_cast<ActionEnum::eAction>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr ActionEnum::eAction& operator|=(ActionEnum::eAction& a, ActionEnum::eAction b) { return a = a | b; }

} // namespace Cindervale
