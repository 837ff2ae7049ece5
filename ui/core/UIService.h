#pragma once
// Owns every screen and dialog. Views are created once from the templates under
// "Prefabs/UI/Views", registered under a name (the game's subclass decides which) and
// switched through navigation requests; exactly one is active after the first completed
// switch. Overlays are created on demand from "Prefabs/UI/Overlays/<name>", kept in the
// open list (or the permanent list of the HUD) while shown and destroyed when dismissed.
// Every frame the active view, the permanent overlays and the open overlays update.
//
// Views and overlays are held by Engine::Ref, so one destroyed behind the service's back
// reads null and is skipped. Dismissing walks go newest first and read the list again at
// every step, since a dismissal's handlers may change it.
#include "ui/core/UICanvas.h"
#include "ui/core/UILayer.h"
#include "ui/core/ViewBase.h"

#include "kernel/BaseBehaviour.h"
#include "kernel/LifecycleInterfaces.h"

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brasswick::UI {

class NavigationService;
struct NavigationRequest;
class UIBreadCrumbBase;

class UIService : public Core::BaseBehaviour, public Core::IInitializable, public Core::ITickable {
public:
    enum class eBaseViewTypes { None = -1, Boot, MainMenu, Levels, Gameplay, Settings, Store, LeaderBoard, NumViewTypes };
    static std::string Name(eBaseViewTypes view);
#define UISERVICE_BASE_OVERLAY_TYPES(X)                                                                                \
    X(OverlayOk) X(OverlayYesNo) X(OverlayFreemiumBar) X(OverlayTutorial) X(OverlayDebug) X(OverlayNavigation)         \
    X(OverlayGenericDialog) X(OverlayRewards) X(OverlaySelectLanguage) X(OverlayNISDebug) X(OverlayFTUENewGoal)       \
    X(OverlayFTUESpeechBubble) X(OverlayWatchAd) X(OverlayNewDragon_FTUE) X(OverlayLoading) X(OverlayDisableUIInput)  \
    X(OverlayWaiting) X(OverlayRateApp) X(OverlayAdReward) X(OverlayFTUEWizard) X(OverlayFTUEBubble)                  \
    X(OverlayAccountAlreadyLinked) X(OverlayTrade) X(OverlayFTUEMerchant) X(OverlayFTUEWitch) X(OverlayTutorial_GEMS)  \
    X(OverlayTutorial_Goal) X(OverlaySafeArea) X(OverlayFTUEDreamCoins) X(OverlayFTUEDreamPotions)                     \
    X(OverlayFTUEDreamGems) X(OverlayTermsAndPrivacy) X(OverlaySettings) X(OverlayFTUEWarlock) X(OverlayNISBars)       \
    X(OverlayFTUEZurov) X(OverlayNISText) X(OverlayRewardsSummary) X(OverlayReboot)
#define BASE_OVERLAY_ENUM(name) name,
    // The framework's dialog names; each is also its template's file name under "Prefabs/UI/Overlays/".
    enum class eBaseOverlayTypes { None = -1, UISERVICE_BASE_OVERLAY_TYPES(BASE_OVERLAY_ENUM) };
#undef BASE_OVERLAY_ENUM
    static std::string Name(eBaseOverlayTypes overlay);

    static constexpr const char* ViewsFolder = "Prefabs/UI/Views";
    static constexpr const char* OverlaysFolder = "Prefabs/UI/Overlays/";

    using DismissCallback = std::function<void(OverlayBase&)>;

    std::vector<Engine::Ref<OverlayBase>> ActiveDialogs;
    std::vector<Engine::Ref<OverlayBase>> permanentDialogs;
    std::pair<std::string, Engine::Ref<ViewBase>> ActiveViewPair;

    // Also makes this the service the navigation's back key works on.
    void SetDependencies(UICanvas* canvas, NavigationService* navigation);
    // The navigation the service asks (none before SetDependencies).
    NavigationService* Navigation() const { return _navigationService; }

    // Views. A view registered under a name already taken is refused: it is destroyed, the
    // others load as usual, and the refusal is thrown (naming the views) once all are loaded.
    void PreLoadViews(const std::optional<std::vector<std::string>>& views = std::nullopt);
    void ActivateView(const std::string& viewType);
    void ActivateView(eBaseViewTypes viewType) { ActivateView(Name(viewType)); }
    ViewBase* GetView(const std::string& viewType) const;
    ViewBase* GetView(eBaseViewTypes viewType) const { return GetView(Name(viewType)); }
    template <class T>
    T* GetView() const {
        for (const auto& [name, view] : _viewDictionary)
            if (T* typed = dynamic_cast<T*>(view.Get())) return typed;
        return nullptr;
    }
    bool IsViewActive(eBaseViewTypes viewType) const;
    // Empty before the first switch and after Reset.
    std::optional<std::string> GetActiveViewName() const;
    // Registry names in registration order.
    std::vector<std::string> ViewNames() const;

    // Overlays.
    OverlayBase* ShowOverlay(const std::string& overlayType, std::string_view title = {},
                             std::string_view description = {}, DismissCallback onDismissed = {},
                             bool isPermanent = false, bool forceCreateNew = false,
                             UILayer::eUILayer uiLayer = UILayer::eUILayer::Overlay);
    OverlayBase* ShowOverlay(eBaseOverlayTypes overlayType, std::string_view title = {},
                             std::string_view description = {}, DismissCallback onDismissed = {},
                             bool isPermanent = false, bool forceCreateNew = false,
                             UILayer::eUILayer uiLayer = UILayer::eUILayer::Overlay) {
        return ShowOverlay(Name(overlayType), title, description, std::move(onDismissed), isPermanent, forceCreateNew,
                           uiLayer);
    }
    OverlayBase* GetOverlay(const std::string& overlayType) const;
    OverlayBase* GetOverlay(eBaseOverlayTypes overlayType) const { return GetOverlay(Name(overlayType)); }
    template <class T>
    T* GetOverlay() const {
        for (const auto* list : {&permanentDialogs, &ActiveDialogs})
            for (const auto& overlay : *list)
                if (T* typed = dynamic_cast<T*>(overlay.Get())) return typed;
        return nullptr;
    }
    virtual bool CheckOverlay(const std::string& overlayType) const;
    bool AnyActiveOverlays() const;
    OverlayBase* DismissOverlay(const std::string& overlayType);
    OverlayBase* DismissOverlay(eBaseOverlayTypes overlayType) { return DismissOverlay(Name(overlayType)); }
    // Dismisses, by its name, the first open overlay that is a T and returns it; null when no
    // open overlay is one (permanent overlays are not looked at).
    template <class T>
    T* DismissOverlay() {
        for (const auto& overlay : ActiveDialogs)
            if (T* typed = dynamic_cast<T*>(overlay.Get())) {
                DismissOverlay(overlay->gameObject()->name());
                return typed;
            }
        return nullptr;
    }
    void DismissActiveOverlays();
    void DestroyAllOverlays();
    virtual void LoadPermanentOverlays();
    void DestroyPermanentOverlays();

    // Badges, in registration order, each listed once.
    void RegisterUIBreadCrumb(UIBreadCrumbBase* breadCrumb);
    void UnRegisterUIBreadCrumb(UIBreadCrumbBase* breadCrumb);
    // The live registered badges, in registration order.
    std::vector<UIBreadCrumbBase*> Breadcrumbs() const;
    template <class T>
    std::vector<T*> GetBreadcrumbsOfType() const {
        std::vector<T*> found;
        for (UIBreadCrumbBase* breadCrumb : Breadcrumbs())
            if (T* typed = dynamic_cast<T*>(breadCrumb)) found.push_back(typed);
        return found;
    }
    // Initialize of every live badge, first registered first.
    void InitializeBreadcrumbs();
    // Shutdown of every live badge, last registered first (each unregisters itself).
    void CleanupBreadcrumbs();

    // Life cycle.
    Engine::Task<void> Initialize() override;
    void Tick() override;
    // Shuts the badges down.
    virtual void Cleanup() { CleanupBreadcrumbs(); }
    virtual void Reset();

protected:
    // Registers a newly loaded view under its name (or not at all).
    virtual void AddToDictionary(ViewBase* newView) = 0;
    // Registers `newView` under `viewType` when it is a T; throws when the name is taken.
    template <class T>
    void CheckAddView(const std::string& viewType, ViewBase* newView) {
        if (dynamic_cast<T*>(newView) != nullptr) AddView(viewType, newView);
    }
    void AddView(const std::string& viewType, ViewBase* newView);
    virtual void NavigationRequestComplete(NavigationRequest& navigationRequest);
    virtual void NavigationRequestRejected(NavigationRequest& navigationRequest) { (void)navigationRequest; }
    virtual void OverlayDismissed(OverlayBase& overlay);

    Engine::Ref<UICanvas> _uiCanvas;
    NavigationService* _navigationService = nullptr;

private:
    static int SortKey(const Engine::Component* component);
    void OrderViews();
    static void OrderSiblings(std::vector<Engine::Ref<OverlayBase>>& overlays, bool keepListOrder);

    std::vector<std::pair<std::string, Engine::Ref<ViewBase>>> _viewDictionary;
    // Every view loaded, registered under a name or not: they all vote on navigation.
    std::vector<Engine::Ref<ViewBase>> _loadedViews;
    std::vector<Engine::Ref<UIBreadCrumbBase>> _breadcrumbs;
    // The overlays a tick updates, copied because an update may open or dismiss overlays; kept
    // between ticks so that a tick allocates nothing. A tick inside a tick copies on its own.
    std::vector<Engine::Ref<OverlayBase>> _tickOverlays;
    bool _ticking = false;
};
ENGINE_CLASS(UIService, Core::BaseBehaviour, Core::IInitializable, Core::ITickable);

} // namespace Brasswick::UI
