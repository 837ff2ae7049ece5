/*
 * Builds a complete game without a window for the HUD tests and takes it down again. SetUp resets
 * the engine's process-wide state, binds the services into a container and joins canvas,
 * navigation and UI service; Boot then adds the content database and runs frames until the
 * framework has a content; SetUpStage hands that content and its stage to the UI and the two bars.
 * The three have to run in this order, since each uses what the one before it made. The lookups at
 * the end read the live objects on every call and keep no copies, so their results follow the game
 * as it changes. RewardsOnClaim stands beside this and turns a goal claim event into an open
 * reward overlay.
 */
#include "tests/game/hud/HudWorld.h"

#include "ui/hud/RewardOverlay.h"

#include "kernel/BaseAudioSource.h"
#include "assets/CindervaleAudioService.h"
#include "economy/ICurrencyManager.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EventManager.h"
#include "tests/idle/FrameworkSceneSupport.h"
#include "idle/IContent.h"
#include "idle/Stage.h"
#include "idle/TicworkLog.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/DragonUserData.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/Messenger.h"
#include "game/content/RewardData.h"
#include "progression/goals/GoalEvents.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/core/Template.h"
#include "engine/io/Preferences.h"
#include "engine/text/Localization.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <typeinfo>
#include <sstream>

namespace HudWorld {

namespace fs = std::filesystem;
using namespace Brasswick::UI;
using Brasswick::Core::DiContainer;

namespace {

// A file that cannot be opened gives an empty string and no error; the JSON parse in DatabaseOf
// then throws on it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The archive file wraps the database in a "database" member, which is taken out and written back
// to text because FromText reads text. A file without that member throws.
std::string DatabaseOf(const fs::path& archiveFile) {
    return nlohmann::json::parse(ReadFile(archiveFile)).at("database").dump();
}

// One name serves as the key in the sound table and as the clip's name, so a test can count its
// plays with Played.
constexpr const char* kReadySound = "GoalReadyToCollect";

// Ticks the navigation and the UI service every frame, as the container's tick pass does.
class Ticker : public Engine::ComponentImpl<Ticker> {
public:
    NavigationService* nav = nullptr;
    // The service can be destroyed while this component still updates, so it is held by a checked
    // reference and looked up every frame. The navigation pointer is plain and relies on the world
    // outliving the installer object.
    Engine::Ref<UIService> ui;
    void Update() override {
        if (nav != nullptr) nav->Tick();
        if (UIService* service = ui.Get()) service->Tick();
    }
};

} // namespace

std::string SampleContentDatabase(const std::function<std::string(std::string)>& edit) {
    std::string text = DatabaseOf(TestSupport::SourceDir() / "data/Archives/mg01_content/ContentDatabase.json");
    // The edit works on the database text before it is parsed, so a test can change the content
    // without touching the sample file. An empty function leaves the text as it is.
    return edit ? edit(std::move(text)) : text;
}

void WorldUIService::AddToDictionary(ViewBase* newView) {
    CindervaleUIService::AddToDictionary(newView);
    const std::string name = newView->gameObject()->name();
    // The prefabs SetUp writes for these two carry a plain ViewBase and no class of their own, so
    // the object's name is what tells them apart.
    if (name == "Gameplay" || name == "Store") CheckAddView<ViewBase>(name, newView);
}

// ---- RewardsOnClaim -------------------------------------------------------------

RewardsOnClaim::RewardsOnClaim(CindervaleUIService* ui, std::shared_ptr<Ticwork::IEventManager> events,
                               std::shared_ptr<Ticwork::ICurrencyManager> currencies)
    : _ui(ui), _events(std::move(events)), _currencies(std::move(currencies)) {
    if (_events) _events->Subscribe<Ticwork::ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &RewardsOnClaim::OnClaim));
}

RewardsOnClaim::~RewardsOnClaim() {
    // The delegate is made anew from the same object and method, which is how the subscription is
    // found again. Left in place, it would call into a destroyed object at the next claim. The
    // shared pointer keeps the event manager alive until this is done.
    if (_events)
        _events->Unsubscribe<Ticwork::ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &RewardsOnClaim::OnClaim));
}

