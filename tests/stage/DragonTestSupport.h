/*
 * Sets up a full dragon scene for each test and hands out dragons made from a single prototype.
 * BindMore binds the services, joins the bridge to the framework bus, registers rigs and atlases
 * and loads the dragon template; SetUp then starts the audio with that same framework, so BindMore
 * must have run by then. Spawn turns an Options into data, spawns from the prototype and
 * initialises the dragon before returning it. The doubles record calls or expose plain fields,
 * which a test sets and reads directly. The audio recording and the image suffix are reached
 * through static calls, so TearDown clears them.
 */
#pragma once
// The dragons' test world: a stepped stage with a container holding the configuration, the
// gameplay, content database, effects, pools, audio (the shipped audio template), the bridge
// to a hand-made framework bus and a UI service; the shipped rigs of "dragon_models" and their
// material atlases in in-memory archives; and the shipped dragon template to spawn from.
// Doubles stand in for the pieces other parts supply: the card's modifier list, the tutorial
// scrim, the choreographer's upgrade sequence and a riches stack.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/CindervaleAudioService.h"
#include "assets/ImageService.h"
#include "economy/CharacterData.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRegistry.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayChoreographerBase.h"
#include "gameplay/GameplayService.h"
#include "gameplay/RenderingService.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "kernel/ConfigService.h"
#include "kernel/ObjectPoolService.h"
#include "stage/DragonActorView.h"
#include "stage/DragonCollaborators.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/PedestalInstance.h"
#include "tests/stage/StageTestSupport.h"
#include "ui/hud/CindervaleUIService.h"

namespace DragonTest {

using eAction = Cindervale::ActionEnum::eAction;

// The card's modifier list: shows the level it was last refreshed at, while it has a card.
class ModifierList : public Engine::ComponentImpl<ModifierList>, public Cindervale::IModifierListView {
public:
    // Leaves shownIndex alone, so a list given another card still reports the old level until the
    // next UpdateModifier.
    void Initialize(std::shared_ptr<Ticwork::IUpgradeableCurrency> card) override { this->card = std::move(card); }
    void Cleanup() override { card.reset(); }
    // Each call is counted, but the index is recorded only while a card is held. After Cleanup a
    // call with 3 raises refreshes and leaves shownIndex as it was, which tells a late refresh
    // from one that had a card.
    void UpdateModifier(int modifierIndex) override {
        ++refreshes;
        if (card) shownIndex = modifierIndex;
    }
    void SetListItemTemplate(Engine::GameObject* itemTemplate) override { this->itemTemplate = itemTemplate; }

    std::shared_ptr<Ticwork::IUpgradeableCurrency> card;
    // Stays -1 until the first refresh that finds a card.
    int shownIndex = -1;
    int refreshes = 0;
    Engine::GameObject* itemTemplate = nullptr;
};

// Writes down what is done to the scrim, in `calls` (shared with the test).
class Scrim : public Engine::ComponentImpl<Scrim>, public Cindervale::IScrimDialog {
public:
    void SetTexts(const std::string& title, const std::string& description) override {
        calls->push_back("texts " + title + " / " + description);
    }
    void ShowMessageContainer(bool show) override { calls->push_back(show ? "message shown" : "message hidden"); }
    void Dismiss() override { calls->push_back("dismissed"); }
    // Held by shared pointer so that a test can keep its own copy and read the list even after the
    // scrim is destroyed.
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};

// Notes the request and leaves the dragon as it is, so a test can check that an upgrade was asked
// for without any sequence running. Repeated requests stay in the list, in call order.
class UpgradeChoreographer
    : public Engine::ComponentImpl<UpgradeChoreographer, Brasswick::Core::GameplayChoreographerBase>,
      public Cindervale::IDragonUpgradeChoreography {
public:
    void UpgradeDragon(Cindervale::DragonInstance* dragon) override { upgraded.push_back(dragon); }
    std::vector<Cindervale::DragonInstance*> upgraded;
};

// A test drives this through its fields: setting piles to 0 ends the active pile, while the
// pedestal and the index stay as they were set.
class Riches : public Engine::ComponentImpl<Riches>, public Cindervale::IDragonRiches {
public:
    Cindervale::PedestalInstance* RichesPedestal() const override { return pedestal.Get(); }
    bool HasActivePile() const override { return piles > 0; }
    int GroupIndex() const override { return index; }
    // The pile stands where this component's object stands, so a test moves it through the
    // transform.
    Engine::Vector3 PilePosition() const override { return transform()->position(); }

