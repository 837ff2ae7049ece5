/*
 * Ties a badge to the UI service's list and gives it one mark object that is switched on and off.
 * Awake leads to Initialize, which injects the service and registers the badge; teardown leads to
 * Shutdown, which unregisters it before hiding the mark. Notify makes the mark on first use and
 * reactivates it afterwards, while Consume hides it without destroying it.
 */
#include "ui/core/UIBreadCrumbBase.h"

#include "ui/core/UIPlayableDirector.h"
#include "ui/core/UIService.h"

#include "kernel/DiContainer.h"

namespace Brasswick::UI {

void UIBreadCrumbBase::DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbBase>& fields) {
    fields.Inject("_uiService", &UIBreadCrumbBase::_uiService, Engine::InjectOptions{.optional = true});
}

void UIBreadCrumbBase::Awake() {
    Core::BaseBehaviour::Awake();
    Initialize();
}

void UIBreadCrumbBase::OnTeardown() {
    Core::BaseBehaviour::OnTeardown();
    Shutdown();
}

bool UIBreadCrumbBase::Gone() const { return IsBeingDestroyed() || gameObject()->IsBeingDestroyed(); }

void UIBreadCrumbBase::Initialize() {
    // Without a container the injection is skipped. A null service only means no registration;
    // Notify and Consume don't need it.
    if (Core::DiContainer::Instance() != nullptr) Core::DiContainer::ResolveDependencies(this, false);
    if (UIService* ui = _uiService.Get()) ui->RegisterUIBreadCrumb(this);
}

void UIBreadCrumbBase::Shutdown() {
    if (UIService* ui = _uiService.Get()) ui->UnRegisterUIBreadCrumb(this);
    Consume();
}

void UIBreadCrumbBase::Notify() {
    if (!notificationInstance) {
        Engine::GameObject* original = NotificationTemplate.Get();
        if (original == nullptr) return;
        Engine::Transform* parent = NotificationParent ? NotificationParent.Get() : transform();
        notificationInstance = Engine::GameObject::Instantiate(*original, parent, false);
    }
    if (Engine::GameObject* mark = notificationInstance.Get()) mark->SetActive(true);
}

void UIBreadCrumbBase::Consume() {
    Engine::GameObject* mark = notificationInstance.Get();
    if (mark == nullptr || !mark->activeSelf()) return;
    UIPlayableDirectorManager* hiding = nullptr;
    if (Engine::Transform* parent = NotificationParent.Get())
        hiding = parent->gameObject()->GetComponentInChildren<UIPlayableDirectorManager>(true);
    // Deactivate switches off the manager's own object, after its closing timeline if it has one.
    // A mark that isn't visible has nothing to play out, so only its own flag is cleared.
    if (mark->activeInHierarchy() && hiding != nullptr)
        hiding->Deactivate();
    else
        mark->SetActive(false);
}

bool UIBreadCrumbBase::IsShown() const {
    Engine::GameObject* mark = notificationInstance.Get();
    return mark != nullptr && mark->activeInHierarchy();
}


ENGINE_COMPONENT(UIBreadCrumbBase);
ENGINE_COMPONENT(UIBreadCrumbTimerTrunk);

} // namespace Brasswick::UI