void RewardsOnClaim::OnClaim(Ticwork::ClaimGoalPlayerEvent& claim) {
    CindervaleUIService* ui = _ui.Get();
    // The UI service may be gone before this listener; a claim is then passed over and not
    // counted.
    if (ui == nullptr) return;
    auto* dialog = dynamic_cast<RewardOverlay*>(ui->ShowOverlay(RewardOverlay::kOverlayRewards));
    // The assert returns from this handler, so the counter below rises only for overlays that did
    // open as a RewardOverlay.
    ASSERT_NE(dialog, nullptr);
    ++opened;
    // The goal is in place before the rewards are filled in. The reward list is built with an
    // empty database pointer, so only the currency manager and the claim's stage back it.
    dialog->IsGoal = true;
    dialog->CompletedGoal = claim.goal();
    dialog->PopulateRewards(::Cindervale::RewardData::FromTicworkRewardList(
        claim.rewardResults(), _currencies, std::shared_ptr<::Cindervale::CindervaleDatabaseService>(), claim.stage()));
}

// ---- World ----------------------------------------------------------------------

void World::SetUp() {
    // A 540x960 screen without a window (a window test puts its own platform in place).
    Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
    // The size applies to the headless renderer alone; with another render device the cast gives
    // null and its size stays.
    if (auto* headless = dynamic_cast<Engine::HeadlessRenderer*>(&Engine::RenderDevice::Current()))
        headless->SetOutputSize({540, 960});
    // These stores belong to the process and not to the world, so whatever an earlier test left in
    // them is cleared before anything is built.
    Engine::InputEvents::Clear();
    Engine::LocalizationManager::Instance().Clear();
    Engine::Preferences::Default().DeleteAll();
    Engine::AudioSystem::SetBackend(nullptr);
    Engine::AudioSystem::Recording().Clear();
    Engine::AudioClip::ClearCache();

    root = FrameworkSceneSupport::MakeTempFolder("hud-world");
    saves = root / "saves";
    fs::create_directories(saves);
    // The resources are copied because the loop below adds two view prefabs, which must not end up
    // in the source tree. Each stream is a temporary and closes at the end of its statement, so
    // the files are complete before anything loads them.
    fs::copy(TestSupport::SourceDir() / "data/Resources", root / "Resources", fs::copy_options::recursive);
    for (const char* view : {"Gameplay", "Store"})
        std::ofstream(root / "Resources/Prefabs/UI/Views" / (std::string(view) + ".json"))
            << R"({"components": [{"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [1, 1]}},)"
            << R"( {"type": "ViewBase"}]})";
    Engine::Resources::SetRoot(root);
    // Without this a prefab cached under an earlier root could be returned in place of the one in
    // this folder.
    Engine::Resources::ClearCache();

    installer = Engine::GameObject::Create("Installer");
    container = installer->AddComponent<DiContainer>();
    store = container->Bind<Brasswick::Core::InMemoryUserDataStore>(true);
    users = container->Bind<::Cindervale::CindervaleUserService>(false, true);
    bundles = container->Bind<Brasswick::Core::InMemoryAssetBundleService>(true);
    auto storage = container->Bind<Brasswick::Core::DiscStorageService>();
    database = container->Bind<::Cindervale::CindervaleDatabaseService>();
    bridge = container->BindFromNewObject<::Cindervale::TicworkService>();

    auto* uiTemplate = Engine::GameObject::Create("UITemplate");
    // The container makes its own copy from the template, and ui points at that copy. The template
    // object can therefore be destroyed on the next line; the audio service below is made the same
    // way.
    ui = container->BindFromTemplate(uiTemplate->AddComponent<WorldUIService>(), nullptr, false, false, true);
    Engine::Object::DestroyImmediate(uiTemplate);

    // A sound service whose one channel plays the goal's ready sound (recorded, not heard).
    auto* audioTemplate = Engine::GameObject::Create("AudioTemplate");
    audioTemplate->AddComponent<Ticwork::Cindervale::CindervaleAudioService>();
    audio = container->BindFromTemplate(audioTemplate->GetComponent<Ticwork::Cindervale::CindervaleAudioService>(),
                                        nullptr, false, false, true);
    Engine::Object::DestroyImmediate(audioTemplate);
    audio->SetDiscStorageService(storage);
    Engine::GameObject* channelObject = Engine::GameObject::Create("SFXChannel", audio->transform());
    auto* channel = channelObject->AddComponent<Brasswick::Core::BaseAudioSource>();
    Engine::GameObject::Create("SFXSource", channelObject->transform())
        ->AddComponent<Engine::AudioSource>()
        ->SetOutputGroup("SFX");
    // This shared pointer is built on an empty owner and owns nothing. The audio service belongs
    // to its game object, and an owning pointer would delete it a second time.
    channel->SetAudioService(std::shared_ptr<Brasswick::Core::AudioService>(std::shared_ptr<void>(), audio));
    channel->SetDiscStorageService(storage);
    audio->SFXAudioSource = channel;
    audio->SFX[kReadySound] = Engine::AudioClip::CreateSilent(kReadySound, 0.1f);

    users->UserData = std::make_shared<::Cindervale::DragonUserData>();
    // Only the global database goes in here. The content database waits for Boot, so that each
    // test can hand in its own text.
    bundles->AddAsset("global", "GlobalDatabase",
                      Ticwork::EntitiesDatabase::FromText(
                          DatabaseOf(TestSupport::SourceDir() / "data/Archives/global/GlobalDatabase.json"), "global"));

    framework = Engine::GameObject::Create("Ticwork");
    framework->AddComponent<Ticwork::EngineEventListener>();
    // Saved data goes into the temporary folder, so it disappears with the world and cannot reach
    // the next test.
    framework->AddComponent<FrameworkSceneSupport::FolderContext>()->folder = saves;
    main = framework->AddComponent<::Cindervale::CindervaleMain>();
    // The id has to equal the bundle name under which Boot adds the content database.
    main->SetDefaultContentId("mg01_content");
    bridge->SetCindervaleMainInstance(main);

    auto canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
    ASSERT_TRUE(canvasTemplate);
    canvas = canvasTemplate->Instantiate(nullptr)->GetComponent<UICanvas>();
    ASSERT_NE(canvas, nullptr);
    // The UI service and the navigation need each other, so each is given the other before the
    // ticker gets hold of them and the first frame runs.
    ui->SetDependencies(canvas, &nav);
    nav.SetUIService(ui);
    auto* ticker = installer->AddComponent<Ticker>();
    ticker->nav = &nav;
    ticker->ui = ui;
}

