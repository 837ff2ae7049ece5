/*
 * Loads the demo scene and makes its button change the title. Load registers the font and the
 * scene only if they are not registered yet, then looks up the label and button by path and
 * attaches the click handler.
 */
#include "samples/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/text/FontRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Samples {

namespace {

// Gives null both when no object has this path and when the object lacks a T, so callers need one
// check.
template <class T>
T* Find(const char* path) {
    Engine::GameObject* go = Engine::GameObject::Find(path);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

} // namespace

bool DemoScene::Load() {
    // Registered before the scene wakes, so the serif label lays out in its own font.
    if (!Engine::FontRegistry::Exists(SerifFont)) Engine::FontRegistry::Register(SerifFont, SerifFontFile);
    if (!Engine::SceneManager::IsRegistered(SceneName)) {
        Engine::SceneLoader::Register(SceneName, std::string(Engine::SceneLoader::Folder) + "/" + SceneName);
    }
    Engine::SceneManager::LoadScene(SceneName);
    Engine::Label* label = FindLabel();
    Engine::Button* button = FindButton();
    if (label == nullptr || button == nullptr) {
        // With both missing, the message names the label only.
        Engine::Log::Error(std::string("Demo scene ") + SceneName + " has no " + (label ? ButtonPath : LabelPath));
        return false;
    }
    // The label is looked up again on each click instead of being captured, so the handler holds
    // no pointer that could outlive the label.
    button->onClick.AddListener([] {
        if (Engine::Label* l = FindLabel()) {
            l->SetText(HatchedText);
            Engine::Log::Info(std::string("Demo label: ") + HatchedText);
        }
    });
    return true;
}

Engine::Label* DemoScene::FindLabel() { return Find<Engine::Label>(LabelPath); }
Engine::Button* DemoScene::FindButton() { return Find<Engine::Button>(ButtonPath); }

} // namespace Samples
