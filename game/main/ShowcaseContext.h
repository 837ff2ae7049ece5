#pragma once
// The game's composition root of the idle framework: an engine component on
// the framework object, next to the engine event listener and the game's
// main object, which binds it once at start-up and unbinds it when destroyed.
//
// It creates every framework service itself, the serializer, the framework
// clock, the saved-data manager and the framework log as the game's own
// classes (saved data in the backend client's cache, the trusted clock,
// saved ids per content and live event, errors to the engine log and
// exceptions to the crash reports), and replaces the framework's nest
// purchase by one that also marks the nest's cards obtained. The kernel's
// backend client and platform service are injected strictly when it binds:
// a missing one fails the bind. ResetUser wipes the player's saved data on
// the backend and quits. Main thread only.
#include <functional>
#include <memory>
#include <string_view>

#include "cutscenes/plotpoint/PlotPointContext.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {
class IPlatformService;
class CrashLogService;
namespace Backend {
class BackendClientService;
}
} // namespace Brasswick::Core

namespace Brasswick::UI {
class UIService;
}

namespace Ticwork::Cindervale {

class SeasonSpellBookService;

class ShowcaseContext : public Engine::ComponentImpl<ShowcaseContext, Tools::Common::PlotPointContext> {
public:
    ShowcaseContext() = default;
    // A copy is a fresh, unbound context with the same save folder.
    ShowcaseContext(const ShowcaseContext& other) : ComponentImpl(other) {}
    ~ShowcaseContext() override;

    // The context bound last; none once it was unbound or destroyed.
    static ShowcaseContext* instance() { return _instance; }

    // Sets instance, injects the kernel services (strict), then the
    // framework's bind steps.
    void Bind() override;
    // The framework's services, the game's classes in six slots.
    std::shared_ptr<ISerializer> CreateSerializer() override;
    std::shared_ptr<ITimerService> CreateTimerService() override;
    std::shared_ptr<ISavedDataManager> CreateSavedDataManager(const std::shared_ptr<IDependencyContainer>& container) override;
    std::shared_ptr<IPriorityLogger> CreateLogger() override;
    std::shared_ptr<IEventContentService> CreateEventContentService() override;
    // The game's card manager, which makes cards available as their stages start.
    std::shared_ptr<ICurrencyManager> CreateCurrencyManager() override;
    // After the framework's services, the game's own: the season spell books
    // ("season_spell_book"), bound also as the main object's ISeasonSpellBooks.
    void CreateServices() override;
    void BindServices() override;
    void LoadServices() override;
    void UnbindServices() override;
    // The framework's clean-up; nothing once clean() is set, so services a
    // user reset already cleaned are not cleaned again when the app ends.
    void CleanupServices() override;
    void DestroyServices() override;
    // The framework's blueprints, then the game's: a BuyGeneratorPlayerEvent
    // request yields an AutoUnlockBuyGeneratorPlayerEvent; the spell books' events.
    void BindEvents() override;

    bool clean() const { return _clean; }

    // The dialog that tells the player a reset did not go through.
    static constexpr const char* kResetFailedOverlay = "OverlayOk";
    // Fire and forget, on the context bound last: the periodic flush pauses,
    // and after half a second of game time the backend is asked to delete
    // every saved entry of the player. When it did, `onCleared` runs, the
    // services are cleaned (and stay so, see clean()), the platform
    // achievements are reset and the application quits; when it did not,
    // the flush resumes on the intact services and the player is told in a
    // dialog. A failure on the way ends the reset, logged.
    static void ResetUser(std::function<void()> onCleared = {});

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<ShowcaseContext>& fields);

protected:
    std::shared_ptr<Brasswick::Core::Backend::BackendClientService> _backendClientService;
    std::shared_ptr<Brasswick::Core::IPlatformService> _platformService;
    // Optional: the dialog of a failed reset.
    Engine::Ref<Brasswick::UI::UIService> _uiService;
    std::shared_ptr<SeasonSpellBookService> _seasonSpellBookService;
    bool _clean = false;

private:
    static Engine::Task<void> ResetUserAsync(std::function<void()> onCleared);

    static inline ShowcaseContext* _instance = nullptr;
    // What the game's blueprints hold to reach this context.
    std::shared_ptr<ShowcaseContext*> _blueprintOwner;
};
ENGINE_CLASS(ShowcaseContext, Tools::Common::PlotPointContext);

} // namespace Ticwork::Cindervale
