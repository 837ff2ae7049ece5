#pragma once
// The action vocabulary of every animated actor: the states a cut-scene actor
// plays, its pose and facing, and the dragon actions (one bit each). Graph
// assets and animation maps store these by value.
#include <cstdint>

class ActionEnum {
public:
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

    enum class eFacing : int32_t { Left = 0, Right = 1 };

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

    // The member's name ("Talking"); a value outside the list gives its number.
    static const char* Name(eActorState state);
};

inline const char* ActionEnum::Name(eActorState state) {
    switch (state) {
    case eActorState::None: return "None";
    case eActorState::Idle: return "Idle";
    case eActorState::Locomotion: return "Locomotion";
    case eActorState::Talking: return "Talking";
    case eActorState::Angry: return "Angry";
    case eActorState::Aggressive: return "Aggressive";
    case eActorState::Entrance: return "Entrance";
    case eActorState::Exit: return "Exit";
    case eActorState::Curious: return "Curious";
    case eActorState::Happy: return "Happy";
    case eActorState::Joy: return "Joy";
    case eActorState::Stern: return "Stern";
    case eActorState::Surprise: return "Surprise";
    case eActorState::Alert: return "Alert";
    case eActorState::Determined: return "Determined";
    case eActorState::Ecstatic: return "Ecstatic";
    case eActorState::Sad: return "Sad";
    case eActorState::Shocked: return "Shocked";
    case eActorState::Sorrow: return "Sorrow";
    case eActorState::Pissed: return "Pissed";
    case eActorState::Sly: return "Sly";
    }
    return "?";
}
