/*
 * Flips an on/off state on click and keeps grouped toggles exclusive. Toggles join their group's
 * list while enabled and leave it when disabled, so the group rules over enabled members. A state
 * change goes through Toggle::Set, which asks the group whether switching off is allowed, or has
 * it switch the others off, and those calls come back through Set.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get(); old != nullptr && old != group) old->UnregisterToggle(this);
    _group = group;
    // A disabled toggle only stores the group; OnEnable registers it later.
    if (group != nullptr && isActiveAndEnabled()) group->RegisterToggle(this);
    if (group != nullptr && _isOn && isActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowState();
}

void Toggle::Set(bool value, bool notify) {
    if (_isOn == value) return;
    // The new state is stored before the group is consulted. When switching on, the others then
    // find a toggle on and may go off; when switching off, AnyTogglesOn reports the remaining
    // members only.
    _isOn = value;
    ToggleGroup* group = _group.Get();
    if (group != nullptr && group->isActiveAndEnabled() && isActiveAndEnabled()) {
        // Switching the last one off is refused unless the group allows it.
        if (_isOn || (!group->AnyTogglesOn() && !group->allowSwitchOff())) {
            if (!_isOn) {
                // A refused switch-off restores the state and returns before the event, so
                // listeners see no change.
                _isOn = true;
                ShowState();
                return;
            }
            group->NotifyToggleOn(this, notify);
        }
    }
    ShowState();
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::ShowState() {
    if (Graphic* g = _graphic.Get()) g->SetFadeAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = _group.Get()) {
        g->RegisterToggle(this);
        // A toggle that is already on when enabled wins over the others, without events.
        if (_isOn && g->isActiveAndEnabled()) g->NotifyToggleOn(this, false);
    }
    ShowState();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

ToggleGroup::ToggleGroup(const ToggleGroup& other)
    : ComponentImpl<ToggleGroup>(other), _allowSwitchOff(other._allowSwitchOff) {}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (toggle == nullptr) return;
    std::erase_if(_toggles, [](const Ref<Toggle>& t) { return !t; });
    for (const auto& t : _toggles)
        if (t.Get() == toggle) return;
    // Registration order is kept, and it decides which toggle counts as first.
    _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Iterates over a copy, because listeners run by SetIsOn may register or unregister toggles.
    for (Toggle* t : toggles()) {
        if (t == toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& t : _toggles)
        if (t && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : _toggles)
        if (t && t->isOn()) out.push_back(t.Get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& t : _toggles)
        if (t && t->isOn()) return t.Get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = _allowSwitchOff;
    // Switching off is allowed for the duration of the loop; otherwise the last toggle that is on
    // would refuse.
    _allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    _allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    auto list = toggles();
    if (!_allowSwitchOff && !AnyTogglesOn() && !list.empty()) {
        list.front()->SetIsOn(true);
        // Set skips the group while it is inactive, so the others are switched off here as well.
        NotifyToggleOn(list.front());
    }
    // More than one on (set up that way): the first stays on.
    auto on = ActiveToggles();
    if (on.size() > 1)
        for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOnWithoutNotify(false);
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : _toggles)
        if (t) out.push_back(t.Get());
    return out;
}

void ToggleGroup::Start() { EnsureValidState(); }

ENGINE_COMPONENT(Toggle);
ENGINE_COMPONENT(ToggleGroup);

} // namespace Engine
