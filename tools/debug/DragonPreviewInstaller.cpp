/*
 * Builds the set of services for a model preview scene and then starts it. InstallBindings fills
 * the container, partly from plain classes and partly from components on the roots of the
 * templates in _settings, and notes the bound classes in _bound. Run relies on those bindings: it
 * resolves services from the container, awaits archives, atlases and content tables, then opens
 * the preview. A template without the wanted component is passed over, and Run likewise skips a
 * service it cannot resolve.
 */
#include "tools/debug/DragonPreviewInstaller.h"

#include <stdexcept>

#include "assets/AssetBundleService.h"
#include "assets/CindervaleAudioService.h"
#include "assets/CindervaleImageService.h"
#include "assets/RigsService.h"
#include "cutscenes/NISService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/InputService.h"
#include "gameplay/RenderingService.h"
#include "kernel/CameraService.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/GameStateService.h"
#include "kernel/NetworkService.h"
#include "kernel/ObjectPoolService.h"
#include "kernel/RandomService.h"
#include "kernel/ResourceService.h"
#include "kernel/SystemService.h"
#include "ui/core/UICanvas.h"
#include "tools/debug/DebugModelPreviewService.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

namespace Core = Brasswick::Core;

namespace {

// Looks only at the template's root object, not at its children. The result is the template's own
// component, used as the prototype to bind from; an unset slot, a missing root and a root lacking
// the class all give null.
template <class T>
const T* SlotComponent(const Engine::AssetRef<Engine::Template>& slot) {
    const Engine::Template* loaded = slot.Get();
    if (loaded == nullptr || loaded->root() == nullptr) return nullptr;
    return loaded->root()->GetComponent<T>();
}

template <class T>
std::string QualifiedName() {
    return std::string(Engine::Types::Of<T>().QualifiedName());
}

} // namespace

void DragonPreviewInstaller::Awake() {
    // Set before the base Awake so that it is already in force for whatever that call does.
    LogDependencyErrors = false;
    ComponentInstaller::Awake();
}

IModelPreviewService* DragonPreviewInstaller::PreviewService() const {
    Engine::GameObject* object = _previewObject.Get();
    if (object == nullptr) return nullptr;
    // The interface is not a component class, so the object's components are tried one by one with
    // a cast. The result is null until InstallBindings has bound the previewer.
    for (Engine::Component* component : object->GetComponents<Engine::Component>())
        if (auto* service = dynamic_cast<IModelPreviewService*>(component)) return service;
    return nullptr;
}

