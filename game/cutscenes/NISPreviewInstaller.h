#pragma once
// The composition root of the stand-alone cut-scene preview: it binds the few
// services a cut-scene needs, loads the sample content's data without the idle
// framework, and then plays the cut-scene graph named by StartGraphName (the
// app's "--cutscene NAME"), started the way the debug tools start one: without
// a trigger. Developer builds only; it takes no part in normal play.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "game/main/MainGameInstaller.h"

namespace Brasswick::Core::AssetBundles {
class AssetBundleService;
}

namespace Cindervale {

class NISService;

class NISPreviewInstaller : public Engine::ComponentImpl<NISPreviewInstaller, Brasswick::Core::ComponentInstaller> {
public:
    struct Settings {
        Engine::AssetRef<Engine::Template> InputServiceTemplate;
        Engine::AssetRef<Engine::Template> GameplayServiceTemplate;
        Engine::AssetRef<Engine::Template> AudioServiceTemplate;
        // The UI canvas.
        Engine::AssetRef<Engine::Template> UITemplate;
        // The cut-scene service.
        Engine::AssetRef<Engine::Template> NISTemplate;
        ENGINE_JSON_BASE(Settings, InputServiceTemplate, GameplayServiceTemplate, AudioServiceTemplate, UITemplate,
                         NISTemplate)
    };

    // The content whose data the preview loads.
    static constexpr const char* PreviewContentId = "mg01_content";
    // The archive whose graphs the preview plays.
    static constexpr const char* GraphBundle = "nis_activation";
    // The graph (an asset of GraphBundle) started once the preview has loaded; none when empty.
    static std::string StartGraphName;

    std::shared_ptr<Settings> _settings;
    ENGINE_JSON_FIELDS(NISPreviewInstaller, Brasswick::Core::ComponentInstaller, _settings)

    void InstallBindings() override;
    Engine::Task<void> Run(std::string benchKey) override;

    // The started graph's name, once started.
    const std::string& startedGraph() const { return _startedGraph; }

protected:
    void Awake() override;

private:
    Engine::Task<void> StartGraph(std::string graphName);
    std::string _startedGraph;
};
ENGINE_CLASS(NISPreviewInstaller, Brasswick::Core::ComponentInstaller);

} // namespace Cindervale
