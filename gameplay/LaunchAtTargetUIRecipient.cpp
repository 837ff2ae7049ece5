/*
 * Announces a flight target on the message bus, resolves the transform to aim at and passes
 * arrivals on to a callback. The messages carry just the component pointer, so listeners read its
 * type and transform from the component itself.
 */
#include "gameplay/LaunchAtTargetUIRecipient.h"

#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"

namespace Brasswick::UI {

using Core::MessageConstants;
using Core::Messenger;

namespace {
using M = MessageConstants::eMessageConstant;
}

void LaunchAtTargetUIRecipient::Awake() {
    Messenger::Broadcast<Message>(MessageConstants::Name(M::LaunchAtTargetRecipientAwake), this);
}

Engine::Transform* LaunchAtTargetUIRecipient::TargetTransform() const {
    return LaunchTargetTransform ? LaunchTargetTransform.Get() : transform();
}

std::string LaunchAtTargetUIRecipient::Name(eTargetType targetType) {
    switch (targetType) {
    case eTargetType::None: return "None";
    case eTargetType::Unit: return "Unit";
    case eTargetType::Commander: return "Commander";
    case eTargetType::SoftCurrency: return "SoftCurrency";
    case eTargetType::HardCurrency: return "HardCurrency";
    case eTargetType::GameCurrency: return "GameCurrency";
    case eTargetType::Spellbook: return "Spellbook";
    case eTargetType::SpellbookReward: return "SpellbookReward";
    case eTargetType::SpellbookRewardInEvent: return "SpellbookRewardInEvent";
    }
    // A value outside the enum gives its digits, so 42 becomes "42".
    return std::to_string(static_cast<int32_t>(targetType));
}

void LaunchAtTargetUIRecipient::SetType(eTargetType aTargetType) {
    // Assigned before the broadcast, so listeners already see the new type. The message does not
    // carry the old one.
    TargetType = aTargetType;
    Messenger::Broadcast<Message>(MessageConstants::Name(M::LaunchAtTargetRecipientAwake), this);
}

void LaunchAtTargetUIRecipient::NotifyLaunchReceived(Engine::GameObject* launched) {
    // Without a callback the arrival is dropped.
    if (OnLaunchArrived) OnLaunchArrived(launched);
}

// Teardown calls this too, so an explicit Shutdown beforehand makes the destroyed message go out
// twice.
void LaunchAtTargetUIRecipient::Shutdown() {
    Messenger::Broadcast<Message>(MessageConstants::Name(M::LaunchAtTargetRecipientDestroyed), this);
}

void LaunchAtTargetUIRecipient::OnTeardown() { Shutdown(); }

} // namespace Brasswick::UI
