#pragma once
// What the reference-row tests share: a framework economy (bus, clock,
// static data, currencies, modifiers) loaded from a database the test
// writes, and layouts built from template JSON, so the rows are wired by
// their field names as shipped layouts wire them.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/EconomyTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/io/JsonRecord.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "support/engine/LogLines.h"
#include "reference/CanvasModifierView.h"

namespace ReferenceRowsSupport {

namespace fs = std::filesystem;

// Builds `layoutJson` as a template and copies it into the scene (hooks run).
inline Engine::GameObject* BuildLayout(const std::string& layoutJson) {
    TestSupport::LogLines log;
    std::unique_ptr<Engine::GameObject> prototype =
        Engine::Template::FromJson(Engine::Json::Value::parse(layoutJson), "TestLayout.json");
    EXPECT_NE(prototype, nullptr) << "the layout does not build: "
                                  << (log.lines.empty() ? std::string("nothing logged") : log.lines.front());
    return prototype ? Engine::GameObject::Instantiate(*prototype, nullptr) : nullptr;
}

// The component T of the object at `path` below `root` ("" is the root).
template <class T>
T* Find(Engine::GameObject* root, const std::string& path) {
    Engine::GameObject* object = root;
    if (!path.empty()) {
        Engine::Transform* found = root->transform()->Find(path);
        object = found != nullptr ? found->gameObject() : nullptr;
    }
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Clicks the button at `path` below `root`.
inline void Press(Engine::GameObject* root, const std::string& path) { Find<Engine::Button>(root, path)->Press(); }

// The texts of the modifier panel's current lines.
inline std::vector<std::string> PanelLines(const Ticwork::Tools::Common::CanvasModifierView& panel) {
    std::vector<std::string> lines;
    for (auto* line : panel.dataViews())
        lines.push_back(line->gameObject()->GetComponent<Engine::Label>()->text());
    return lines;
}

inline std::string Text(Engine::GameObject* root, const std::string& path) {
    Engine::Label* label = Find<Engine::Label>(root, path);
    return label != nullptr ? label->text() : "<no label>";
}

// The economy services on a database given as JSON text, with the content
// "main" set, on the stepped runtime.
class EconomyFixture : public ::testing::Test {
protected:
    virtual std::string Database() const = 0;

    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        Ticwork::TicworkLog::RegisterLogger(log);
        fs::create_directories(folder);
        const fs::path database = folder / "Database.json";
        std::ofstream(database) << Database();
        world = std::make_unique<EconomyTestSupport::EconomyWorld>(folder / "saves");
        ASSERT_EQ(world->LoadDatabase(database), std::vector<std::string>{});
        world->SetContent("main");
    }
    void TearDown() override {
        if (layout != nullptr)
            Engine::Object::DestroyImmediate(layout);
        world.reset();
        Ticwork::TicworkLog::Cleanup();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    void Give(const std::string& id, double amount) { world->currencies->SetCurrencyAmount(id, amount); }
    void SetAvailable(const std::string& id, bool available) {
        auto toggle = world->events->Get<Ticwork::ToggleAvailablePlayerEvent>();
        toggle->Initialize(world->currencies->GetCurrency(id), available);
        world->events->Dispatch(toggle);
    }
    std::shared_ptr<Ticwork::IUpgradeableCurrency> Upgradeable(const std::string& id) {
        return world->currencies->GetUpgradeableCurrency(id);
    }

    fs::path folder = EconomyTestSupport::NewTempFolder();
    std::shared_ptr<EconomyTestSupport::LogRecorder> log = std::make_shared<EconomyTestSupport::LogRecorder>();
    std::unique_ptr<EconomyTestSupport::EconomyWorld> world;
    Engine::GameObject* layout = nullptr;
};

} // namespace ReferenceRowsSupport
