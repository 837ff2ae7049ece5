#pragma once
// Toggle: an on/off switch; its check mark graphic fades in and out with it.
// In a ToggleGroup at most one toggle is on, and unless the group allows
// switching off, exactly one (the on toggle cannot be clicked off).
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/ui/Selectable.h"
#include "engine/core/LocalEvent.h"

#include <vector>

namespace Engine {

class ToggleGroup;

class Toggle : public ComponentImpl<Toggle, Selectable>, public IPointerClickHandler {
public:
    LocalEvent<void(bool)> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* graphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowState();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;

public:
    ENGINE_JSON_FIELDS(Toggle, Selectable, _isOn, _group, _graphic)
};

class ToggleGroup : public ComponentImpl<ToggleGroup> {
public:
    ToggleGroup() = default;
    // A copy starts empty: its toggles register as they are enabled.
    ToggleGroup(const ToggleGroup& other);

    bool allowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Without switch-off, one toggle must be on: the first registered one is turned on.
    void EnsureValidState();
    std::vector<Toggle*> toggles() const;

    void Start() override;

private:
    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;

public:
    ENGINE_JSON_BASE(ToggleGroup, _allowSwitchOff)
};

} // namespace Engine