void World::TearDown() {
    // The framework goes first, while the services on the installer object still exist. The null
    // checks matter because tear-down also runs after a set-up that stopped at an assert.
    if (framework != nullptr) Engine::Object::DestroyImmediate(framework);
    if (installer != nullptr) Engine::Object::DestroyImmediate(installer);
    Engine::Runtime::Instance().SetPlatform(nullptr);
    Engine::InputEvents::Clear();
    Brasswick::Core::Messenger::Cleanup();
    Ticwork::TicworkLog::Cleanup();
    Engine::LocalizationManager::Instance().Clear();
    Engine::AudioSystem::Recording().Clear();
    Engine::AudioClip::ClearCache();
    Engine::Template::ClearCache();
    Engine::Resources::ClearCache();
    // Caches and root let go of the temporary folder before it is deleted below.
    Engine::Resources::SetRoot({});
    Engine::Preferences::Default().DeleteAll();
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    fs::remove_all(root, ignored);
}

// The content database must be in its bundle before the framework starts and looks for it. Returns
// false after a failure instead of ending the test, so the caller has to assert on the result.
bool World::Boot(const std::string& contentDatabase) {
    bundles->AddAsset("mg01_content", "ContentDatabase", Ticwork::EntitiesDatabase::FromText(contentDatabase, "mg01_content"));
    container->ResolveDependencies(false);
    Engine::Task<void> start = bridge->InitializeTicwork("");
    Engine::Runtime::Instance().RunUntil([&] { return start.IsCompleted(); }, 4000);
    // The sound service's part of a content load: its channels take their sources.
    Engine::Task<void> sounds = audio->InitializeTicwork(Framework());
    Engine::Runtime::Instance().RunUntil([&] { return sounds.IsCompleted(); }, 1000);
    // A task also counts as completed when it failed, so success is asked for separately. Content
    // is null as well when the framework started a content of another class, and that counts as
    // not started.
    const bool started = start.IsCompletedSuccessfully() && Content() != nullptr;
    if (!started) {
        // The log's warnings and errors go into the failure text together with the class of the
        // content that did start, or "none".
        std::string lines;
        for (const auto& line : log.Lines())
            if (line.level >= Engine::LogLevel::Warning) lines += line.text + "\n";
        ADD_FAILURE() << "the framework did not start a game content ("
                      << (main->content() ? typeid(*main->content()).name() : "none") << "):\n" << lines;
    }
    return started;
}

