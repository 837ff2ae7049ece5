#pragma once
// The composition root of the developer scene that previews dragon and prop models. It binds
// the few services a level needs to show models (canvas, input, configuration, archives,
// content database, images, gameplay, cameras, effects, the UI service, rigs, pools, cut-scenes,
// audio) in a fixed order, then loads the archives, the atlases and the content database of
// "mg01_content", switches the app to gameplay, fills the model previewer's lists, opens its
// dialog "OverlayModelPreview" and runs gameplay.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "game/main/MainGameInstaller.h"

namespace Cindervale {

// The model previewer's service (a developer tool), carried by its template's root.
class IModelPreviewService {
public:
    virtual ~IModelPreviewService() = default;
    // Fills the previewer's dragon and prop lists.
    virtual void PopulateMaps() = 0;
};
ENGINE_INTERFACE(IModelPreviewService);

class DragonPreviewInstaller
    : public Engine::ComponentImpl<DragonPreviewInstaller, Brasswick::Core::ComponentInstaller> {
public:
    static constexpr const char* kContentId = "mg01_content";
    static constexpr const char* kPreviewOverlay = "OverlayModelPreview";

    struct Settings {
        Engine::AssetRef<Engine::Template> InputServiceTemplate;
        Engine::AssetRef<Engine::Template> GameplayServiceTemplate;
        Engine::AssetRef<Engine::Template> AudioServiceTemplate;
        Engine::AssetRef<Engine::Template> UITemplate;
        Engine::AssetRef<Engine::Template> NISTemplate;
        Engine::AssetRef<Engine::Template> ModelPreviewServiceTemplate;
        // The UI service is a scene component here too: it comes from its template.
        Engine::AssetRef<Engine::Template> UIServiceTemplate;

        ENGINE_JSON_BASE(Settings, InputServiceTemplate, GameplayServiceTemplate, AudioServiceTemplate, UITemplate,
                         NISTemplate, ModelPreviewServiceTemplate, UIServiceTemplate)
    };

    std::shared_ptr<Settings> _settings;

    void InstallBindings() override;
    Engine::Task<void> Run(std::string benchKey) override;

    // The classes bound, in bind order (qualified names).
    const std::vector<std::string>& BoundTypes() const { return _bound; }
    IModelPreviewService* PreviewService() const;

    ENGINE_JSON_FIELDS(DragonPreviewInstaller, Brasswick::Core::ComponentInstaller, _settings)

protected:
    void Awake() override;

private:
    std::vector<std::string> _bound;
    Engine::Ref<Engine::GameObject> _previewObject;
};
ENGINE_CLASS(DragonPreviewInstaller, Brasswick::Core::ComponentInstaller);

} // namespace Cindervale