    Engine::Ref<Cindervale::PedestalInstance> pedestal;
    int piles = 3;
    int index = 0;
};

// A file that cannot be opened gives an empty string and no error, so a wrong path first shows in
// the parse that follows.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How a test dragon is made.
struct Options {
    // BindMore registers Dragon_001 and Dragon_002; a test that names another rig has to add it to
    // the bundles first.
    std::string rig = "Dragon_001";
    // Used both as the data's MetadataId and as the character's id, so the two agree.
    std::string id = "mg01_character01";
    int dragonIndex = 1;
    float vocalPitch = 1;
    std::string name;
    bool hatchOnInitialize = false;
    bool subscribe = true;
    bool registerInstance = true;
    bool spawnView = true;
};

class DragonStage : public StageTest::SteppedStage {
protected:
    using Options = DragonTest::Options;
    // Equal to the default Options::id; change both together, or lookups by this constant miss a
    // dragon spawned with the defaults.
    static constexpr const char* kDragonId = "mg01_character01";

    void BindMore() override {
        // The backend and the recording outlive a single test, so sounds left by an earlier one
        // are dropped before anything here can play.
        Engine::AudioSystem::SetBackend(nullptr);
        Engine::AudioSystem::Recording().Clear();
        // Matches the "hd/" at the start of the atlas archive names registered below; the two have
        // to stay in step.
        Brasswick::Core::ImageService::DefinitionSuffix() = "hd";
        container->Bind<Brasswick::Core::ConfigService>();
        // The detached object goes into templates first, because BindFromTemplate is given only a
        // raw pointer to its component and something has to own it.
        templates.push_back(Engine::GameObject::CreateDetached("Gameplay"));
        gameplay = container->BindFromTemplate(templates.back()->AddComponent<Cindervale::CindervaleGameplayService>(),
                                               nullptr, false, false, true);
        database = container->Bind<Cindervale::CindervaleDatabaseService>(false, true);
        container->BindFromNewObject<Brasswick::Core::ObjectPoolService>();
        rendering = container->Bind<Brasswick::Core::Rendering::RenderingService>();
        // Kept in a member, since the component passed to the container below belongs to this
        // template's root.
        audioTemplate = Engine::Template::Load("Prefabs/Services/AudioServiceTemplate");
        audio = container->BindFromTemplate(audioTemplate->root()->GetComponent<Ticwork::Cindervale::CindervaleAudioService>(),
                                            nullptr, false, false, true);
        templates.push_back(Engine::GameObject::CreateDetached("Bridge"));
        bridge = container->BindFromTemplate(templates.back()->AddComponent<Cindervale::TicworkService>());
        templates.push_back(Engine::GameObject::CreateDetached("UIService"));
        ui = container->BindFromTemplate(templates.back()->AddComponent<Brasswick::UI::CindervaleUIService>(), nullptr,
                                         false, false, true);
        auto colours = std::make_shared<Brasswick::UI::DragonCardColorData>();
        // Only the fourth and sixth colours differ from white, so a test can tell these two apart
        // from each other and from the rest.
        colours->DragonCardColors[0] = {Engine::Color::white(), Engine::Color::white(), Engine::Color::white(),
                                        Engine::Color(0.85f, 0.35f, 0.2f, 1), Engine::Color::white(),
                                        Engine::Color(0.4f, 0.4f, 0.4f, 1)};
        ui->DragonColorData = colours;
        events = std::make_shared<Ticwork::EventManager>(std::make_shared<Ticwork::EventPools>(2));
        framework = std::make_shared<Ticwork::DependencyContainer>();
        // Bound under the interface but kept in events as the concrete type. Both are one object,
        // so what a test dispatches through events goes out on the bus the framework hands out.
        framework->Bind<Ticwork::IEventManager>(std::static_pointer_cast<Ticwork::IEventManager>(events));
        // Comes after the bind above, so that the event manager is already in the framework when
        // the bridge receives it.
        bridge->InitializeContent(framework);

        for (const char* rig : {"Dragon_001", "Dragon_002"}) {
            const auto path = TestSupport::SourceDir() / "data/Archives/dragon_models" / (std::string(rig) + ".json");
            const auto json = Engine::Json::Value::parse(ReadFile(path));
            auto made = Engine::Template::FromJson(json, rig);
            ASSERT_TRUE(made) << rig;
            // Ownership passes from the loop's pointer to the bundle's shared one; made is empty
            // afterwards.
            bundles->AddAsset<Engine::GameObject>("dragon_models", rig, std::shared_ptr<Engine::GameObject>(made.release()));
        }
        for (const char* index : {"001", "002"}) {
            // For "001" the archive is "hd/dragon_anims/dragon_anim_001" and the sheet is
            // dragon_anim_001_atlas.json inside that folder.
            const std::string archive = std::string("hd/dragon_anims/dragon_anim_") + index;
            const auto sheet = TestSupport::SourceDir() / "data/Archives" / archive / ("dragon_anim_" + std::string(index) + "_atlas.json");
            auto atlas = Engine::SpriteRegistry::ParseAtlas(sheet.filename().string(), ReadFile(sheet));
            ASSERT_TRUE(atlas) << archive;
            bundles->AddAsset(archive, "atlas", atlas);
        }
        dragonTemplate = Engine::Template::LoadDetached("Prefabs/Gameplay/Dragons/DragonInstance");
        ASSERT_TRUE(dragonTemplate);
        // A plain pointer into dragonTemplate, valid only as long as that object is kept.
        prototype = dragonTemplate->GetComponent<Cindervale::DragonInstance>();
    }
    void SetUp() override {
        // Has to come first: audio and framework are null until the binding is done.
        StageTest::SteppedStage::SetUp();
        // The content load starts the audio channels.
        Engine::Task<void> channels = audio->InitializeTicwork(framework);
        Finish(channels);
    }
    void TearDown() override {
        Engine::AudioSystem::Recording().Clear();
        Brasswick::Core::ImageService::DefinitionSuffix().clear();
        StageTest::SteppedStage::TearDown();
    }


