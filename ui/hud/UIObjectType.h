#pragma once
// The HUD elements the tutorial unlocks step by step, as one bit each, and the marker
// component a HUD element carries so the UI service can find it by kind.
#include "kernel/BaseBehaviour.h"

#include "engine/core/ComponentRegistry.h"

#include <cstdint>
#include <string>

namespace Brasswick::UI {

struct UIObjectType {
    // Flags: a set of elements is the OR of their values.
    enum eType : int32_t {
        None = 1 << 0,
        GameCurrency = 1 << 1,
        HardCurrency = 1 << 2,
        SoftCurrency = 1 << 3,
        HomeBtn = 1 << 4,
        AttractionsBtn = 1 << 5,
        DragonsBtn = 1 << 6,
        StoreBtn = 1 << 7,
        AchievementsBtn = 1 << 8,
        SettingsBtn = 1 << 9,
        CollectGoalBtn = 1 << 10,
        BuyAttractionBtn = 1 << 11,
        CollectBtn = 1 << 12,
        AutomateBtn = 1 << 13,
        AutoCollectProgress = 1 << 14,
        AutomateContainer = 1 << 15,
        BuyCustomerBtn = 1 << 16,
        MaxCustomerBtn = 1 << 17,
        MaxUnitsToggle = 1 << 18,
        CustomerMeter = 1 << 19,
        PayoutContainer = 1 << 20,
        CustomersBgnd = 1 << 21,
        AscensionBtn = 1 << 22,
        FreemiumBar = 1 << 23,
        NavBar = 1 << 24,
        AdBoostContainer = 1 << 25,
        LeaderBoardsButton = 1 << 26,
        SpellBookButton = 1 << 27,
    };
    static constexpr int32_t Nothing = 0;
    static constexpr int32_t All = -1;
    // The elements of the in-world nest panels.
    static constexpr int32_t GameplayTypes = BuyAttractionBtn | CollectBtn | AutomateBtn | AutoCollectProgress |
                                             AutomateContainer | BuyCustomerBtn | MaxCustomerBtn | CustomerMeter |
                                             PayoutContainer | CustomersBgnd;
    static bool FromGameplay(int32_t fromType) { return (fromType & GameplayTypes) != 0; }
};

// Marks a HUD element by kind. It announces itself on the bus when created and when its
// kind changes ("UIObjectEnablerAwake") and when destroyed ("UIObjectEnablerDestroyed").
class UIObjectEnabler : public Engine::ComponentImpl<UIObjectEnabler, Core::BaseBehaviour> {
public:
    UIObjectType::eType ObjectType = UIObjectType::None;

    void SetType(UIObjectType::eType aTargetType);
    // The kind of a currency's counter by its static id ("game", "soft", "hard" in it).
    static UIObjectType::eType GetObjectTypeFromCurrency(const std::string& currencyId);

    ENGINE_JSON_BASE(UIObjectEnabler, ObjectType)

protected:
    void Awake() override;
    void OnTeardown() override;
};

} // namespace Brasswick::UI
