#pragma once
// The engine demo: a world sprite under a canvas with a label, an image and a
// button (data/Resources/Scenes/EngineDemo.json). Clicking the button hatches
// the egg: the label reads HatchedText. Inline so the app and tests share it
// without another library source.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <string>

namespace App {

class DemoScene {
public:
    static constexpr const char* SceneName = "EngineDemo";
    static constexpr const char* LabelPath = "Canvas/Title";
    static constexpr const char* ButtonPath = "Canvas/HatchButton";
    static constexpr const char* HatchedText = "Hatched!";

    // Loads the scene and wires the button; false (logged) when the file is
    // missing or broken, or lacks the label or the button.
    static bool Load() {
        if (!Engine::SceneManager::IsRegistered(SceneName)) {
            Engine::SceneLoader::Register(SceneName, std::string(Engine::SceneLoader::Folder) + "/" + SceneName);
        }
        Engine::SceneManager::LoadScene(SceneName);
        Engine::Label* label = FindLabel();
        Engine::Button* button = FindButton();
        if (label == nullptr || button == nullptr) {
            Engine::Log::Error(std::string("Demo scene ") + SceneName + " has no " + (label ? ButtonPath : LabelPath));
            return false;
        }
        button->onClick.AddListener([] {
            if (Engine::Label* l = FindLabel()) {
                l->SetText(HatchedText);
                Engine::Log::Info(std::string("Demo label: ") + HatchedText);
            }
        });
        return true;
    }

    static Engine::Label* FindLabel() { return Find<Engine::Label>(LabelPath); }
    static Engine::Button* FindButton() { return Find<Engine::Button>(ButtonPath); }

private:
    template <class T>
    static T* Find(const char* path) {
        Engine::GameObject* go = Engine::GameObject::Find(path);
        return go != nullptr ? go->GetComponent<T>() : nullptr;
    }
};

} // namespace App
