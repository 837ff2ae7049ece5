/*
 * Translates between enum values and their text keys. Actions and actor states each have one
 * table, searched by NameIn for value to text and by ParseIn for text to value, so both directions
 * agree; reactions and poses have only the direction to text, through switches.
 */
#include "stage/ActionEnum.h"

#include <array>
#include <utility>

namespace Cindervale {
namespace {

using A = ActionEnum::eAction;
using S = ActionEnum::eActorState;

// The size must match the number of rows. More rows do not compile, while a size too large adds
// rows of value 0 with an empty name, which ParseIn would then match for empty text.
constexpr std::array<std::pair<A, std::string_view>, 17> ActionNames{{
    {A::None, "None"}, {A::ReadyToCollect, "ReadyToCollect"}, {A::Puke, "Puke"}, {A::Idle, "Idle"},
    {A::Fly, "Fly"}, {A::Eat, "Eat"}, {A::Land, "Land"}, {A::Automated, "Automated"},
    {A::ReadyToPuke, "ReadyToPuke"}, {A::Collected, "Collected"}, {A::Full, "Full"}, {A::Talking, "Talking"},
    {A::Upgrade, "Upgrade"}, {A::Entrance, "Entrance"}, {A::TakeOff, "TakeOff"},
    {A::HatchFromEgg, "HatchFromEgg"}, {A::Sleeping, "Sleeping"},
}};

// A surplus row here would carry value 0, which is Idle and not None (-1).
constexpr std::array<std::pair<S, std::string_view>, 21> ActorStateNames{{
    {S::None, "None"}, {S::Idle, "Idle"}, {S::Locomotion, "Locomotion"}, {S::Talking, "Talking"},
    {S::Angry, "Angry"}, {S::Aggressive, "Aggressive"}, {S::Entrance, "Entrance"}, {S::Exit, "Exit"},
    {S::Curious, "Curious"}, {S::Happy, "Happy"}, {S::Joy, "Joy"}, {S::Stern, "Stern"},
    {S::Surprise, "Surprise"}, {S::Alert, "Alert"}, {S::Determined, "Determined"}, {S::Ecstatic, "Ecstatic"},
    {S::Sad, "Sad"}, {S::Shocked, "Shocked"}, {S::Sorrow, "Sorrow"}, {S::Pissed, "Pissed"}, {S::Sly, "Sly"},
}};

// Compares whole values and does not split flags: Fly | Eat is 8 + 16, matches no row and gives
// "24".
template <class E, size_t N>
std::string NameIn(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [v, name] : table)
        if (v == value) return std::string(name);
    return std::to_string(static_cast<int32_t>(value));
}

// Exact and case-sensitive. The decimal fallback of NameIn does not parse back: "24" gives
// nullopt.
template <class E, size_t N>
std::optional<E> ParseIn(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
    for (const auto& [v, n] : table)
        if (n == name) return v;
    return std::nullopt;
}

} // namespace

// These prefixes differ from Name(): ThreeQuarters gives "3Quarter_" here and "ThreeQuarters"
// there.
std::string ActionEnum::PrecursorFromPose(ePose pose) {
    switch (pose) {
    case ePose::FaceCamera: return "Front_";
    case ePose::ThreeQuarters: return "3Quarter_";
    default: return "";
    }
}

ActionEnum::eParameterType ActionEnum::ActionTypeToParameterType(eAction) { return eParameterType::Trigger; }

bool ActionEnum::IsAttack(eAction) { return true; }

std::string ActionEnum::Name(eAction value) { return NameIn(ActionNames, value); }

std::string ActionEnum::Name(eReaction value) {
    switch (value) {
    case eReaction::None: return "None";
    case eReaction::Hit: return "Hit";
    case eReaction::Die: return "Die";
    }
    return std::to_string(static_cast<int32_t>(value));
}

std::string ActionEnum::Name(eActorState value) { return NameIn(ActorStateNames, value); }

std::string ActionEnum::Name(ePose value) {
    switch (value) {
    case ePose::None: return "None";
    case ePose::FaceCamera: return "FaceCamera";
    case ePose::ThreeQuarters: return "ThreeQuarters";
    }
    return std::to_string(static_cast<int32_t>(value));
}

std::optional<ActionEnum::eActorState> ActionEnum::ParseActorState(std::string_view name) {
    return ParseIn(ActorStateNames, name);
}

std::optional<ActionEnum::eAction> ActionEnum::ParseAction(std::string_view name) { return ParseIn(ActionNames, name); }

} // namespace Cindervale
