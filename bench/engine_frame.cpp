// The frame cost of headless stepping: one Runtime::Step of the engine demo
// scene, and of a world of plain sprites. Headless frames skip rendering, so
// this is input, hooks, UI events and bookkeeping only.
#include "samples/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/SpriteRenderer.h"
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

} // namespace

BENCHMARK_MAIN();