    // Builds new data and model data on each call, so a test can change one dragon's data without
    // touching another's.
    std::shared_ptr<Cindervale::DragonData> Data(const Options& o) const {
        auto data = std::make_shared<Cindervale::DragonData>();
        data->ModelData = std::make_shared<Cindervale::DragonModelData>();
        data->ModelData->TemplateName = o.rig;
        data->ModelData->DragonIndex = o.dragonIndex;
        data->ModelData->VocalPitch = o.vocalPitch;
        data->ModelData->NameLocId = o.name;
        data->MetadataId = o.id;
        data->HatchOnInitialize = o.hatchOnInitialize;
        return data;
    }

    // A spawned, initialised dragon of the shipped template with the card, if any.
    Cindervale::DragonInstance* Spawn(std::shared_ptr<StageTest::Card> card, const Options& o = {}) {
        auto params = std::make_shared<Cindervale::DragonInstanceParams>();
        params->UnitData = Data(o);
        // A null card is passed on as it is and gives a dragon without one.
        params->UpgradeableCurrency = std::move(card);
        params->CharacterData = Character(o.id);
        params->SubscribeToEvents = o.subscribe;
        params->RegisterInstanceWithDatabase = o.registerInstance;
        params->SpawnDragonView = o.spawnView;
        auto spawning = Brasswick::Core::Objects::UnitInstanceBase::SpawnUnit(
            params, Brasswick::Core::Objects::eControlType::CPU,
            Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>(prototype));
        Finish(spawning);
        Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase> unit = spawning.Result();
        // No unit means nothing to initialise; the caller gets null and should assert on it before
        // use.
        if (!unit) return nullptr;
        auto initialising = unit->Initialize(Brasswick::Core::Objects::eControlType::CPU);
        Finish(initialising);
        // Reading the result is where an exception from the initialisation would surface. The
        // check is not fatal, so the dragon is still returned and the test goes on.
        EXPECT_NO_THROW((void)initialising.Result());
        return dynamic_cast<Cindervale::DragonInstance*>(unit.Get());
    }

