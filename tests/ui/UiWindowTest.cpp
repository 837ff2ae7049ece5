// The root canvas and the yes/no dialog in a real 540x960 window under Xvfb: the run checks
// the screenshot's pixels and taps the yes button. Skipped where Xvfb is missing.
#include "ui/core/UICanvas.h"
#include "ui/core/UIService.h"

#include "UiTestSupport.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/XvfbSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace Brasswick::UI;
namespace fs = std::filesystem;

// Gives the service the one override it needs to be created here. Views are not recorded, as this
// run shows its overlay by template name.
class WindowUIService : public Engine::ComponentImpl<WindowUIService, UIService> {
protected:
    void AddToDictionary(ViewBase*) override {}
};

// Draws the rectangle in by two pixels on each side, so blended edges are not sampled: 100 wide at
// x 10 becomes 96 wide at x 12. The box keeps the UI's upward y axis, so callers flip y before
// reading a single pixel with At.
AppTests::PixelBox BoxOf(const Engine::GameObject* object) {
    const Engine::Rect r = object->GetComponent<Engine::RectTransform>()->GetScreenRect();
    return {static_cast<int>(r.xMin()) + 2, static_cast<int>(r.yMin()) + 2, static_cast<int>(r.width) - 4,
            static_cast<int>(r.height) - 4};
}

// What runs on the virtual display.
void ShowTheDialogAndTapYes() {
    TestSupport::DataRoot data;
    // Declaration order matters: the window is destroyed first, then the runtime shuts down, and
    // the data root goes last.
    UiTests::SteppedRuntime runtime;
    TestSupport::TestWindow window;
    ASSERT_TRUE(window.ok()) << window.error();
    ASSERT_EQ(window.platform().WindowSize(), (Engine::ScreenPoint{540, 960}));

    auto canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
    ASSERT_TRUE(canvasTemplate);
    auto* canvas = canvasTemplate->Instantiate(nullptr)->GetComponent<UICanvas>();
    ASSERT_NE(canvas, nullptr);

    // A full-screen view in a plain colour behind the dialog.
    Engine::GameObject* viewObject = Engine::GameObject::Create("Backdrop");
    auto* viewRect = viewObject->AddComponent<Engine::RectTransform>();
    canvas->ParentToLayer(viewRect, UILayer::eUILayer::Main);
    viewRect->SetAnchors({0, 0}, {1, 1});
    // With anchors at the corners of the parent, a zero size delta makes the view exactly as large
    // as its layer.
    viewRect->SetSizeDelta({0, 0});
    viewObject->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.1f, 0.3f, 0.6f, 1));
    viewObject->AddComponent<ViewBase>()->Activate();

    auto* service = Engine::GameObject::Create("UI")->AddComponent<WindowUIService>();
    service->SetDependencies(canvas, nullptr);
    auto* dialog = dynamic_cast<YesNoOverlay*>(service->ShowOverlay("OverlayYesNo", "Leave?", "Really leave"));
    ASSERT_NE(dialog, nullptr);
    dialog->SetButtonText("Yes", "No");
    int success = 0;
    dialog->OnSuccess.AddListener([&](OverlayBase&) { ++success; });
    // The dialog needs frames to be laid out and drawn before the screenshot is taken.
    runtime.Frames(3);

    const fs::path file = window.Screenshot("dialog");
    ASSERT_FALSE(file.empty());
    const AppTests::Screenshot shot = AppTests::Screenshot::Load(file);
    ASSERT_EQ(shot.w, 540);
    ASSERT_EQ(shot.h, 960);

    // Each box in its own colour, with text drawn over it.
    Engine::GameObject* card = Engine::GameObject::Find("OverlayYesNo/Card");
    ASSERT_NE(card, nullptr);
    const AppTests::PixelBox cardBox = BoxOf(card);
    // Screenshot rows count down from the top, so the box's upper edge becomes shot.h minus (y +
    // h). With y 300 and h 200 in a 960-high shot that is row 460, and the 1 added moves inside
    // the corner.
    const uint32_t cardColour = shot.At(cardBox.x + 1, shot.h - (cardBox.y + cardBox.h) + 1);
    // The corner of the window lies outside the card, so it shows the colour of the view behind
    // the dialog.
    const uint32_t backdrop = shot.At(2, 2);
    EXPECT_NE(cardColour, backdrop) << "the card stands out of the view";
    // minimumInk is a lower bound on pixels that differ from the part's own fill. It shows that
    // text was drawn without tying the test to exact glyph shapes.
    struct Part {
        const char* path;
        int minimumInk;
    };
    for (const Part& part : {Part{"OverlayYesNo/Card/Title", 150}, Part{"OverlayYesNo/Card/Body", 150},
                             Part{"OverlayYesNo/Card/Yes", 100}, Part{"OverlayYesNo/Card/No", 100}}) {
        SCOPED_TRACE(part.path);
        Engine::GameObject* object = Engine::GameObject::Find(part.path);
        ASSERT_NE(object, nullptr);
        const AppTests::PixelBox box = BoxOf(object);
        // The box's upper left corner is taken as the fill, which relies on the text not reaching
        // that far.
        const uint32_t fill = shot.At(box.x, shot.h - (box.y + box.h));
        EXPECT_GT(shot.CountDiffering(box, fill), part.minimumInk) << "its text is drawn";
        // The count must equal the whole area, so a single pixel in the exact backdrop colour
        // fails the check.
        EXPECT_EQ(shot.CountDiffering(box, backdrop), box.w * box.h) << "over the card, none of the view shows";
    }
    const AppTests::PixelBox yes = BoxOf(Engine::GameObject::Find("OverlayYesNo/Card/Yes"));
    const AppTests::PixelBox no = BoxOf(Engine::GameObject::Find("OverlayYesNo/Card/No"));
    EXPECT_NE(shot.At(yes.x, shot.h - (yes.y + yes.h)), shot.At(no.x, shot.h - (no.y + no.h)))
        << "the two buttons differ";

    // The tap goes through the UI input by object path rather than by calling the button's event,
    // so the button must really be reachable on screen.
    ASSERT_TRUE(Engine::UiInput::TapObject("OverlayYesNo/Card/Yes"));
    // Closing takes frames too. Afterwards the service must have no active overlay and the dialog
    // object must be gone from the scene, not just hidden.
    runtime.Frames(3);
    EXPECT_EQ(success, 1);
    EXPECT_FALSE(service->AnyActiveOverlays());
    EXPECT_EQ(Engine::GameObject::Find("OverlayYesNo"), nullptr);

}

TEST(UiWindow, AYesNoDialogOverAViewShowsItsTextsAndYesSucceedsOnce) {
    TestSupport::RunUnderXvfb(ShowTheDialogAndTapYes);
}

} // namespace
