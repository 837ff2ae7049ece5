#pragma once
// Marks a HUD element as a target of reward flights. It announces itself on the message bus
// ("LaunchAtTargetRecipientAwake" when created and on every SetType, so listeners file it
// under its type; "LaunchAtTargetRecipientDestroyed" when it goes), which lets the UI service
// keep a table of recipients by type.
#include "kernel/BaseBehaviour.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Brasswick::UI {

class LaunchAtTargetUIRecipient : public Engine::ComponentImpl<LaunchAtTargetUIRecipient, Core::BaseBehaviour> {
public:
    enum class eTargetType : int32_t {
        None = -1,
        Unit = 0,
        Commander = 1,
        SoftCurrency = 2,
        HardCurrency = 3,
        GameCurrency = 4,
        Spellbook = 5,
        SpellbookReward = 6,
        SpellbookRewardInEvent = 7,
    };

    // The member's name ("GameCurrency"), or its number for a value that names no member.
    static std::string Name(eTargetType targetType);

    eTargetType TargetType = eTargetType::None;
    // Where flights aim (may differ from the element's own transform); unset: the element itself.
    Engine::Ref<Engine::Transform> LaunchTargetTransform;
    std::function<void(Engine::GameObject*)> OnLaunchArrived;

    // The bus argument of both messages.
    using Message = LaunchAtTargetUIRecipient*;

    // The transform flights aim at: LaunchTargetTransform, or the element's own when unset.
    Engine::Transform* TargetTransform() const;
    void SetType(eTargetType aTargetType);
    void NotifyLaunchReceived(Engine::GameObject* launched);
    void Shutdown();

    void Awake() override;
    void OnTeardown() override;
};
ENGINE_CLASS(LaunchAtTargetUIRecipient, Core::BaseBehaviour);

} // namespace Brasswick::UI
