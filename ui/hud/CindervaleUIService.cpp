#include "ui/hud/CindervaleUIService.h"

#include "ui/core/NavigationService.h"
#include "ui/core/ShellOverlays.h"

#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"

#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace Brasswick::UI {

using Core::MessageConstants;
using Core::Messenger;

namespace {

constexpr const char* kOverlayNames[] = {
#define CINDERVALE_OVERLAY_NAME(name) #name,
    CINDERVALE_OVERLAY_TYPES(CINDERVALE_OVERLAY_NAME)
#undef CINDERVALE_OVERLAY_NAME
};

std::string Message(MessageConstants::eMessageConstant constant) { return MessageConstants::Name(constant); }

} // namespace

void CindervaleUIService::DeclareInjectedFields(Core::InjectedFields<CindervaleUIService>& fields) {
        INJECT_PRIVATE_FIELD(fields, CindervaleUIService, _canvas);
        INJECT_PRIVATE_FIELD(fields, CindervaleUIService, _navigation);
}

std::string CindervaleUIService::Name(eViewTypes view) {
    switch (view) {
    case eViewTypes::AttractionCollection: return "AttractionCollection";
    case eViewTypes::DragonCollection: return "DragonCollection";
    case eViewTypes::AscensionView: return "AscensionView";
    case eViewTypes::AscensionRewardView: return "AscensionRewardView";
    case eViewTypes::SeasonSpellbookView: return "SeasonSpellbookView";
    case eViewTypes::None:
    case eViewTypes::NumViewTypes: break;
    }
    return "None";
}

std::string CindervaleUIService::Name(eOverlayTypes overlay) {
    const int index = static_cast<int>(overlay);
    if (index < 0 || index >= static_cast<int>(std::size(kOverlayNames))) return "None";
    return kOverlayNames[index];
}

bool CindervaleUIService::IsViewActive(eViewTypes viewType) const {
    const std::optional<std::string> active = GetActiveViewName();
    if (!active) return false;
    for (int i = 0; i < static_cast<int>(eViewTypes::NumViewTypes); ++i)
        if (*active == Name(static_cast<eViewTypes>(i))) return static_cast<eViewTypes>(i) == viewType;
    return false;
}

void CindervaleUIService::AddToDictionary(ViewBase* newView) {
    // Each kind registers under its name; the game's other screens join here as they are made.
    CheckAddView<BootViewBase>(UIService::Name(eBaseViewTypes::Boot), newView);
}

Engine::Task<void> CindervaleUIService::Initialize() {
    if (_canvas || _navigation) SetDependencies(_canvas.Get(), _navigation.get());
    co_await UIService::Initialize();
    RegisterListeners();
}

void CindervaleUIService::RegisterListeners() {
    RemoveBusListeners();
    ListenToMarkers(true);
}

void CindervaleUIService::RemoveBusListeners() { ListenToMarkers(false); }

void CindervaleUIService::ListenToMarkers(bool listen) {
    Messenger::SetListener<UIObjectEnabler*>(Message(MessageConstants::eMessageConstant::UIObjectEnablerAwake),
                                             Engine::MakeDelegate(this, &CindervaleUIService::RegisterUIObjectEnabler),
                                             listen);
    Messenger::SetListener<UIObjectEnabler*>(Message(MessageConstants::eMessageConstant::UIObjectEnablerDestroyed),
                                             Engine::MakeDelegate(this, &CindervaleUIService::UnRegisterUIObjectEnabler),
                                             listen);
}

void CindervaleUIService::Cleanup() { UIService::Cleanup(); }

void CindervaleUIService::Reset() {
    Cleanup();
    UIService::Reset();
}

void CindervaleUIService::OnTeardown() {
    UIService::OnTeardown();
    RemoveBusListeners();
}

void CindervaleUIService::LoadPermanentOverlays() {
    UIService::ShowOverlay("OverlaySafeArea", {}, {}, {}, true, false, UILayer::eUILayer::SafeArea);
    UIService::ShowOverlay("OverlayFreemiumBar", {}, {}, {}, true, false, UILayer::eUILayer::PermanentOverlay);
    UIService::ShowOverlay("OverlayNavigation", {}, {}, {}, true, false, UILayer::eUILayer::PermanentOverlay);
    UIService::LoadPermanentOverlays();
}

void CindervaleUIService::OverlayDismissed(OverlayBase& overlay) {
    EnableDragonCamera(true);
    UIService::OverlayDismissed(overlay);
}

void CindervaleUIService::EnableDragonCamera(bool enable) {
    if (Engine::GameObject* object = Engine::GameObject::Find("AnimatedDragonCamera"))
        if (Engine::Camera* camera = object->GetComponent<Engine::Camera>()) camera->SetEnabled(enable);
}

void CindervaleUIService::CheckEnableUIObjects(int32_t objectFlags) {
    ActivelyEnabledObjects = objectFlags;
    Messenger::Broadcast<int32_t>(Message(MessageConstants::eMessageConstant::UIEnabledObjectsChanged),
                                  ActivelyEnabledObjects);
}

bool CindervaleUIService::CanEnableObject(int32_t objectType) const {
    return (objectType & ActivelyEnabledObjects) != 0 || ActivelyEnabledObjects == UIObjectType::None;
}

void CindervaleUIService::RegisterUIObjectEnabler(UIObjectEnabler* enabler) {
    if (enabler == nullptr || enabler->ObjectType == UIObjectType::None) return;
    auto& list = _uiObjectEnablers[enabler->ObjectType];
    if (std::none_of(list.begin(), list.end(), [&](const auto& entry) { return entry.Get() == enabler; }))
        list.emplace_back(enabler);
}

void CindervaleUIService::UnRegisterUIObjectEnabler(UIObjectEnabler* enabler) {
    if (enabler == nullptr) return;
    auto it = _uiObjectEnablers.find(enabler->ObjectType);
    if (it == _uiObjectEnablers.end()) return;
    std::erase_if(it->second, [&](const auto& entry) { return entry.Get() == enabler || !entry; });
    if (it->second.empty()) _uiObjectEnablers.erase(it);
}

const std::vector<Engine::Ref<UIObjectEnabler>>* CindervaleUIService::GetUIObject(UIObjectType::eType objectType) const {
    auto it = _uiObjectEnablers.find(objectType);
    return it == _uiObjectEnablers.end() ? nullptr : &it->second;
}

// ---- UIObjectEnabler ----------------------------------------------------------

void UIObjectEnabler::Awake() {
    Core::BaseBehaviour::Awake();
    Messenger::Broadcast<UIObjectEnabler*>(Message(MessageConstants::eMessageConstant::UIObjectEnablerAwake), this);
}

void UIObjectEnabler::SetType(UIObjectType::eType aTargetType) {
    ObjectType = aTargetType;
    Messenger::Broadcast<UIObjectEnabler*>(Message(MessageConstants::eMessageConstant::UIObjectEnablerAwake), this);
}

void UIObjectEnabler::OnTeardown() {
    Core::BaseBehaviour::OnTeardown();
    Messenger::Broadcast<UIObjectEnabler*>(Message(MessageConstants::eMessageConstant::UIObjectEnablerDestroyed),
                                           this);
}

UIObjectType::eType UIObjectEnabler::GetObjectTypeFromCurrency(const std::string& currencyId) {
    if (currencyId.find("game") != std::string::npos) return UIObjectType::GameCurrency;
    if (currencyId.find("soft") != std::string::npos) return UIObjectType::SoftCurrency;
    if (currencyId.find("hard") != std::string::npos) return UIObjectType::HardCurrency;
    return UIObjectType::None;
}

} // namespace Brasswick::UI
