// The top bar's counters as shipped: every text the large-number format can write fits the
// counter's amount label (by auto-size), checked by the frame check on the drawn frame.
#include "idle/NumberFormatter.h"
#include "ui/core/UICanvas.h"
#include "tests/support/engine/XvfbSupport.h"
#include "tests/ui/UiTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/FrameCheck.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Ticwork::Tools::Common::NumberFormatter;

// The amounts whose texts are the longest of each size: the most digits and decimals below a
// thousand (either sign), and just under each next suffix up to the largest double.
std::set<std::string> LongestTexts() {
    // The set drops amounts that format to the same text, so each distinct text is drawn once per
    // counter. The negative entry adds a minus sign to the digits of 999.99.
    std::set<std::string> texts{NumberFormatter::FormatDouble(-999.99), NumberFormatter::FormatDouble(999.99),
                                NumberFormatter::FormatDouble(0)};
    // The exponent rises by three per step, one suffix at a time: e = 1 gives 999990 and e = 101
    // gives 9.9999e305. A step further, 9.9999e308, would overflow to infinity, since a double
    // ends near 1.8e308.
    for (int e = 1; e <= 101; ++e)
        texts.insert(NumberFormatter::FormatDouble(999.99 * std::pow(10.0, 3 * e)));
    // Covers the range above the loop's last value, about 179.8e306.
    texts.insert(NumberFormatter::FormatDouble(std::numeric_limits<double>::max()));
    return texts;
}

TEST(TopBarCounters, EveryTextOfTheLargeNumberFormatFitsTheCounter) {
    TestSupport::DataRoot data;
    UiTests::SteppedRuntime runtime;
    auto device = std::make_shared<Engine::HeadlessRenderer>();
    device->SetOutputSize({540, 960});
    device->SetRecording(true);
    Engine::RenderDevice::SetCurrent(device);

    auto canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
    ASSERT_TRUE(canvasTemplate);
    auto* canvas = canvasTemplate->Instantiate(nullptr)->GetComponent<Brasswick::UI::UICanvas>();
    ASSERT_NE(canvas, nullptr);
    auto barTemplate = Engine::Template::Load("Prefabs/UI/Overlays/OverlayFreemiumBar");
    ASSERT_TRUE(barTemplate);
    Engine::Transform* layer = canvas->FindLayer(Brasswick::UI::UILayer::eUILayer::PermanentOverlay)->transform();
    const std::set<std::string> texts = LongestTexts();
    // Both kinds of counter are tried, since each template has its own Amount label and could be
    // sized differently.
    for (const char* item : {"Templates/CurrencyItem", "Templates/GameCurrencyItem"}) {
        SCOPED_TRACE(item);
        const Engine::Transform* proto = barTemplate->root()->transform()->Find(item);
        ASSERT_NE(proto, nullptr);
        Engine::GameObject* counter = Engine::GameObject::Instantiate(*proto->gameObject(), layer);
        counter->SetActive(true);
        Engine::Transform* amount = counter->transform()->Find("Amount");
        ASSERT_NE(amount, nullptr);
        auto* label = amount->gameObject()->GetComponent<Engine::Label>();
        ASSERT_NE(label, nullptr);
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            label->SetText(text);
            // The frame is drawn after the text is set and before the checks, which read the
            // recorded frame and the font size resolved for this text.
            device->BeginFrame();
            Engine::UiRenderer::DrawAll(*device);
            device->Present();
            std::vector<Engine::FrameFault> clipped;
            for (const auto& fault : Engine::FrameCheck::Check(device->LastFrame(), device->OutputSize()))
                if (fault.kind == Engine::FrameFault::Kind::ClippedLabel) clipped.push_back(fault);
            EXPECT_TRUE(clipped.empty()) << Engine::FrameCheck::Describe(clipped);
            // Auto-size can make a long text fit by shrinking it, so the clipping check alone
            // would also pass for tiny print. This sets the floor at 12.
            EXPECT_GE(label->resolvedFontSize(), 12) << "still readable";
        }
        // Removed at once, so that the first counter is not still in the layer when the second is
        // drawn and checked.
        Engine::Object::DestroyImmediate(counter);
    }
    // The current device is global state; clearing it keeps this test's renderer from staying
    // current in later tests.
    Engine::RenderDevice::SetCurrent(nullptr);
}

} // namespace
