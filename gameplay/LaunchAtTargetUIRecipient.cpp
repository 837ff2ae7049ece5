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

void LaunchAtTargetUIRecipient::SetType(eTargetType aTargetType) {
    TargetType = aTargetType;
    Messenger::Broadcast<Message>(MessageConstants::Name(M::LaunchAtTargetRecipientAwake), this);
}

void LaunchAtTargetUIRecipient::NotifyLaunchReceived(Engine::GameObject* launched) {
    if (OnLaunchArrived) OnLaunchArrived(launched);
}

void LaunchAtTargetUIRecipient::Shutdown() {
    Messenger::Broadcast<Message>(MessageConstants::Name(M::LaunchAtTargetRecipientDestroyed), this);
}

void LaunchAtTargetUIRecipient::OnTeardown() { Shutdown(); }

} // namespace Brasswick::UI