    // The card list is the same for every id and names the card that CardOf makes, so a dragon
    // with another id still belongs to that card.
    static std::shared_ptr<Ticwork::ICharacterData> Character(const std::string& id) {
        return std::make_shared<Ticwork::CharacterData>(id, std::vector<std::string>{"mg01_card_character01"}, true);
    }

    // Level and Obtained are set independently, so a test can also build pairs such as an obtained
    // card at level 0.
    static std::shared_ptr<StageTest::Card> CardOf(int level, bool obtained,
                                                   const std::string& rarity = "shrd_character_rare") {
        auto card = std::make_shared<StageTest::Card>("mg01_card_character01", rarity);
        card->Level = level;
        card->Obtained = obtained;
        return card;
    }

    // The action the dragon hands its animator in each of the next `frames` frames.
    static std::vector<eAction> Played(Cindervale::DragonInstance& dragon, int frames) {
        std::vector<eAction> played;
        for (int i = 0; i < frames; ++i) {
            // The update comes before the reading, so the first entry is the action after one
            // update, not the one before it. No stage step runs in between, and an unchanged
            // action is entered again, which keeps one entry per frame.
            dragon.UpdateUnit({});
            played.push_back(dragon.LastPlayedAction());
        }
        return played;
    }

    Cindervale::PedestalInstance* Pedestal(const char* name, Engine::Vector3 at) {
        auto* object = Engine::GameObject::Create(name);
        // Placed before the component is added, so the pedestal already stands at its position
        // when it comes to life.
        object->transform()->SetPosition(at);
        return object->AddComponent<Cindervale::PedestalInstance>();
    }

    // Sets two separate states, the general gameplay state and then the game's own stage state.
    // Neither is set by this fixture's SetUp, so a test that needs running gameplay calls this
    // itself.
    void RunGameplay() {
        gameplay->SetGameplayState(Brasswick::Core::GameplayService::eGameplayState::Active);
        gameplay->SetState(Cindervale::CindervaleGameplayService::eCindervaleGameplayState::MainStage);
    }

    // Owns the detached objects made in BindMore; the container was given pointers into them, so
    // do not clear this during a test.
    std::vector<std::unique_ptr<Engine::GameObject>> templates;
    std::shared_ptr<const Engine::Template> audioTemplate;
    Cindervale::CindervaleGameplayService* gameplay = nullptr;
    std::shared_ptr<Cindervale::CindervaleDatabaseService> database;
    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> rendering;
    Ticwork::Cindervale::CindervaleAudioService* audio = nullptr;
    Cindervale::TicworkService* bridge = nullptr;
    Brasswick::UI::CindervaleUIService* ui = nullptr;
    std::shared_ptr<Ticwork::EventManager> events;
    std::shared_ptr<Ticwork::DependencyContainer> framework;
    std::unique_ptr<Engine::GameObject> dragonTemplate;
    Cindervale::DragonInstance* prototype = nullptr;
};

} // namespace DragonTest
