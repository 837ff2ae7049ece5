#pragma once
// The engine demo, grown into a showcase of the engine's drawing and motion
// (data/Resources/Scenes/EngineDemo.json, laid out for a 540x960 portrait screen):
// atlas sprites (Atlases/Showcase, made by samples/make_showcase_atlas.py), a
// turned and a flipped world sprite, a masked scrolling list with inertia, a
// radial fill at a quarter, a label in a second font (DejaVu Serif), a
// right-to-left label, an animated skeleton, a particle burst and a panel a
// timeline slides and fades in. Clicking the button hatches the egg: the title
// reads HatchedText. It shows the engine on its own, with no game code: the app
// starts it with --demo, the tests and benchmarks drive it.
#include <string_view>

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

    // The parts of the showcase, by object path.
    static constexpr const char* ListPath = "Canvas/List";
    static constexpr const char* ListContentPath = "Canvas/List/Content";
    static constexpr const char* RadialPath = "Canvas/Radial";
    static constexpr const char* SerifLabelPath = "Canvas/SerifLabel";
    static constexpr const char* RightToLeftLabelPath = "Canvas/RightToLeftLabel";
    static constexpr const char* SkeletonPath = "Canvas/Dragon";
    static constexpr const char* PanelPath = "Canvas/Panel";
    static constexpr const char* TurnedSpritePath = "Turned Flag";
    static constexpr const char* FlippedSpritePath = "Flipped Flag";
    static constexpr const char* ParticlesPath = "Sparks";

    // The second font: DejaVu Serif from the system's DejaVu folder (Debian fonts-dejavu-core).
    static constexpr std::string_view SerifFont = "Fonts/DejaVuSerif";
    static constexpr const char* SerifFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

    // Loads the scene and wires the button; false (logged) when the file is
    // missing or broken, or lacks the label or the button. A missing serif font
    // is logged and its label falls back to the default font.
    static bool Load();

    static Engine::Label* FindLabel();
    static Engine::Button* FindButton();
};

} // namespace Samples
