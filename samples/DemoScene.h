#pragma once
// The engine demo: a world sprite under a canvas with a label, an image and a
// button (data/Resources/Scenes/EngineDemo.json). Clicking the button hatches
// the egg: the label reads HatchedText. It shows the engine on its own, with no
// game code: the app starts it with --demo, the tests and benchmarks drive it.

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Samples {

class DemoScene {
public:
    static constexpr const char* SceneName = "EngineDemo";
    static constexpr const char* LabelPath = "Canvas/Title";
    static constexpr const char* ButtonPath = "Canvas/HatchButton";
    static constexpr const char* HatchedText = "Hatched!";

    // Loads the scene and wires the button; false (logged) when the file is
    // missing or broken, or lacks the label or the button.
    static bool Load();

    static Engine::Label* FindLabel();
    static Engine::Button* FindButton();
};

} // namespace Samples