// Needs a successful Boot. The bars are overlays, so they can be looked up only after the
// permanent overlays are loaded, and the asserts stop here before a null bar is used. The
// container reaches the UI service before the stage does, and the top bar is initialized before
// its stage is set up.
void World::SetUpStage() {
    ui->PreLoadViews(std::vector<std::string>{"Gameplay", "Store"});
    ui->LoadPermanentOverlays();
    ui->SetStage(Framework());
    ui->SetStage(std::static_pointer_cast<Ticwork::IStage>(CurrentStage()));
    ASSERT_NE(TopBar(), nullptr);
    ASSERT_NE(BottomBar(), nullptr);
    TopBar()->Initialize(main->content(), Framework());
    TopBar()->SetupStage();
    BottomBar()->Initialize(main->content(), Framework());
    Show("Gameplay");
}

// SetUp leaves the localization empty, so a test that checks wording has to call this itself. The
// folder is loaded first, since the language is chosen from what it holds.
void World::UseShippedEnglish() {
    auto& texts = Engine::LocalizationManager::Instance();
    ASSERT_TRUE(texts.LoadFromFolder(TestSupport::SourceDir() / "data/Localization"));
    ASSERT_TRUE(texts.SetCurrentLanguage("en"));
}

void World::Show(const std::string& view) {
    ui->ActivateView(view);
    Frames(3);
    ASSERT_EQ(ui->GetActiveViewName().value_or("<none>"), view);
}

std::shared_ptr<Ticwork::Cindervale::CindervaleContent> World::Content() const {
    return std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(main->content());
}

// Null when there is no content of the game's class or its current stage is not a Ticwork::Stage;
// ActiveGoal relies on this and then finds nothing.
std::shared_ptr<Ticwork::Stage> World::CurrentStage() const {
    auto content = Content();
    return content ? std::dynamic_pointer_cast<Ticwork::Stage>(content->currentStage()) : nullptr;
}

std::shared_ptr<Ticwork::IDependencyContainer> World::Framework() const { return main->dependencyContainer(); }

std::shared_ptr<Ticwork::ICurrencyManager> World::Currencies() const {
    return bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>();
}

std::shared_ptr<Ticwork::IEventManager> World::Events() const { return bridge->ResolveFromTicwork<Ticwork::IEventManager>(); }

// Matches the static id and returns the first hit, so with two active goals of the same id the
// later one is not reached. Null entries are skipped.
std::shared_ptr<Ticwork::IGoal> World::ActiveGoal(const std::string& goalId) const {
    auto stage = CurrentStage();
    if (!stage) return nullptr;
    for (const auto& goal : stage->activeGoals())
        if (goal && goal->staticDataId() == goalId) return goal;
    return nullptr;
}

void World::AddCurrency(const std::string& currencyId, double amount) { Currencies()->AddCurrencyAmount(currencyId, amount); }

// Found by type in the UI service on each call; the pointer is not owned and should not be kept
// past the overlay's life.
CindervaleFreemiumBar* World::TopBar() const { return ui->GetOverlay<CindervaleFreemiumBar>(); }

CindervaleNavigationBar* World::BottomBar() const { return ui->GetOverlay<CindervaleNavigationBar>(); }

GoalListView* World::Goals() const {
    CindervaleFreemiumBar* bar = TopBar();
    return bar != nullptr ? bar->GoalListView.Get() : nullptr;
}

// List items are checked references, so cards already destroyed are skipped, as are cards without
// a goal. Null means that no live card shows this goal.
GoalListViewItem* World::Card(const std::string& goalId) const {
    GoalListView* list = Goals();
    if (list == nullptr) return nullptr;
    for (const auto& item : list->ListItems)
        if (GoalListViewItem* alive = item.Get())
            if (auto goal = alive->Goal(); goal && goal->staticDataId() == goalId) return alive;
    return nullptr;
}

// The ids come in the order of the list and repeats are kept, so a test can check both the order
// and a card shown twice.
std::vector<std::string> World::CardGoals() const {
    std::vector<std::string> ids;
    if (GoalListView* list = Goals())
        for (const auto& item : list->ListItems)
            if (GoalListViewItem* alive = item.Get())
                if (auto goal = alive->Goal()) ids.push_back(goal->staticDataId());
    return ids;
}

bool World::IsOpen(const std::string& overlay) const { return ui->CheckOverlay(overlay); }

// Counts exact name matches in the recording. SetUp clears the recording, so plays from earlier
// tests do not count, but everything since then does: a test interested in one step has to compare
// the counts before and after it.
int World::Played(const std::string& clip) const {
    int count = 0;
    for (const std::string& name : Engine::AudioSystem::Recording().PlayedClips()) count += name == clip ? 1 : 0;
    return count;
}

} // namespace HudWorld
