// The frame cost of headless stepping: one Runtime::Step of the engine demo
// scene, and of a world of plain sprites. Headless frames skip rendering, so
// this is input, hooks, UI events and bookkeeping only. The drawing cost is
// measured apart on the recording headless device: building the draw list of a
// full screen of widgets and sprites, and a whole frame (step and draw) of the
// showcase.
#include "samples/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiInput.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

class HeadlessRun {
public:
    HeadlessRun() {
        Engine::Log::SetStderrEnabled(false);
        Engine::Paths::SetDataRoot(CINDERVALE_SOURCE_DIR "/data");
        Engine::Runtime::Instance().UseSteppedClock();
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
    }
    ~HeadlessRun() {
        Engine::Runtime::Instance().Shutdown();
        Engine::Runtime::Instance().SetPlatform(nullptr);
        Engine::Template::ClearCache();
        Engine::Log::SetStderrEnabled(true);
    }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;
};

void BM_DemoSceneStep(benchmark::State& state) {
    HeadlessRun run;
    if (!Samples::DemoScene::Load()) {
        state.SkipWithError("the demo scene did not load");
        return;
    }
    Engine::Runtime::Instance().Step(16);
    for (auto _ : state) Engine::Runtime::Instance().Step(16);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DemoSceneStep);

// Every 60th frame carries a tap on the button, so the event system's work is in the mean.
void BM_DemoSceneStepWithTaps(benchmark::State& state) {
    HeadlessRun run;
    if (!Samples::DemoScene::Load()) {
        state.SkipWithError("the demo scene did not load");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) Engine::UiInput::TapObject(Samples::DemoScene::ButtonPath);
        Engine::Runtime::Instance().Step(16);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DemoSceneStepWithTaps);

void BM_SpriteSceneStep(benchmark::State& state) {
    HeadlessRun run;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* go = Engine::GameObject::Create("Sprite " + std::to_string(i));
        go->transform()->SetPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
        go->AddComponent<Engine::SpriteRenderer>()->SetSprite("Sprites/Dragons/EmberWhelp");
    }
    Engine::Runtime::Instance().Step(16);
    for (auto _ : state) Engine::Runtime::Instance().Step(16);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpriteSceneStep)->Arg(1000);

// The current (headless) device, recording, at the portrait size; recording stops at the end.
class Recording {
public:
    Recording() : device(dynamic_cast<Engine::HeadlessRenderer&>(Engine::RenderDevice::Current())) {
        device.SetOutputSize(Engine::HeadlessRenderer::DefaultSize);
        device.SetRecording(true);
    }
    ~Recording() { device.SetRecording(false); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    Engine::HeadlessRenderer& device;
};

// A full portrait screen: a grid of `count` widgets (atlas images, every fourth one
// sliced, each with a label) over `count` world sprites, drawn by the camera and
// the UI renderer into the draw list.
void BM_FullScreenDrawList(benchmark::State& state) {
    HeadlessRun run;
    Recording recording;
    const int count = static_cast<int>(state.range(0));
    auto* camera = Engine::GameObject::Create("Main Camera");
    camera->transform()->SetPosition({0, 0, -10});
    camera->AddComponent<Engine::Camera>()->SetOrthographicSize(5);
    for (int i = 0; i < count; ++i) {
        auto* go = Engine::GameObject::Create("Sprite " + std::to_string(i));
        go->transform()->SetPosition({static_cast<float>(i % 20) * 0.3f - 2.8f, static_cast<float>(i / 20) * 0.5f - 4.5f, 0});
        auto* sprite = go->AddComponent<Engine::SpriteRenderer>();
        sprite->SetSprite(i % 2 ? "Atlases/Showcase:Gem" : "Atlases/Showcase:Flag");
        sprite->SetFlipX(i % 3 == 0);
    }
    auto* canvas = Engine::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<Engine::Canvas>();
    const int columns = 10;
    for (int i = 0; i < count; ++i) {
        auto* rect = Engine::RectTransform::Create("Widget " + std::to_string(i), canvas);
        rect->SetAnchors(Engine::Vector2::zero(), Engine::Vector2::zero());
        rect->SetPivot(Engine::Vector2::zero());
        rect->SetSizeDelta({50, 28});
        rect->SetAnchoredPosition({static_cast<float>(i % columns) * 54, static_cast<float>(i / columns) * 32});
        auto* image = rect->gameObject()->AddComponent<Engine::Image>();
        image->SetSprite(i % 4 == 0 ? "Atlases/Showcase:Item" : "Atlases/Showcase:Gem");
        if (i % 4 == 0) image->SetType(Engine::Image::Type::Sliced);
        auto* text = Engine::RectTransform::Create("Caption", rect);
        text->SetAnchors(Engine::Vector2::zero(), Engine::Vector2::one());
        text->SetSizeDelta(Engine::Vector2::zero());
        auto* label = text->gameObject()->AddComponent<Engine::Label>();
        label->SetText(std::to_string(i));
        label->SetFontSize(16);
    }
    Engine::Runtime::Instance().Step(16);
    Engine::RenderDevice::DrawFrame(recording.device);
    for (auto _ : state) {
        Engine::RenderDevice::DrawFrame(recording.device);
        benchmark::DoNotOptimize(recording.device.LastFrame().data());
    }
    state.counters["commands"] = static_cast<double>(recording.device.LastFrame().size());
    state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_FullScreenDrawList)->Arg(300);

// One whole headless frame of the showcase: a step (skeleton, particles, timeline,
// list) and its draw list.
void BM_ShowcaseFrame(benchmark::State& state) {
    HeadlessRun run;
    Recording recording;
    if (!Samples::DemoScene::Load()) {
        state.SkipWithError("the demo scene did not load");
        return;
    }
    Engine::Runtime::Instance().Step(16);
    for (auto _ : state) {
        Engine::Runtime::Instance().Step(16);
        Engine::RenderDevice::DrawFrame(recording.device);
        benchmark::DoNotOptimize(recording.device.LastFrame().data());
    }
    state.counters["commands"] = static_cast<double>(recording.device.LastFrame().size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShowcaseFrame);

} // namespace

BENCHMARK_MAIN();
