#pragma once
// The base of the badges (ui/hud/BreadCrumbs.h has the game's badges and what each watches): it
// registers with the UI service from its creation (or initialisation) to its Shutdown and
// shows or hides the mark, made from NotificationTemplate under NotificationParent on the
// first Notify. Main thread only.
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::UI {

class UIService;

class UIBreadCrumbBase : public Engine::ComponentImpl<UIBreadCrumbBase, Core::BaseBehaviour> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<UIBreadCrumbBase>& fields);

    Engine::Ref<Engine::GameObject> NotificationTemplate;
    Engine::Ref<Engine::Transform> NotificationParent;

    // Injects the marked fields and registers with the UI service (once).
    virtual void Initialize();
    // Unregisters, then Consume.
    virtual void Shutdown();
    virtual void UpdateBreadCrumb() {}
    // Shows the mark, made from NotificationTemplate under NotificationParent the first time.
    virtual void Notify();
    // Hides a shown mark: through the hiding timeline of the first UIPlayableDirectorManager
    // under NotificationParent when the mark shows in the hierarchy, else at once.
    virtual void Consume();

    Engine::GameObject* NotificationInstance() const { return notificationInstance.Get(); }
    // The mark exists and shows in the hierarchy.
    bool IsShown() const;

    ENGINE_JSON_BASE(UIBreadCrumbBase, NotificationTemplate, NotificationParent)

protected:
    void Awake() override;
    void OnTeardown() override;
    bool Gone() const;

    Engine::Ref<UIService> _uiService;
    Engine::Ref<Engine::GameObject> notificationInstance;
};
ENGINE_CLASS(UIBreadCrumbBase, Core::BaseBehaviour);

// The navigation bar's timed-chest badge: the bar calls Notify and Consume.
class UIBreadCrumbTimerTrunk : public Engine::ComponentImpl<UIBreadCrumbTimerTrunk, UIBreadCrumbBase> {
public:
    ENGINE_JSON_FIELDS(UIBreadCrumbTimerTrunk, UIBreadCrumbBase)
};
ENGINE_CLASS(UIBreadCrumbTimerTrunk, UIBreadCrumbBase);

} // namespace Brasswick::UI