void DragonPreviewInstaller::InstallBindings() {
    if (!_settings) throw std::runtime_error("[MainGameInstaller] Setup the settings before initialize the game");
    // A canvas already in the scene is destroyed immediately, so that it is gone before the
    // template's canvas is bound below.
    if (Brasswick::UI::UICanvas* stray = Engine::GameObject::FindObjectOfType<Brasswick::UI::UICanvas>(true))
        Engine::Object::DestroyImmediate(stray->gameObject());

    Core::DiContainer& c = *Container;
    Engine::Transform* parent = gameObject()->transform();
    _bound.clear();
    auto bind = [&]<class T>(bool interfaces, bool subClasses) {
        c.Bind<T>(interfaces, subClasses);
        _bound.push_back(QualifiedName<T>());
    };
    // Records a class only when the slot held its component and the container returned an
    // instance, so BoundTypes leaves out what was skipped: with an empty NISTemplate,
    // ObjectPoolService is followed directly by CindervaleAudioService.
    auto fromTemplate = [&]<class T>(const Engine::AssetRef<Engine::Template>& slot, bool interfaces, bool subClasses) {
        const T* component = SlotComponent<T>(slot);
        if (component != nullptr && c.BindFromTemplate(component, parent, false, interfaces, subClasses) != nullptr)
            _bound.push_back(QualifiedName<T>());
    };

    fromTemplate.template operator()<Brasswick::UI::UICanvas>(_settings->UITemplate, true, false);
    fromTemplate.template operator()<Core::InputService>(_settings->InputServiceTemplate, false, false);
    bind.template operator()<Core::SystemService>(false, false);
    bind.template operator()<Core::ConfigService>(false, false);
    bind.template operator()<Core::NetworkService>(false, false);
    bind.template operator()<Core::ResourceService>(false, false);
    bind.template operator()<Core::AssetBundles::AssetBundleService>(true, false);
    bind.template operator()<Core::GameStateService>(false, false);
    bind.template operator()<CindervaleDatabaseService>(false, true);
    bind.template operator()<CindervaleImageService>(false, true);
    bind.template operator()<Core::DiscStorageService>(false, false);
    fromTemplate.template operator()<CindervaleGameplayService>(_settings->GameplayServiceTemplate, true, true);
    bind.template operator()<Core::RandomService>(false, false);
    bind.template operator()<Core::CameraService>(false, false);
    bind.template operator()<Core::Rendering::RenderingService>(false, false);
    fromTemplate.template operator()<Brasswick::UI::CindervaleUIService>(_settings->UIServiceTemplate, false, true);
    bind.template operator()<Core::RigsService>(true, false);
    // The pool service is made on a new object and not from a template, so it bypasses both
    // helpers and its name is added by hand to keep _bound in bind order.
    c.BindFromNewObject<Core::ObjectPoolService>();
    _bound.push_back(QualifiedName<Core::ObjectPoolService>());
    fromTemplate.template operator()<NISService>(_settings->NISTemplate, true, false);
    fromTemplate.template operator()<Ticwork::Cindervale::CindervaleAudioService>(_settings->AudioServiceTemplate, false,
                                                                                  true);
    // The previewer's own service: injected into its bar and ticked by the container.
    if (const auto* preview = SlotComponent<DebugModelPreviewService>(_settings->ModelPreviewServiceTemplate))
        if (DebugModelPreviewService* bound = c.BindFromTemplate(preview, parent, false, true, false)) {
            // PreviewService finds the previewer through this handle; if the slot was empty the
            // handle stays null and Run does not fill the lists.
            _previewObject = Engine::Ref<Engine::GameObject>(bound->gameObject());
            _bound.push_back(QualifiedName<DebugModelPreviewService>());
        }
}

Engine::Task<void> DragonPreviewInstaller::Run(std::string) {
    // Taken before the first suspension, as the installer may be destroyed while content loads;
    // the check after the awaits protects the member access in PreviewService.
    Engine::Ref<DragonPreviewInstaller> self(this);
    auto archives = Core::DiContainer::Resolve<Core::AssetBundles::AssetBundleService>(false);
    auto images = Core::DiContainer::Resolve<CindervaleImageService>(false);
    auto database = Core::DiContainer::Resolve<CindervaleDatabaseService>(false);
    auto gameState = Core::DiContainer::Resolve<Core::GameStateService>(false);
    if (archives) co_await archives->InitializeBundles(false, std::nullopt);
    if (images) co_await images->LoadSpriteAtlases();
    if (database) {
        // The asynchronous builds are awaited one by one, so none overlaps the next, and the
        // reference maps come last, after the other content is built.
        co_await database->BuildLevelDB(kContentId);
        database->BuildUnitDB();
        co_await database->BuildAttractionDB(kContentId);
        co_await database->BuildDragonDB(kContentId);
        co_await database->BuildPropDB();
        co_await database->BuildReferenceMaps();
    }
    if (!self) co_return;
    if (gameState) gameState->SetState(Core::GameStateService::eState::Gameplay);
    // Comes before the dialog is shown, so the lists are already filled when it opens.
    if (IModelPreviewService* preview = PreviewService()) preview->PopulateMaps();
    if (auto ui = Core::DiContainer::Resolve<Brasswick::UI::CindervaleUIService>(false))
        ui->ShowOverlay(std::string(kPreviewOverlay), "", "", {}, false, false, Brasswick::UI::UILayer::eUILayer::Overlay);
    if (auto gameplay = Core::DiContainer::Resolve<CindervaleGameplayService>(false))
        gameplay->SetGameplayState(Core::GameplayService::eGameplayState::Active);
}

ENGINE_COMPONENT(DragonPreviewInstaller);

} // namespace Cindervale
