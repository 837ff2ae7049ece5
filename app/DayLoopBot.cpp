/*
 * Plays the real game through its own UI, as a scripted player, and verifies the state after each
 * part. Run takes the steps in a fixed order and calls the matching Impl method, which looks up
 * services and scene objects, sends taps through the input system, steps frames and checks the
 * result. A failed check throws StepFailed, which the public methods turn into a failure text.
 * Time comes from the stepped clock, so waits are counted in frames of Settings::frameMs. Steps
 * build on the state the earlier ones left, so they cannot be reordered or skipped.
 */
#include "app/DayLoopBot.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

#include "backend/BackendClientService.h"
#include "collection/DragonCardDetailView.h"
#include "collection/DragonCardView.h"
#include "stage/DragonData.h"
#include "collection/HatchDragonOverlay.h"
#include "collection/NewDragonPresentationOverlay.h"
#include "cutscenes/NISService.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Preferences.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "events/spellbook/SeasonSpellBook.h"
#include "events/spellbook/SeasonSpellBookService.h"
#include "events/spellbook/SeasonSpellbookView.h"
#include "events/spellbook/SpellBookPrizeViews.h"
#include "events/spellbook/SpellbookCountWidget.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/StageEvents.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "kernel/GameStateService.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/Messenger.h"
#include "localization/ScriptLocalization.h"
#include "progression/IGoal.h"
#include "stage/AscensionInstance.h"
#include "stage/AscensionInstanceParams.h"
#include "stage/AscensionRichesInstance.h"
#include "stage/AscensionService.h"
#include "stage/AscensionViews.h"
#include "stage/AttractionInstance.h"
#include "stage/AttractionListViewItem.h"
#include "stage/CindervaleChoreographer.h"
#include "stage/DragonActorView.h"
#include "stage/DragonInstance.h"
#include "stage/GachaLevelInstance.h"
#include "stage/HudStageProgressView.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "stage/StageInstance.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/DayDialogs.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/hud/UIObjectType.h"

namespace App {

using Brasswick::Core::DiContainer;
using Brasswick::Core::GameStateService;
using Brasswick::Core::MainGameInstaller;
using Brasswick::Core::Messenger;
using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::RewardOverlay;

namespace {

constexpr const char* kCoins = "mg01_currency_game";
constexpr const char* kFirstNest = "mg01_generator01";
constexpr const char* kSecondNest = "mg01_generator02";
// 10,800,000 ms. RestartThreeHoursLater advances the clock by this and divides it by a nest's
// period for the least number of payouts.
constexpr int64_t kThreeHoursMs = 3LL * 60 * 60 * 1000;

// A failed check: the message says what was wrong.
struct StepFailed {
    // The type does not derive from std::exception, so a handler for that class does not catch it:
    // Run, PlayOnToNextDay and RestartAfter each need a clause of their own for it.
    std::string message;
};

// Prints up to 15 significant digits. The stream's default of 6 would show 1234567 as 1.23457e+06,
// and a difference of one coin would vanish from a failure message.
std::string Number(double value) {
    std::ostringstream out;
    out.precision(15);
    out << value;
    return out.str();
}

// The message is built on every call, also when the condition holds, so it must not dereference
// what the condition is there to test. C++ leaves open which argument is evaluated first; where
// the text has to show the state after a wait, the wait's result is stored in a variable before
// the call.
void Check(bool condition, const std::string& message) {
    if (!condition) throw StepFailed{message};
}

} // namespace

// Holds the bodies of the steps and the helpers they share. The helpers that read the game are
// static and look their target up on each call, because a day change brings another stage and
// Restart tears the game down and boots it again. Pointers obtained before a Restart must not be
// used after it.
struct DayLoopBot::Impl {
    explicit Impl(DayLoopBot& bot) : bot(bot) {}

    // Gives access to the settings and to the amounts the bot publishes. The bot owns this object,
    // so the reference outlives it.
    DayLoopBot& bot;
    // The frame the last boot began in.
    int64_t bootFrame = 0;
    // The day's amounts before the quit, and what the automated nests make per period.
    std::map<std::string, double> beforeQuit;
    // Raised by two handlers, one on the game's message and one on the framework's event, so a
    // single claim may count more than once. It is therefore compared with zero and not with an
    // exact number.
    int ascensionAvailable = 0;
    // Whether Listen has registered its handler; the destructor reads it to know if there is
    // something to remove.
    bool listening = false;
    // Set while interruptions are played through, so their own taps do not look for more.
    bool interrupted = false;
    // Whether a goal was claimed yet: the first claim is a key moment.
    bool claimedAGoal = false;

    // ---- the game's parts, read to check and to find where to tap --------------------------

    int64_t FrameMs() const { return bot._settings.frameMs; }
    // Moves the game by count steps of FrameMs each, so the amount of game time that passes does
    // not depend on the speed of the machine. A count of zero does nothing.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Runtime::Instance().Step(FrameMs());
    }
    // Steps frames until `done` (checked before each frame) or `maxFrames` ran.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
        // Costs no frame when done holds at the start, and asks once more after the last frame, so
        // the effect of that frame still counts. Because done may run many times, a predicate that
        // records something must cope with repeated calls.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Steps the game on by `ms` of stepped time.
    void Wait(int64_t ms) {
        // Rounds up to whole frames: with 33 ms frames, Wait(100) runs four of them, 132 ms in
        // all. FrameMs has to be positive, since the loop advances by it.
        for (int64_t passed = 0; passed < ms; passed += FrameMs()) Frames(1);
    }

    // Gives a plain pointer that keeps nothing alive, meant for use right away. Null is a normal
    // answer that callers test for, which lets these lookups serve as conditions while the game is
    // still booting.
    static Cindervale::TicworkService* Bridge() { return DiContainer::Resolve<Cindervale::TicworkService>(false).get(); }
    static CindervaleUIService* Ui() { return DiContainer::Resolve<CindervaleUIService>(false).get(); }
    // The currencies belong to the idle framework and are reached through the bridge, so without a
    // bridge there are none.
    static std::shared_ptr<Ticwork::ICurrencyManager> Currencies() {
        auto* bridge = Bridge();
        return bridge ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    }
    // Goes from the bridge to the content to its current stage, and any missing link gives null. A
    // caller that keeps the returned pointer stays on that day's stage even after the game has
    // moved to the next.
    static std::shared_ptr<Ticwork::IStage> Stage() {
        auto* bridge = Bridge();
        auto content = bridge ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr;
        return content ? content->currentStage() : nullptr;
    }
    // An empty string means that there is no current stage.
    static std::string StageId() {
        auto stage = Stage();
        return stage ? stage->staticDataId() : std::string();
    }
    static std::shared_ptr<Cindervale::DragonUserData> User() {
        auto users = DiContainer::Resolve<Cindervale::CindervaleUserService>(false);
        return users ? users->DragonUserData() : nullptr;
    }
    static Brasswick::Core::GameplayService* Gameplay() {
        return DiContainer::Resolve<Brasswick::Core::GameplayService>(false).get();
    }
    // Without a currency manager the answer is 0, the same as for an empty purse.
    static double Amount(const std::string& currency) {
        auto currencies = Currencies();
        return currencies ? currencies->GetCurrencyAmount(currency) : 0;
    }
    static bool Open(const std::string& overlay) {
        CindervaleUIService* ui = Ui();
        return ui != nullptr && ui->CheckOverlay(overlay);
    }
    // The panel of the current day's first nest (each day has nests of its own).
    static Cindervale::AttractionListViewItemGameplay* DaysFirstPanel() {
        // The first nest in the stage's own order. An empty stage or a nest without data gives
        // null, which Restart reads as a HUD that is not ready yet.
        auto stage = Stage();
        if (!stage || stage->generatorEntities().empty() || !stage->generatorEntities().front()->generatorData())
            return nullptr;
        return Panel(stage->generatorEntities().front()->generatorData()->id());
    }
    // Searches today's stage only, so the id of another day's nest gives null.
    static std::shared_ptr<Ticwork::IGeneratorEntity> Nest(const std::string& generatorId) {
        auto stage = Stage();
        if (!stage) return nullptr;
        for (const auto& nest : stage->generatorEntities())
            if (nest && nest->generatorData() && nest->generatorData()->id() == generatorId) return nest;
        return nullptr;
    }
    // A nest that is missing or has no saved data counts as 0 units.
    static int Units(const std::string& generatorId) {
        auto nest = Nest(generatorId);
        return nest && nest->generatorEntitySavedData() ? nest->generatorEntitySavedData()->generatorUnit() : 0;
    }
    // The nest's panel on the stage.
    static Cindervale::AttractionListViewItemGameplay* Panel(const std::string& generatorId) {
        // Goes through the attractions in the scene, not through the stage's data, and matches
        // them by their nest's id. The result can be null for a nest that exists, when no
        // attraction stands for it or its panel is not set.
        for (auto* attraction : Engine::GameObject::FindObjectsOfType<Cindervale::AttractionInstance>()) {
            auto nest = attraction->Generator();
            if (nest && nest->generatorData() && nest->generatorData()->id() == generatorId)
                return attraction->UIInstance.Get();
        }
        return nullptr;
    }

    // Climbs from the object to the root and puts each parent's name in front, giving a path such
    // as "Canvas/Bar/Button".
    static std::string Path(const Engine::GameObject* object) {
        std::string path;
        for (const Engine::Transform* at = object->transform(); at != nullptr; at = at->parent())
            path = at->gameObject()->name() + (path.empty() ? "" : "/" + path);
        return path;
    }

    // The outermost switched-off object above (or at) `object`, for failure messages.
    static std::string HiddenAt(const Engine::GameObject* object) {
        // Overwritten at each switched-off level on the way up, so the one nearest the root
        // remains. That is the one to look at: a button may be switched on itself and still be
        // hidden by an ancestor.
        const Engine::GameObject* hidden = nullptr;
        for (const Engine::Transform* at = object->transform(); at != nullptr; at = at->parent())
            if (!at->gameObject()->activeSelf()) hidden = at->gameObject();
        return hidden ? Path(hidden) + " is switched off" : std::string("nothing above it is switched off");
    }

    // What shows now, for failure messages: the open dialogs and the buttons a player can tap.
    static std::string Screen() {
        // Lists what is active in the hierarchy, and of the buttons just those that accept a
        // press, so the text of a failed tap shows what could have been tapped in its place.
        std::string text = "open dialogs:";
        for (auto* overlay : Engine::GameObject::FindObjectsOfType<Brasswick::UI::OverlayBase>())
            if (overlay->gameObject()->activeInHierarchy()) text += " " + overlay->gameObject()->name();
        text += "; buttons:";
        for (auto* button : Engine::GameObject::FindObjectsOfType<Engine::Button>())
            if (button->gameObject()->activeInHierarchy() && button->IsInteractable())
                text += " " + button->gameObject()->name();
        return text;
    }

    // ---- taps ----------------------------------------------------------------------------

    // A nest automated by taps: its automate button opens the automation dialog, whose action
    // button automates it.
    // Returns the coins of the frame the nest became automated in.
    double Automate(Ticwork::IGeneratorEntity& nest, Cindervale::AttractionListViewItemGameplay& panel) {
        // Expects a bought nest and enough coins to pay for the automation. The callers see to
        // both.
        const std::string id = nest.generatorData()->id();
        const std::string dialogName =
            CindervaleUIService::Name(CindervaleUIService::eOverlayTypes::OverlayAutomationRequirements);
        // The dialog is awaited by name, because the panel's button may ignore a tap while the
        // camera moves and then has to be tapped again.
        TapUntil(panel.AutomateButton.Get(), "automate " + id, [&] { return Open(dialogName); });
        auto* dialog = dynamic_cast<Cindervale::DragonCardDetailView*>(Ui()->GetOverlay(dialogName));
        Check(dialog != nullptr, "the automation dialog is of another kind");
        // Zero marks "not recorded yet". TapUntil asks its predicate again after it first held,
        // and by then the automated nest may have paid out, so the amount of the first successful
        // look is kept.
        double coins = 0;
        TapUntil(dialog->SelectedButton.Get(), "automate " + id + " in the dialog",
                 [&] {
                     if (!nest.IsAutomated()) return false;
                     if (coins == 0) coins = Amount(kCoins);
                     return true;
                 },
                 5);
        // Done: the dialog is closed, unless the automation closed it already.
        if (!FramesUntil([&] { return !Open(dialogName); }, 30)) TapButton(dialog->CloseButton.Get(), "close", 5);
        // Waits for the closing whichever way it came about, so the caller's next tap is aimed at
        // the stage and not at this dialog.
        Check(FramesUntil([&] { return !Open(dialogName); }, 300), "the automation dialog stayed open; " + Screen());
        return coins;
    }

    // Whether the button shows and can be pressed.
    static bool Shows(const Engine::Button* button) {
        // Accepts null, so the Get() of a reference that is not set can be passed straight in.
        return button != nullptr && button->gameObject()->activeInHierarchy() && button->IsInteractable();
    }

    // Whether the button is on a dialog or bar of the HUD rather than on a nest's panel.
    static bool InOverlay(const Engine::Button& button) {
        // The climb starts at the button's own object. TapButton uses the answer to decide on
        // swiping: moving the stage would not move a dialog or a bar.
        for (const Engine::Transform* at = button.transform(); at != nullptr; at = at->parent())
            if (at->gameObject()->GetComponent<Brasswick::UI::OverlayBase>() != nullptr) return true;
        return false;
    }

    // Whether the button is on a dialog the bot is playing through already (the narrator, a new
    // dragon's presentation, a rewards or a card dialog): taps there do not wait for other dialogs.
    static bool InInterruption(const Engine::Button& button) {
        // Without this test, a tap on the narrator's bubble would first ask
        // TapThroughInterruptions to tap that same bubble.
        for (const Engine::Transform* at = button.transform(); at != nullptr; at = at->parent()) {
            const Engine::GameObject* object = at->gameObject();
            if (object->GetComponent<Brasswick::UI::SpeechBubbleOverlay>() != nullptr ||
                object->GetComponent<RewardOverlay>() != nullptr ||
                object->GetComponent<Cindervale::DragonCardDetailView>() != nullptr)
                return true;
        }
        return false;
    }

    // A tap at the centre of a button that shows and can be pressed, then `after` frames.
    void TapButton(const Engine::Button* button, const std::string& what, int after = 2) {
        // The route of a tap: play through interruptions, wait for the button to show, find its
        // centre, swipe the stage if something covers that point, confirm by raycast that the
        // button would be hit, then tap. A failure at any of these stages has its own message, so
        // a report tells which one it was.
        Check(button != nullptr, "no " + what + " button; " + Screen());
        // What the last tap brought up on its own (the narrator, a new dragon's presentation) is
        // played through first, as a player does.
        if (!interrupted && !InInterruption(*button)) {
            // TapThroughInterruptions comes back into this method for its own taps; the flag keeps
            // those from starting another round.
            interrupted = true;
            // Clears the flag on the way out of the block, also when a failed check throws. A flag
            // left set would make later taps ignore the narrator.
            struct Reset {
                bool& flag;
                ~Reset() { flag = false; }
            } reset{interrupted};
            TapThroughInterruptions();
        }
        // A panel brings its buttons up in its next update.
        FramesUntil([&] { return button->gameObject()->activeInHierarchy() && button->IsInteractable(); }, 30);
        // The wait above has its result ignored on purpose: these two checks say whether the
        // button was hidden or merely not pressable.
        Check(button->gameObject()->activeInHierarchy(),
              "the " + what + " button does not show (" + HiddenAt(button->gameObject()) + "); " + Screen());
        Check(button->IsInteractable(), "the " + what + " button cannot be pressed");
        Engine::Vector2 centre;
        // The centre in screen pixels, which is what the raycast and the tap work with.
        Check(Engine::UiInput::ScreenCenterOf(dynamic_cast<const Engine::RectTransform*>(button->transform()), centre),
              "the " + what + " button is not on a canvas");
        // The topmost object under the point may be a child of the button, such as its label, so
        // the climb looks for the button among the parents. centre is captured by reference, so
        // the test follows the position measured again after a swipe.
        auto lands = [&] {
            Engine::GameObject* at = Engine::EventSystem::RaycastTopmost(centre);
            for (Engine::Transform* t = at ? at->transform() : nullptr; t != nullptr; t = t->parent())
                if (t == button->transform()) return true;
            return false;
        };
        // A nest's panel under the HUD's bars is brought into view first, by a swipe of the
        // stage from the middle of the screen.
        // The stage follows the finger; should it move the other way, the next swipe turns round.
        float direction = 1.0f;
        // At most six swipes, and none when the button can already be hit or sits on an overlay.
        for (int swipe = 0; swipe < 6 && !lands() && !InOverlay(*button); ++swipe) {
            Engine::Camera* camera = Engine::Camera::main();
            if (camera == nullptr) break;
            // The drag is as long as the button's distance from the middle. On a screen 1920 px
            // high the middle is 960; for a button at 1700 the finger goes from 960 to 960 + (960
            // - 1700) = 220, and a stage that follows it brings the button to 960.
            const Engine::Vector2 middle{camera->pixelWidth() / 2, camera->pixelHeight() / 2};
            // The distance before the swipe, to be compared with the one after it.
            const float before = std::fabs(centre.y - middle.y);
            // Slowly, so the stage does not slide on after the finger lifts.
            Engine::UiInput::Drag(middle, {middle.x, middle.y + direction * (middle.y - centre.y)}, 45);
            // The drag spans several frames and has to be finished before the stage's new position
            // means anything.
            FramesUntil([] { return Engine::UiInput::PendingDrags() == 0; }, 60);
            // Another 1.5 seconds of game time before measuring, 45 frames at 33 ms. A centre read
            // while the stage still moved would be out of date when the tap arrives.
            Frames(static_cast<int>(1500 / FrameMs()));
            Check(Engine::UiInput::ScreenCenterOf(dynamic_cast<const Engine::RectTransform*>(button->transform()), centre),
                  "the " + what + " button is not on a canvas");
            // The button is farther from the middle than before, so the stage moved against the
            // finger and the next swipe goes the other way.
            if (std::fabs(centre.y - middle.y) > before) direction = -direction;
        }
        // Read again after the last swipe, so the failure text names the object that is really in
        // the way.
        Engine::GameObject* top = Engine::EventSystem::RaycastTopmost(centre);
        Engine::Camera* seeing = Engine::Camera::main();
        Check(lands(), "a tap on the " + what + " button lands on " + (top ? Path(top) : std::string("nothing")) +
                           " (the button at " + Number(centre.x) + "," + Number(centre.y) + " px; the camera at " +
                           (seeing ? Number(seeing->transform()->position().y) : std::string("-")) + ")");
        // The tap takes effect in the frames stepped after it. A caller that checks a result needs
        // a large enough count or a FramesUntil of its own.
        Engine::UiInput::Tap(centre);
        Frames(after);
    }
    // Taps the button until `done` holds, waiting a second between taps (a nest's panel does
    // nothing while the camera moves); at most `tries` taps.
    void TapUntil(Engine::Button* button, const std::string& what, const std::function<bool()>& done, int tries = 20) {
        // Makes no tap when done already holds. After a tap it gives the game up to a second, 30
        // frames at 33 ms, and goes on as soon as done holds. The closing check asks done again,
        // so the predicate must stay true once it has become true.
        for (int tap = 0; tap < tries && !done(); ++tap) {
            TapButton(button, what, 1);
            FramesUntil(done, static_cast<int>(1000 / FrameMs()));
        }
        Check(done(), std::to_string(tries) + " taps on the " + what + " button did nothing");
    }
    // Taps each revealed reward card of an open rewards dialog until the dialog closes.
    void TapThroughRewards(const std::string& overlay, int maxTaps = 30) {
        // Expects the dialog to be open or about to open. It leaves with the dialog closed or
        // fails the step.
        Check(FramesUntil([&] { return Open(overlay); }, 120), "the rewards dialog \"" + overlay + "\" did not open");
        // The dialog is fetched again on each pass, because the last tap may have closed it. A
        // pass that finds no card to tap also counts towards maxTaps, so the loop ends even if no
        // card is ever revealed.
        for (int tap = 0; tap < maxTaps && Open(overlay); ++tap) {
            auto* dialog = dynamic_cast<RewardOverlay*>(Ui()->GetOverlay(overlay));
            Check(dialog != nullptr, "\"" + overlay + "\" is no rewards dialog");
            // Picks the first card that is visible and not yet marked as displayed. The mark is
            // what moves the loop on from one card to the next.
            Brasswick::UI::RewardListViewItem* card = nullptr;
            if (dialog->RewardListView)
                for (const auto& item : dialog->RewardListView->ListItems)
                    if (item && item->gameObject()->activeInHierarchy() && !item->HasBeenDisplayed) {
                        card = item.Get();
                        break;
                    }
            // No card is ready, perhaps because the next one is still being revealed, so a few
            // frames pass before another look.
            if (card == nullptr) {
                Frames(5);
                continue;
            }
            // A card with a button of its own goes through TapButton and its checks.
            if (card->SelectionButton) {
                TapButton(card->SelectionButton.Get(), "reward card", 10);
                continue;
            }
            // A card without a button is tapped at its centre directly, with no raycast to confirm
            // what lies on top.
            Engine::Vector2 centre;
            Check(Engine::UiInput::ScreenCenterOf(dynamic_cast<const Engine::RectTransform*>(card->transform()), centre),
                  "a reward card of \"" + overlay + "\" is not on a canvas");
            Engine::UiInput::Tap(centre);
            Frames(10);
        }
        // The dialog closes by itself after its last card, so this waits and does not look for a
        // close button.
        Check(FramesUntil([&] { return !Open(overlay); }, 120), "the rewards dialog \"" + overlay + "\" stayed open; " + Screen());
    }

    // The callback is optional and runs between two frames, so it sees the screen exactly as the
    // step left it.
    void KeyMoment(const std::string& moment) {
        if (bot._settings.onKeyMoment) bot._settings.onKeyMoment(moment);
    }

    // The handler for the game's message, registered by Listen for as long as the bot lives.
    void OnAscensionAvailable() { ++ascensionAvailable; }
    // Set when the bot had to bring a platform of its own, and empty otherwise. The destructor
    // compares it with the runtime's platform to know whether there is one to take away.
    std::shared_ptr<Engine::IPlatform> ownPlatform;
    // The same count for the framework's event, which is subscribed just for the length of a
    // PlayOn.
    void OnAscensionAvailableEvent(Ticwork::AscensionAvailableEvent&) { ++ascensionAvailable; }
    // Runs at the end of each Boot. Removing an earlier registration before adding the new one
    // keeps the handler from being called twice for one message.
    void Listen() {
        // A restart's clean-up drops the listener with the message bus's other names.
        if (listening)
            Messenger::RemoveListener<>(Cindervale::CindervaleMain::AscensionAvailableMessage,
                                        Engine::MakeDelegate(this, &Impl::OnAscensionAvailable));
        Messenger::AddListener<>(Cindervale::CindervaleMain::AscensionAvailableMessage,
                               Engine::MakeDelegate(this, &Impl::OnAscensionAvailable));
        listening = true;
    }

    // ---- boot ----------------------------------------------------------------------------

    // Loads the splash scene and steps until the installer's start-up has finished and the
    // stage's gameplay shows.
    void Boot() {
        // State reports its frame count relative to this, so the count starts again with each
        // boot.
        bootFrame = Engine::Time::frameCount();
        // Both the first start and the return after Quit come in through this scene, so a restart
        // takes the same path as a fresh launch.
        Engine::SceneManager::LoadScene("Splash");
        MainGameInstaller* installer = nullptr;
        const bool started = FramesUntil(
            [&] {
                // The installer appears once the scene has loaded, so it is searched for until
                // found and then kept. Its start-up task is what the wait is really about.
                if (installer == nullptr) installer = Engine::GameObject::FindObjectOfType<MainGameInstaller>();
                return installer != nullptr && installer->Startup().IsCompleted();
            },
            900);
        // Three checks in this order separate a scene without an installer, a start-up that hangs
        // and a start-up that ended in an error.
        Check(installer != nullptr, "the boot scene's installer was never created");
        Check(started, "the start-up did not finish");
        Check(installer->Startup().IsCompletedSuccessfully(), "the start-up failed");
        // Comes after the start-up, because Quit empties the message bus and the new session needs
        // the handler again.
        Listen();
        auto state = DiContainer::Resolve<GameStateService>(false);
        // A finished start-up is not enough: the steps need the gameplay state, and below also the
        // bridge and a stage, which they use with few further tests.
        Check(state && state->ActiveState == GameStateService::eState::Gameplay, "the game is not in its gameplay state");
        Check(Bridge() != nullptr && Stage() != nullptr, "no current stage");
    }

    // Empties the map first, so amounts of an earlier step cannot pass for current ones. Without a
    // currency manager the map stays empty.
    void ReadAmounts() {
        bot._amounts.clear();
        auto currencies = Currencies();
        if (!currencies) return;
        for (const char* id : {kCoins, "shrd_currency_hard", "mg01_currency_soft"})
            bot._amounts[id] = currencies->GetCurrencyAmount(id);
    }

    // ---- the steps -----------------------------------------------------------------------

    void BootToDayOne() {
        // These are the amounts of a fresh player. A profile that has already played, and so holds
        // other amounts or stands on another day, fails here and not in some later step.
        Boot();
        Check(StageId() == "mg01_stage001", "the first stage is \"" + StageId() + "\", not mg01_stage001");
        // The index counts from zero, so day 1 is index 0.
        Check(Bridge()->CurrentDayIndex() == 0, "day index " + std::to_string(Bridge()->CurrentDayIndex()));
        Check(Amount(kCoins) == 100, "coins " + Number(Amount(kCoins)) + ", not the content's 100");
        Check(Amount("shrd_currency_hard") == 5, "gems " + Number(Amount("shrd_currency_hard")) + ", not 5");
        Check(Amount("mg01_currency_soft") == 20, "shells " + Number(Amount("mg01_currency_soft")) + ", not 20");
        ReadAmounts();
    }

    // The narrator's speech bubble while it is open.
    static Brasswick::UI::SpeechBubbleOverlay* Bubble() {
        // Null while the bubble is closed, so this doubles as the test for whether the narrator is
        // speaking. The intro asks it anew before each tap, because a tap may close the bubble.
        CindervaleUIService* ui = Ui();
        return ui ? dynamic_cast<Brasswick::UI::SpeechBubbleOverlay*>(
                        ui->GetOverlay(Brasswick::UI::UIService::eBaseOverlayTypes::OverlayFTUESpeechBubble))
                  : nullptr;
    }

    // Can be asked at any time, also when the game is not up: missing parts give an empty string,
    // 0, false or a day of -1.
    Engine::Json::Value State() const {
        Engine::Json::Value state = Engine::Json::Value::object();
        auto user = User();
        state["player"] = user ? user->GUID : std::string();
        Cindervale::TicworkService* bridge = Bridge();
        state["day"] = bridge ? bridge->CurrentDayIndex() : -1;
        state["stage"] = StageId();
        // The reference points into state itself, so the amounts are written in place. The nests
        // below work the same way.
        Engine::Json::Value& currencies = state["currencies"] = Engine::Json::Value::object();
        for (const char* id : {kCoins, "shrd_currency_hard", "mg01_currency_soft"}) currencies[id] = Amount(id);
        Engine::Json::Value& nests = state["nests"] = Engine::Json::Value::object();
        if (auto stage = Stage())
            for (const auto& nest : stage->generatorEntities())
                if (nest && nest->generatorData())
                    nests[nest->generatorData()->id()] = {{"bought", nest->IsBought()},
                                                          {"units", Units(nest->generatorData()->id())},
                                                          {"automated", nest->IsAutomated()}};
        state["introSeen"] = user && user->CompletedFTUEStep(Cindervale::FTUEType::eType::DayOneIntro);
        state["narrating"] = Bubble() != nullptr;
        state["hud"] = Ui() ? Ui()->ActivelyEnabledObjects : 0;
        state["gameTimeMs"] = Brasswick::Core::DateTimeUtility::GetUtcTime().ToUnixMs();
        // Frames since the last Boot began, not since the process started.
        state["frames"] = Engine::Time::frameCount() - bootFrame;
        auto backend = DiContainer::Resolve<Brasswick::Core::Backend::BackendClientService>(false);
        state["framesSinceUpload"] = backend ? backend->UserDataStore().TickCount() : 0;
        return state;
    }

    // Ends with the first day ready for play: the narrator done, the intro recorded, the input
    // given back and a panel on the first nest. CollectFirstNest relies on that panel.
    void TapThroughIntro() {
        // Only asks that the service exists, so a missing cut-scene system is not mistaken for a
        // silent narrator.
        auto* nis = DiContainer::Resolve<Cindervale::NISService>(false).get();
        Check(nis != nullptr, "no cut-scene service");
        Check(FramesUntil([] { return Bubble() != nullptr; }, 600), "the narrator never spoke; " + Screen());
        // Forty taps are a bound and not the expected number. The check after the loop separates a
        // finished intro from one that used up its taps.
        for (int tap = 0; tap < 40 && Bubble() != nullptr; ++tap) TapButton(Bubble()->BubbleButton.Get(), "speech bubble", 3);
        Check(Bubble() == nullptr, "the speech bubble stayed open after 40 taps");
        auto* gameplay = Gameplay();
        // The end of the bubble is not the end of the cut-scene, so the gameplay's return is
        // awaited separately.
        Check(FramesUntil([&] { return gameplay && gameplay->GameplayState() ==
                                                       Brasswick::Core::GameplayService::eGameplayState::Active; },
                          600),
              "the gameplay did not come back after the intro");
        // The record is what marks the intro as done for this player, and State reports it as
        // introSeen.
        auto user = User();
        Check(user && user->CompletedFTUEStep(Cindervale::FTUEType::eType::DayOneIntro), "the intro is not recorded as seen");
        // The day's start hands the HUD over.
        Check(FramesUntil([] { return !Open("OverlayDisableUIInput"); }, 600), "the input stayed blocked");
        // The day's own stage follows the intro: a level whose nests have no panels would leave a
        // player nothing to tap but a quit and a new start.
        Check(Panel(kFirstNest) != nullptr, "after the intro nest 1 has no panel a player can tap; " + Screen());
        Check(StageId() == "mg01_stage001", "after the intro the stage is \"" + StageId() + "\"");
        KeyMoment("first_stage");
    }

    // Uses an exact comparison of the coins, which works because nothing else pays while the nest
    // is collected by hand.
    void CollectFirstNest() {
        auto nest = Nest(kFirstNest);
        Check(nest != nullptr, "no nest " + std::string(kFirstNest));
        auto* panel = Panel(kFirstNest);
        Check(panel != nullptr, "nest 1 has no panel");
        // The nest may be bought already, in which case there is nothing to tap.
        if (!nest->IsBought()) {
            TapUntil(panel->_buyGeneratorButton.Get(), "buy nest 1", [&] { return nest->IsBought(); });
        }
        // Read before the collect, since it is the amount that the balance is checked against.
        const double payout = nest->payout();
        // Allows one whole period plus 60 spare frames. For a period of 3000 ms and frames of 33
        // ms that is 90 + 60 = 150 frames.
        Check(FramesUntil([&] { return nest->CanCollect(); }, static_cast<int>(nest->duration() / FrameMs()) + 60),
              "nest 1 never became collectable");
        const double before = Amount(kCoins);
        // Waits for any change of the balance and not for the right one, so a wrong payout reaches
        // the check below and is reported with its numbers.
        TapUntil(panel->_collectButton.Get(), "collect", [&] { return Amount(kCoins) != before; });
        Check(Amount(kCoins) == before + payout,
              "coins " + Number(Amount(kCoins)) + " after the collect, not " + Number(before) + " + " + Number(payout));
        ReadAmounts();
    }

    void BuySecondNest() {
        auto nest = Nest(kSecondNest);
        Check(nest != nullptr, "no nest " + std::string(kSecondNest));
        auto* panel = Panel(kSecondNest);
        Check(panel != nullptr, "nest 2 has no panel");
        // The price is read before the purchase, as the balance afterwards is checked against it.
        const double cost = nest->costToBuy();
        const double before = Amount(kCoins);
        // Tested ahead of the tap, so a shortage of coins is reported as such and not as a button
        // that did nothing.
        Check(before >= cost, "coins " + Number(before) + " do not pay nest 2's " + Number(cost));
        TapUntil(panel->_buyGeneratorButton.Get(), "buy nest 2", [&] { return nest->IsBought(); });
        // Also shows that the purchase was charged once although TapUntil may tap more than once.
        Check(Amount(kCoins) == before - cost,
              "coins " + Number(Amount(kCoins)) + " after the buy, not " + Number(before) + " - " + Number(cost));
        ReadAmounts();
    }

    void UnitsToFirstTarget() {
        auto nest = Nest(kFirstNest);
        auto* panel = Panel(kFirstNest);
        Check(nest && panel, "nest 1 or its panel is gone");
        auto sequence = nest->generatorUnitTargetSequence();
        // Only the presence of a target sequence is tested; the number to reach is the fixed 10
        // below.
        Check(sequence != nullptr, "nest 1 has no unit targets");
        (void)sequence;
        // One tap on the buy button may add several units and pass the target, which is why the
        // tests ask for at least this many.
        const int target = 10;
        const double gemsBefore = Amount("shrd_currency_hard");
        // Makes one move per round: buy units when the button shows, else claim a goal, else
        // collect, else let five frames pass. Buying comes first because it is the aim, and the
        // others supply the coins and unlock the button.
        for (int round = 0; round < 400 && Units(kFirstNest) < target; ++round) {
            Engine::Button* buy = panel->_buyMaxUnitsButton.Get();
            if (Shows(buy)) {
                TapButton(buy, "buy units", 3);
                continue;
            }
            // The buttons come with the goals: a goal that can be claimed is claimed first.
            if (ClaimAReadyGoal()) continue;
            // Not enough coins yet: collect when the nest is ready, else wait.
            if (nest->CanCollect() && panel->_collectButton && panel->_collectButton->gameObject()->activeInHierarchy())
                TapButton(panel->_collectButton.Get(), "collect", 2);
            else
                Frames(5);
        }
        Engine::Button* buy = panel->_buyMaxUnitsButton.Get();
        // The message carries coins, HUD flags and the button's state, because a missing button
        // and a lack of coins look the same from the unit count.
        Check(Units(kFirstNest) >= target,
              "nest 1 has " + std::to_string(Units(kFirstNest)) + " units, not " + std::to_string(target) + " (coins " +
                  Number(Amount(kCoins)) + ", HUD flags " + std::to_string(Ui()->ActivelyEnabledObjects) +
                  ", buy-units button " + (buy == nullptr ? "missing" : buy->gameObject()->activeInHierarchy() ? "shown" : "hidden") +
                  "); " + Screen());
        // Gives the target's reward time to reach the balance before it is compared.
        Frames(30);
        Check(Amount("shrd_currency_hard") > gemsBefore, "the first unit target paid no gems");
        ReadAmounts();
    }

    void AutomateFirstNest() {
        auto nest = Nest(kFirstNest);
        auto* panel = Panel(kFirstNest);
        Check(nest && panel, "nest 1 or its panel is gone");
        // Read before PlayOn, and compared later both with the savings and with the amount
        // charged.
        const double cost = nest->costToAutomate();
        // The automation comes with its goal: the day is played on (the goals claimed, the nests
        // bought and filled) until the button shows, then collected until it is paid for.
        auto automateShows = [&] {
            // Asks for visibility alone and not for a pressable button, since the coins are saved
            // up in the loop that follows.
            Engine::Button* automate = panel->AutomateButton.Get();
            return automate != nullptr && automate->gameObject()->activeInHierarchy();
        };
        // With false, PlayOn automates no nest by itself. This step has to press the button on its
        // own to measure the charge, and other automated nests would spoil the minute counted
        // below.
        PlayOn(automateShows, false);
        // PlayOn can also stop because the day's goals are done, so its return does not prove that
        // the button is there.
        Check(automateShows(), "the automate button of nest 1 never showed; " + Screen());
        // Saves up by collecting. The round limit turns a nest that never earns enough into a
        // failure and not an endless loop.
        for (int round = 0; round < 600 && Amount(kCoins) < cost; ++round) {
            if (nest->CanCollect() && panel->_collectButton && panel->_collectButton->gameObject()->activeInHierarchy())
                TapButton(panel->_collectButton.Get(), "collect", 2);
            else
                Frames(5);
        }
        Check(Amount(kCoins) >= cost, "coins " + Number(Amount(kCoins)) + " never paid the automation's " + Number(cost));
        // Taken right before the automation, and compared with the amount Automate recorded when
        // it saw the nest automated.
        const double before = Amount(kCoins);
        const double after = Automate(*nest, *panel);
        // A cycle that was ready is collected by the automation itself.
        const double collected = (after - (before - cost)) / nest->payout();
        Check(collected == 0 || collected == 1,
              "coins " + Number(after) + " after the automation, not " + Number(before) + " - " + Number(cost) +
                  " (plus one payout of " + Number(nest->payout()) + " when a cycle was ready)");
        // A minute of play with nothing tapped: only the automated nest pays, in whole periods.
        const double payout = nest->payout();
        // Both are divisors below, so the next check refuses zero before they are used.
        const int64_t period = nest->duration();
        Check(payout > 0 && period > 0, "nest 1 pays " + Number(payout) + " every " + std::to_string(period) + " ms");
        const double start = Amount(kCoins);
        // No taps are made here, so what arrives in this time came without the player.
        Wait(60'000);
        const double gained = Amount(kCoins) - start;
        const double periods = gained / payout;
        const double expected = 60'000.0 / static_cast<double>(period);
        // The division of the two amounts may be off by a rounding error, hence the tiny tolerance
        // around a whole number.
        Check(std::fabs(periods - std::round(periods)) < 1e-9,
              "the minute paid " + Number(gained) + ", not a whole number of " + Number(payout) + "-coin periods");
        // One period of leeway, because the minute starts somewhere inside a period. With 7000 ms
        // per period the expected value is 8.57, and both 8 and 9 payouts are right.
        Check(std::fabs(periods - expected) <= 1.0,
              "the minute paid " + Number(periods) + " periods of " + std::to_string(period) + " ms, not about " +
                  Number(expected));
        ReadAmounts();
    }

    // The day's stage, the level the nests and their dragons stand in.
    static Cindervale::StageInstance* StageLevel() {
        // Null while another kind of level is active, such as the one of the ascension.
        auto* gameplay = Gameplay();
        auto* choreographer = gameplay ? gameplay->Choreographer.Get() : nullptr;
        return choreographer ? dynamic_cast<Cindervale::StageInstance*>(choreographer->ActiveLevel.Get()) : nullptr;
    }
    // An egg on the stage whose card holds the copies it hatches with; none while there is none.
    static Cindervale::DragonInstance* HatchableEgg() {
        // Returns the first unit that passes. The order of the conditions matters: the card and
        // the view are tested for null before they are used. Whether a tap reaches the egg is
        // settled later, by the step.
        Cindervale::StageInstance* level = StageLevel();
        if (level == nullptr) return nullptr;
        for (const auto& unit : level->AllSpawnedUnits()) {
            auto* dragon = dynamic_cast<Cindervale::DragonInstance*>(unit.Get());
            if (dragon != nullptr && dragon->IsEgg() && dragon->AllowTap && dragon->Card() && dragon->Card()->CanUpgrade() &&
                dragon->DragonActorView && dragon->DragonActorView->SelectButton)
                return dragon;
        }
        return nullptr;
    }

    // The stage's eggs: card, copies held and needed, whether a tap reaches them.
    static std::string Eggs() {
        // Builds the text for a failed hatch and shows for each egg which condition of
        // HatchableEgg it misses.
        std::string eggs;
        Cindervale::StageInstance* level = StageLevel();
        // Without a level the loop runs over an empty list and the answer is "no eggs". The number
        // after the x is the amount of copies held.
        for (const auto& unit : level ? level->AllSpawnedUnits() : std::vector<Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>>{}) {
            auto* dragon = dynamic_cast<Cindervale::DragonInstance*>(unit.Get());
            if (dragon == nullptr || !dragon->IsEgg()) continue;
            const auto card = dragon->Card();
            eggs += (eggs.empty() ? "" : ", ") + (card ? card->staticDataId() + " x" + Number(Amount(card->staticDataId())) : "no card") +
                    (card && card->CanUpgrade() ? " hatchable" : "") + (dragon->AllowTap ? "" : " untappable") +
                    (dragon->DragonActorView ? "" : " without a view");
        }
        return eggs.empty() ? "no eggs" : eggs;
    }

    // The day is played on (goals claimed, nests bought and filled) until an egg's card holds its
    // copies; the egg is tapped, hatched in its dialog, and the dragon takes off to its pedestal.
    // An egg no tap can hatch fails the step: a step the bot cannot play is not a step passed.
    void HatchFirstEgg() {
        // Playing on earns the copies. PlayOn also stops at the day's last goal, so whether an egg
        // was found is checked next.
        PlayOn([] { return HatchableEgg() != nullptr; });
        // Held as a Ref and not as a plain pointer, because it is tested again after the
        // presentation, where it shows whether the dragon still exists.
        Engine::Ref<Cindervale::DragonInstance> egg(HatchableEgg());
        Check(static_cast<bool>(egg),
              "no egg's card held the copies to hatch it, or no tap reached it, by the day's last goal (" + Eggs() + ")");
        const std::shared_ptr<Ticwork::IUpgradeableCurrency> card = egg->Card();
        const std::string id = card->staticDataId();
        // An egg is level 0 and hatching raises it to 1. Checking both ends proves that the hatch
        // made the difference.
        Check(card->level() == 0, id + " is at level " + std::to_string(card->level()) + " before its hatch");
        Check(FramesUntil([&] { return Shows(egg->DragonActorView->SelectButton.Get()); }, 60),
              "the only egg with the copies to hatch, " + id + ", stands where no tap reaches it (" +
                  HiddenAt(egg->DragonActorView->SelectButton->gameObject()) + ")");
        TapButton(egg->DragonActorView->SelectButton.Get(), "egg of " + id, 5);
        const std::string hatch = "OverlayHatchDragon";
        Check(FramesUntil([&] { return Open(hatch); }, 120), "the tap on the egg opened no hatch dialog; " + Screen());
        auto* dialog = dynamic_cast<Cindervale::HatchDragonOverlay*>(Ui()->GetOverlay(hatch));
        // Compares the dialog's dragon with the tapped one, since a dialog for a different egg
        // would otherwise pass.
        Check(dialog != nullptr && dialog->DragonInstance.Get() == egg.Get(), "the hatch dialog is not the egg's");
        Check(FramesUntil([&] { return Shows(dialog->HatchButton.Get()); }, 300), "the hatch button never became tappable");
        TapButton(dialog->HatchButton.Get(), "hatch", 5);
        // The card's level has to rise within the frames of the tap, before the presentation is
        // played.
        Check(card->level() == 1, id + " is at level " + std::to_string(card->level()) + " after its hatch, not 1");
        // The dragon starts for its pedestal from the presentation's take-off button, so the
        // landing cannot be awaited before this.
        TapThroughPresentation();
        Check(static_cast<bool>(egg), "the hatched dragon is gone from the stage");
        Check(!egg->IsEgg(), "the hatched dragon is still an egg");
        Check(static_cast<bool>(egg->PedestalParent), "the hatched dragon has no pedestal");
        // Asks for the flag and for the position: the flag alone would accept a dragon that is
        // marked as landed but still stands elsewhere. egg is tested first in case it disappears
        // during the wait.
        Check(FramesUntil([&] {
                  return egg && egg->IsOnPedestal &&
                         Engine::Vector3::Distance(egg->transform()->position(),
                                                   egg->PedestalParent->transform()->position()) < 0.05f;
              }, 900),
              "the hatched dragon never landed on its pedestal; " + Screen());
        ReadAmounts();
    }

    // Taps through whatever a step may bring up on its own: the narrator's lines and a new
    // dragon's presentation.
    void TapThroughInterruptions() {
        // Returns without stepping a frame when nothing is open, so it is cheap to call before a
        // move. It is used by TapButton and also directly by PlayOn and other steps.
        CindervaleUIService* ui = Ui();
        if (ui == nullptr) return;
        for (int tap = 0; tap < 40; ++tap) {
            auto* bubble = dynamic_cast<Brasswick::UI::SpeechBubbleOverlay*>(
                ui->GetOverlay(Brasswick::UI::UIService::eBaseOverlayTypes::OverlayFTUESpeechBubble));
            // A bubble that cannot be pressed yet ends the loop without a wait. The next call will
            // find it again.
            if (bubble == nullptr || !bubble->BubbleButton || !bubble->BubbleButton->IsInteractable()) break;
            TapButton(bubble->BubbleButton.Get(), "speech bubble", 3);
        }
        TapThroughPresentation();
    }

    // The new dragon's presentation (the legendary one for a legendary card), when an egg
    // hatches: the egg hatches, then the dragon takes off to its nest.
    void TapThroughPresentation() {
        // Called after a hatch and as part of the interruptions, where most calls find no
        // presentation and return at once.
        CindervaleUIService* ui = Ui();
        if (ui == nullptr) return;
        using eOverlay = CindervaleUIService::eOverlayTypes;
        std::string presentation = CindervaleUIService::Name(eOverlay::OverlayNewDragonPresentation);
        // Tries the ordinary dialog and then the legendary one. From here on, the name that was
        // found is used for both kinds.
        if (!Open(presentation)) presentation = CindervaleUIService::Name(eOverlay::OverlayLegendaryDragonPresentation);
        if (!Open(presentation)) return;
        auto* dialog = dynamic_cast<Cindervale::NewDragonPresentationOverlay*>(ui->GetOverlay(presentation));
        Check(dialog != nullptr, "the new-dragon presentation is of another kind");
        // The reference names the object that is switched on when the take-off is possible; the
        // Button to press is a component on it.
        Engine::GameObject* takeOff = dialog->PerformTakeoffButton.Get();
        Engine::Button* button = takeOff ? takeOff->GetComponent<Engine::Button>() : nullptr;
        Check(button != nullptr, "the new-dragon presentation has no take-off button");
        // The egg hatches first; the take-off answers once the dragon is out.
        Check(FramesUntil([&] { return !Open(presentation) || takeOff->activeInHierarchy(); }, 600),
              "the new dragon's take-off button never showed; " + Screen());
        // Taps again while the button remains visible, because a tap may be ignored. After a tap
        // it waits up to a second for the button to go away.
        for (int tap = 0; tap < 20 && Open(presentation) && takeOff->activeInHierarchy(); ++tap) {
            TapButton(button, "take off", 1);
            FramesUntil([&] { return !takeOff->activeInHierarchy(); }, static_cast<int>(1000 / FrameMs()));
        }
        // The button vanishes before the dialog does, so the closing is awaited separately.
        Check(FramesUntil([&] { return !Open(presentation); }, 600), "the new-dragon presentation stayed open; " + Screen());
    }

    // The rewards dialog of a claim: a chest is opened first, then every card is tapped.
    void TakeClaimRewards(bool keyMoment) {
        // Expects a claim to have just been made and leaves with the rewards dialog closed, so
        // that the next move finds the stage free.
        const std::string overlay = RewardOverlay::kOverlayRewards;
        Check(FramesUntil([&] { return Open(overlay); }, 120), "the claim opened no rewards dialog; " + Screen());
        auto* dialog = dynamic_cast<RewardOverlay*>(Ui()->GetOverlay(overlay));
        Check(dialog != nullptr, "the rewards dialog is of another kind");
        // A chest shows no cards until it is opened, so TapThroughRewards would find nothing to
        // tap without this.
        if (dialog->IsGacha) {
            Engine::Button* chest = dialog->OpenGachaChestButton.Get();
            Check(FramesUntil([&] { return Shows(chest); },
                              300),
                  "the chest of the rewards dialog never became tappable; " + Screen());
            TapButton(chest, "open chest", 10);
        }
        Frames(10);
        // Must come before the cards are tapped, because the last tap closes the dialog that the
        // moment is meant to show.
        if (keyMoment) KeyMoment("goal_claimed");
        TapThroughRewards(overlay);
    }

    // One thing a player does to move the goals on: buy a nest, automate one, collect one, buy
    // units; or, with nothing to do, let time pass.
    void Play(bool automate = true) {
        // Makes at most one move and returns, since a purchase or payout can change what is
        // possible for the other nests. The priority is buy, automate, collect, units, wait.
        // Expects a current stage, which PlayOn has checked.
        auto stage = Stage();
        // Pairs each nest with its panel for this one move. The nests are shared pointers, while
        // the panels are borrowed from the scene and may be null.
        std::vector<std::pair<std::shared_ptr<Ticwork::IGeneratorEntity>, Cindervale::AttractionListViewItemGameplay*>> nests;
        for (const auto& nest : stage->generatorEntities())
            if (nest && nest->generatorData()) nests.emplace_back(nest, Panel(nest->generatorData()->id()));
        bool unbought = false;
        for (auto& [nest, panel] : nests) {
            // A nest without a panel cannot be bought by a tap. It is skipped before unbought is
            // set, so it does not hold back the buying of units.
            if (panel == nullptr || nest->IsBought()) continue;
            unbought = true;
            // CanBuy answers whether the game allows it, Shows whether the player could press it;
            // both are needed for the tap to work.
            if (nest->CanBuy() && Shows(panel->_buyGeneratorButton.Get()))
                return TapButton(panel->_buyGeneratorButton.Get(), "buy " + nest->generatorData()->id(), 5);
        }
        // Runs even while a nest is still unbought, so automation may take coins ahead of the next
        // nest.
        for (auto& [nest, panel] : nests)
            if (automate && panel && nest->IsBought() && !nest->IsAutomated() && nest->CanAutomate() &&
                Shows(panel->AutomateButton.Get()))
                return (void)Automate(*nest, *panel);
        // Automated nests are left out, as they collect by themselves.
        for (auto& [nest, panel] : nests)
            if (panel && nest->IsBought() && !nest->IsAutomated() && nest->CanCollect() && Shows(panel->_collectButton.Get()))
                return TapButton(panel->_collectButton.Get(), "collect " + nest->generatorData()->id(), 2);
        // Units only once every nest is bought: the coins go to the next nest first.
        if (!unbought)
            for (auto& [nest, panel] : nests)
                if (panel && nest->IsBought() && Shows(panel->_buyMaxUnitsButton.Get()))
                    return TapButton(panel->_buyMaxUnitsButton.Get(), "buy units of " + nest->generatorData()->id(), 3);
        // Nothing could be done, so time passes. PlayOn counts this as a round like any other.
        Frames(10);
    }

    // Claims the first goal that can be claimed, through its complete button and the rewards
    // dialog; false when none can.
    bool ClaimAReadyGoal() {
        // Makes no tap and steps no frame when no goal is ready, so callers can ask it first in
        // each round.
        auto stage = Stage();
        if (!stage || !stage->stageSavedData()) return false;
        std::shared_ptr<Ticwork::IGoal> ready;
        for (const auto& goal : stage->activeGoals())
            if (goal && goal->canClaim()) {
                ready = goal;
                break;
            }
        if (!ready) return false;
        // The goal's card is found in the scene by its object name: the goal with the id "g1" is
        // looked up as "GoalComplete_g1".
        const std::string name = std::string("GoalComplete_") + ready->staticDataId();
        // The count before the tap. The claim is proved by this number going up by exactly one.
        const int claimed = stage->stageSavedData()->GetNumberOfCompletedGoals();
        Check(FramesUntil([&] { return Engine::GameObject::Find(name) != nullptr; }, 120),
              "goal " + ready->staticDataId() + " can be claimed but \"" + name + "\" does not show; " + Screen());
        Engine::GameObject* complete = Engine::GameObject::Find(name);
        Engine::Button* button = complete->GetComponent<Engine::Button>();
        // The button may sit on the named object or on one below it.
        if (button == nullptr) button = complete->GetComponentInChildren<Engine::Button>(true);
        TapButton(button, "complete " + ready->staticDataId(), 5);
        // The card plays its claimed animation first.
        Check(FramesUntil([&] { return stage->stageSavedData()->GetNumberOfCompletedGoals() == claimed + 1; }, 300),
              "the tap on \"" + name + "\" claimed nothing");
        // The first claim is announced as a key moment, later ones are not. The flag is set after
        // the dialog is through, so a failure in between leaves it unset.
        TakeClaimRewards(!claimedAGoal);
        claimedAGoal = true;
        return true;
    }

    // The day played on, a claim first, else one move, until `done` holds or every goal is
    // claimed. The claim that completes the day's goals announces the ascension: counted.
    template <class F>
    void PlayOn(F done, bool automate = true) {
        // The stage is fetched once and used for the whole loop, which stays within one day: it
        // ends when the stage can ascend.
        auto stage = Stage();
        Check(stage != nullptr, "no current stage");
        auto events = Bridge()->ResolveFromTicwork<Ticwork::IEventManager>();
        Check(events != nullptr, "no framework event bus");
        // The same delegate value is used to subscribe and to unsubscribe, so the bus can
        // recognise it.
        const auto onAvailable = Engine::MakeDelegate(this, &Impl::OnAscensionAvailableEvent);
        events->Subscribe<Ticwork::AscensionAvailableEvent>(onAvailable);
        // Unsubscribes when PlayOn is left, also by a thrown StepFailed. It holds the bus by a
        // shared pointer, so the bus still exists at that point.
        struct Unsubscribe {
            std::shared_ptr<Ticwork::IEventManager> events;
            Ticwork::EventHandler<Ticwork::AscensionAvailableEvent> handler;
            ~Unsubscribe() { events->Unsubscribe<Ticwork::AscensionAvailableEvent>(handler); }
        } unsubscribe{events, onAvailable};
        // Ends when done holds, when the stage can ascend or after 20,000 rounds, and does not
        // tell the caller which. Each caller therefore checks its own condition afterwards.
        for (int round = 0; round < 20'000 && !done() && !stage->CanAscend(); ++round) {
            TapThroughInterruptions();
            if (!ClaimAReadyGoal()) Play(automate);
        }
        // The last claim may have brought up the narrator or a presentation, and the caller should
        // find the stage clear.
        TapThroughInterruptions();
    }

    void ClaimEveryGoal() {
        auto stage = Stage();
        Check(stage && stage->stageData() && stage->stageSavedData(), "no stage with goals");
        const int required = stage->stageData()->numberOfGoalsRequired();
        // The predicate never holds, so the goals themselves end the play.
        PlayOn([] { return false; });
        Check(stage->CanAscend(), "the goals were never all claimed; " +
                                      std::to_string(stage->stageSavedData()->GetNumberOfCompletedGoals()) + " of " +
                                      std::to_string(required) + "; " + Screen());
        // The announcement may arrive some frames after the claim, so it gets a short wait of its
        // own.
        Check(FramesUntil([&] { return ascensionAvailable > 0; }, 60), "the last claim did not make the ascension available");
        ReadAmounts();
    }

    // ---- the day's end -------------------------------------------------------------------

    static Cindervale::CindervaleGameplayService* DayPhases() {
        // The gameplay service seen as the kind that knows the day's phases, or null when it is
        // missing or of another kind.
        return dynamic_cast<Cindervale::CindervaleGameplayService*>(Gameplay());
    }
    // False without a service, so it can be polled while levels are being exchanged.
    static bool InPhase(Cindervale::CindervaleGameplayService::eCindervaleGameplayState phase) {
        auto* phases = DayPhases();
        return phases != nullptr && phases->ActiveState == phase;
    }
    // A tap on a world object where the camera shows it.
    void TapWorld(const Engine::Transform* target, const std::string& what, int after = 3) {
        // Unlike TapButton, this does not verify what lies under the point, nor does it wait for
        // the target or move the stage. The caller learns from the game's reaction whether the tap
        // counted.
        Check(target != nullptr, "no " + what + " to tap");
        Engine::Camera* camera = Engine::Camera::main();
        Check(camera != nullptr, "no camera shows the " + what);
        // The target may be moving, so its position is projected anew for each tap.
        const Engine::Vector3 screen = camera->WorldToScreenPoint(target->position());
        Engine::UiInput::Tap({screen.x, screen.y});
        Frames(after);
    }

    // Needs a day whose goals are all claimed. It leaves the game in the ascension phase with the
    // minigame accepting taps, which is where PlayMinigame starts.
    void Ascend() {
        auto* bar = dynamic_cast<Brasswick::UI::CindervaleFreemiumBar*>(Ui()->GetOverlay("OverlayFreemiumBar"));
        Check(bar != nullptr && bar->StageProgressView, "no top bar with the day's progress");
        Engine::Button* ascend = bar->StageProgressView->AscendButton.Get();
        Check(FramesUntil([&] { return Shows(ascend); },
                          300),
              "the ascend button does not show; " + Screen());
        TapButton(ascend, "ascend", 10);
        const std::string begin = CindervaleUIService::Name(CindervaleUIService::eOverlayTypes::OverlayBeginAscension);
        Check(FramesUntil([&] { return Open(begin); }, 120), "the ascend button opened no begin dialog; " + Screen());
        auto* dialog = dynamic_cast<Brasswick::UI::BeginAscensionOverlay*>(Ui()->GetOverlay(begin));
        Check(dialog != nullptr, "the begin dialog is of another kind");
        Check(FramesUntil([&] { return Shows(dialog->BeginButton.Get()); },
                          300),
              "the begin button never became tappable");
        TapButton(dialog->BeginButton.Get(), "begin", 5);
        // The phase may change before the level's object exists, and PlayMinigame needs both.
        Check(FramesUntil([] { return InPhase(Cindervale::CindervaleGameplayService::eCindervaleGameplayState::Ascension) &&
                                      Engine::GameObject::FindObjectOfType<Cindervale::AscensionInstance>() != nullptr; },
                          1200),
              "the ascension level never loaded; " + Screen());
        Check(FramesUntil([] { return Ui()->IsViewActive(CindervaleUIService::eViewTypes::AscensionView); }, 300),
              "the ascension screen does not show");
        // The moment is the minigame in play: the dragon has flown in and the screen takes taps.
        auto* view = dynamic_cast<Cindervale::AscensionView*>(Ui()->GetView(CindervaleUIService::eViewTypes::AscensionView));
        Check(view != nullptr, "the ascension screen is of another kind");
        Check(FramesUntil([view] { return view->ActiveState == Cindervale::AscensionView::eViewState::AllowTap; }, 1200),
              "the minigame never began taking taps; " + Screen());
        Frames(10);
        KeyMoment("ascension");
    }

    void PlayMinigame() {
        // Both the level and its view are looked up again, because this is a separate step and
        // keeps no pointers from Ascend.
        auto* level = Engine::GameObject::FindObjectOfType<Cindervale::AscensionInstance>();
        Check(level != nullptr, "the ascension level is gone");
        auto* view = dynamic_cast<Cindervale::AscensionView*>(Ui()->GetView(CindervaleUIService::eViewTypes::AscensionView));
        Check(view != nullptr, "no ascension screen");
        // The complete button is the sign that the minigame is over, and the bot presses it after
        // the loop.
        auto completeShows = [view] {
            return Shows(view->CompleteButton.Get());
        };
        // Taps on the dragon until the minigame closes, at most five minutes of play.
        int taps = 0;
        // Both branches run four frames, so played follows the game's clock: at 33 ms a round is
        // 132 ms, and five minutes are about 2273 rounds.
        for (int64_t played = 0; played < 300'000 && !completeShows(); played += 4 * FrameMs()) {
            // There may be no active dragon for a while; time then passes without a tap, and taps
            // counts just the real ones.
            if (level->ActiveDragon) {
                TapWorld(level->ActiveDragon->transform(), "dragon", 4);
                ++taps;
            } else {
                Frames(4);
            }
        }
        // Counts the stacks that are complete. The number serves the failure text and the check
        // that the taps had an effect.
        const auto eaten = std::count_if(level->RichesInstances.begin(), level->RichesInstances.end(), [](const auto& r) {
            return r && r->State == Cindervale::RichesInstance::eState::Complete;
        });
        // Each stack's live piles and whether it has one to bite, for a minigame that never closes.
        std::string stacks;
        for (const auto& riches : level->RichesInstances) {
            if (!riches) continue;
            // Empty references among the piles are not counted as live, so "2/5 piles" means that
            // two of five are left.
            const auto live = std::count_if(riches->Piles.begin(), riches->Piles.end(),
                                            [](const auto& pile) { return static_cast<bool>(pile); });
            stacks += " [" + std::to_string(live) + "/" + std::to_string(riches->Piles.size()) + " piles" +
                      (riches->HasActivePile() ? ", active" : "") + "]";
        }
        // Written before the checks because two of them use it, and while the level still exists:
        // the tap on complete leads away from it.
        const std::string score = std::to_string(taps) + " taps on the dragon (eaten: " + std::to_string(eaten) + " of " +
                                  std::to_string(level->RichesInstances.size()) + " stacks;" + stacks +
                                  (level->ActiveDragon && level->ActiveDragon->IsOnPile ? "; the dragon on its stack" : "") +
                                  ")";
        Check(completeShows(), "the minigame never closed after " + score);
        // The taps bite: the first day's riches give way to a player who keeps tapping.
        Check(eaten > 0, "the minigame closed without a bite after " + score);
        TapButton(view->CompleteButton.Get(), "complete", 5);
        // The pending flag is the hand-over to the next day. BeginNextDay checks later that it has
        // been cleared.
        Check(FramesUntil([] { auto user = User(); return user && user->AdvanceDayPending; }, 600),
              "the minigame's score was never granted (no day advance pending)");
    }

    void PlayGacha() {
        Check(FramesUntil([] { return InPhase(Cindervale::CindervaleGameplayService::eCindervaleGameplayState::Gacha) &&
                                      Engine::GameObject::FindObjectOfType<Cindervale::GachaLevelInstance>() != nullptr; },
                          1200),
              "the gacha level never loaded; " + Screen());
        // Looked up after the wait, which has made sure that the object exists.
        auto* level = Engine::GameObject::FindObjectOfType<Cindervale::GachaLevelInstance>();
        auto* view =
            dynamic_cast<Cindervale::AscensionRewardView*>(Ui()->GetView(CindervaleUIService::eViewTypes::AscensionRewardView));
        Check(view != nullptr, "no ascension rewards screen");
        auto nextShows = [view] {
            return Shows(view->NextButton.Get());
        };
        const std::string rewards = "OverlayAscensionRewards";
        const std::string tapAnywhere = "OverlayFullScreenTransparentButton";
        // Counts the rewards dialogs played through, to be compared with what was earned.
        int shown = 0;
        // Next shows with the last reward's dialog; the gacha is through once that is closed.
        for (int64_t played = 0; played < 300'000 && !(nextShows() && !Open(rewards)); played += 4 * FrameMs()) {
            // Looked at first on each pass, because an open dialog lies over the dragon and the
            // screen-wide button.
            if (Open(rewards)) {
                TapThroughRewards(rewards);
                ++shown;
                continue;
            }
            // The first reward waits for a tap anywhere on the screen; a player taps once the
            // dragon has landed on its pedestal.
            if (Open(tapAnywhere)) {
                // The dragon present when the wait begins. The wait also ends when there is none,
                // so a gacha without an active dragon does not stall for the full five seconds.
                Cindervale::DragonInstance* presenter = level->ActiveDragon.Get();
                FramesUntil([&] { return presenter == nullptr || !level->ActiveDragon || presenter->IsOnPedestal; },
                            static_cast<int>(5000 / FrameMs()));
                Brasswick::UI::OverlayBase* catcher = Ui()->GetOverlay(tapAnywhere);
                // The screen-wide catcher is itself an overlay with a Button on it. A missing one
                // is passed as null, which TapButton reports as a failed step.
                TapButton(catcher != nullptr ? catcher->GetComponent<Engine::Button>() : nullptr, "the screen", 4);
                continue;
            }
            // Prefers the active dragon and otherwise takes the first of the level's dragons. With
            // neither, a few frames pass and the loop looks again.
            Cindervale::DragonInstance* dragon = level->ActiveDragon ? level->ActiveDragon.Get()
                                                 : level->Dragons.empty() ? nullptr
                                                                          : level->Dragons.front().Get();
            if (dragon != nullptr) TapWorld(dragon->transform(), "gacha dragon", 4);
            else Frames(4);
        }
        // The gacha shows what the minigame's score earned: a day whose score reached no reward
        // group ends with an empty gacha.
        auto params = Cindervale::AscensionInstanceParams::Active(Gameplay());
        // Missing parameters or a missing list count as nothing earned, and then a gacha that
        // showed no reward is accepted.
        const size_t earned = params && params->Rewards ? params->Rewards->size() : 0;
        Check(earned == 0 || shown > 0, "none of the " + std::to_string(earned) + " rewards of the gacha was shown; " + Screen());
        Check(nextShows(), "the gacha never completed after " + std::to_string(shown) + " rewards; " + Screen());
        TapButton(view->NextButton.Get(), "next", 5);
    }

    void BeginDayTwo() { BeginNextDay("mg01_stage002", 1, "day_2"); }

    // The new-day dialog of the day after the gacha, its stage and index checked, then begun.
    void BeginNextDay(const std::string& stageId, int dayIndex, const std::string& moment) {
        // The dialog's opening shows that the game has moved on to the new day, so the stage and
        // the index are read after it and not before.
        const std::string newDay = CindervaleUIService::Name(CindervaleUIService::eOverlayTypes::OverlayNewDayStart);
        Check(FramesUntil([&] { return Open(newDay); }, 1200), "the new-day dialog never opened; " + Screen());
        // Stage ids count from 1 and day indices from 0, so "mg01_stage002" goes with index 1.
        Check(StageId() == stageId, "the stage is \"" + StageId() + "\", not " + stageId);
        Check(Bridge()->CurrentDayIndex() == dayIndex,
              "day index " + std::to_string(Bridge()->CurrentDayIndex()) + ", not " + std::to_string(dayIndex));
        auto user = User();
        // A flag still set here would mean that the day changed without the advance having been
        // completed.
        Check(user && !user->AdvanceDayPending, "the day advance is still pending");
        auto* dialog = dynamic_cast<Brasswick::UI::NewDayOverlay*>(Ui()->GetOverlay(newDay));
        Check(dialog != nullptr, "the new-day dialog is of another kind");
        // The mascot's card: the primary dragon, its portrait drawn.
        Cindervale::DragonCardViewItem* mascot = dialog->ZurovCard.Get();
        // The pointers are tested from the outside in, so a dialog with an empty card fails with a
        // message and not with a crash.
        Check(mascot != nullptr && mascot->DragonData && mascot->DragonData->IsPrimaryDragon,
              "the new-day dialog's card shows no primary dragon");
        const Engine::Image* portrait = mascot->DragonImage.Get();
        // A portrait can be missing in several ways: the image switched off, no sprite set, or a
        // hidden parent. All of them count as not drawn.
        Check(portrait != nullptr && portrait->enabled() && !portrait->sprite().empty() &&
                  portrait->gameObject()->activeInHierarchy(),
              "the mascot's portrait is not drawn; " + Screen());
        Check(FramesUntil([&] { return Shows(dialog->BeginButton.Get()); },
                          300),
              "the new-day dialog's begin button never became tappable");
        TapButton(dialog->BeginButton.Get(), "begin the day", 5);
        // Waited for first: the message below reads the screen as the wait left it.
        const bool begun =
            FramesUntil([] { return !Open("OverlayDisableUIInput") && !Open(CindervaleUIService::Name(
                                                                         CindervaleUIService::eOverlayTypes::OverlayNewDayStart)); },
                        1200);
        Check(begun, "the day did not begin after the new-day dialog; " + Screen());
        Frames(10);
        // PlayOnToNextDay passes an empty name, so the days after the second announce no key
        // moment.
        if (!moment.empty()) KeyMoment(moment);
        ReadAmounts();
    }

    void PlayOnToNextDay() {
        // Read before anything is played, because the index changes on the way and the expected
        // values are derived from the old one.
        const int dayIndex = Bridge()->CurrentDayIndex();
        // These four repeat the day's end in the order the game demands. Each leaves the screen on
        // which the next one starts.
        ClaimEveryGoal();
        Ascend();
        PlayMinigame();
        PlayGacha();
        char stageId[32];
        // From day index 1 this gives "mg01_stage003", and the new index must be 2. The number is
        // padded to three digits to match the stage ids.
        std::snprintf(stageId, sizeof stageId, "mg01_stage%03d", dayIndex + 2);
        BeginNextDay(stageId, dayIndex + 1, "");
    }

    // ---- the season's spell book ----------------------------------------------------------

    static std::shared_ptr<Ticwork::Cindervale::SeasonSpellBookService> SpellBooks() {
        Cindervale::TicworkService* bridge = Bridge();
        return bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::Cindervale::SeasonSpellBookService>() : nullptr;
    }

    // Claims goals until `claims` more are claimed (or the day's are all claimed).
    void ClaimGoals(int claims) {
        auto stage = Stage();
        Check(stage && stage->stageSavedData(), "no stage with goals");
        // An absolute count, so claims made before this call do not matter.
        const int target = stage->stageSavedData()->GetNumberOfCompletedGoals() + claims;
        PlayOn([&] { return stage->stageSavedData()->GetNumberOfCompletedGoals() >= target; });
        // PlayOn may have stopped because the day ran out of goals, in which case fewer claims
        // were made than asked for.
        Check(stage->stageSavedData()->GetNumberOfCompletedGoals() >= target,
              "only " + std::to_string(stage->stageSavedData()->GetNumberOfCompletedGoals()) + " goals claimed, not " +
                  std::to_string(target) + "; " + Screen());
    }

    // Day 2's first claim opens the spell books without points; each later one adds the main
    // game's points to the season's book, and the book's icon flies into the top bar's widget,
    // whose bar follows. Once the first prize is won, the Spellbooks button opens the season
    // screen, where the prize's button pays it into the screen's own rewards dialog.
    void PlaySpellBook() {
        using Ticwork::Cindervale::SeasonSpellBook;
        auto books = SpellBooks();
        Check(books != nullptr, "no spell-book service");
        const std::shared_ptr<SeasonSpellBook> book = books->activeSeason();
        Check(book != nullptr && book->isActive(), "no season runs on day 2");
        // Day 2 must not have had a claim yet, otherwise the opening that the next lines test has
        // already happened. This step therefore follows directly on BeginDayTwo.
        Check(books->savedData() && !books->savedData()->active(), "the spell books are open before the day's first claim");
        Check(!book->prizes().empty(), "the season has no prizes");
        ClaimGoals(1);
        Check(books->savedData()->active(), "the day's first claim did not open the spell books");
        // The opening claim itself must earn nothing, so that the points seen after the second
        // claim come from that claim alone.
        Check(book->currentAccumulativeValue() == 0, "the opening claim earned " + Number(book->currentAccumulativeValue()));

        auto* bar = dynamic_cast<Brasswick::UI::CindervaleFreemiumBar*>(Ui()->GetOverlay("OverlayFreemiumBar"));
        Check(bar != nullptr && bar->SpellbookCountWidget, "the top bar has no spell-book widget");
        ClaimGoals(1);
        Check(book->currentAccumulativeValue() > 0, "the second claim earned no points");
        Brasswick::UI::FillableBar* widgetBar = bar->SpellbookCountWidget->progressBar.Get();
        Check(widgetBar != nullptr, "the spell-book widget has no bar");
        // Latched, because the flying icon exists for a limited number of frames and is gone again
        // by the time the bar shows the new value.
        bool flew = false;
        const bool arrived = FramesUntil(
            [&] {
                flew = flew || !Engine::GameObject::FindObjectsOfType<Cindervale::LaunchAtTargetUIInstance>().empty();
                // The icon has to have been seen and the bar has to agree with the book. A bar
                // that was right without any flight does not pass.
                return flew && widgetBar->CurrentValueDouble() == book->currentValue();
            },
            600);
        // The message is put together after the wait, so it tells which half failed and shows the
        // screen as it is at that point.
        if (!arrived) {
            const Cindervale::NISService* nis = DiContainer::Resolve<Cindervale::NISService>(false).get();
            Check(false, std::string(flew ? "the widget's bar shows " : "no icon flew into the top bar; its bar shows ") +
                             Number(widgetBar->CurrentValueDouble()) + ", not " + Number(book->currentValue()) +
                             (nis != nullptr && nis->IsActive() ? " (a cut-scene is active)" : "") + "; " + Screen());
        }

        const std::shared_ptr<Ticwork::Cindervale::SpellBookPrize> first = book->prizes().front();
        // The goals of the day supply the points, and the prize counts as won when the book says
        // so. PlayOn may also end with the goals used up, hence the check after it.
        PlayOn([&] { return first->completed(); });
        Check(first->completed(), "the day's goals never won the first prize; " + Number(book->currentAccumulativeValue()) +
                                      " points");
        // The narrator could cover the navigation bar, so the screen is cleared before the bar is
        // used.
        TapThroughInterruptions();
        auto* navigation = Engine::GameObject::FindObjectOfType<Brasswick::UI::CindervaleNavigationBar>();
        Check(navigation != nullptr, "no navigation bar");
        TapUntil(navigation->SpellbooksButton.Get(), "Spellbooks",
                 [] { return Ui()->IsViewActive(CindervaleUIService::eViewTypes::SeasonSpellbookView); });
        auto* screen =
            dynamic_cast<Cindervale::SeasonSpellbookView*>(Ui()->GetView(CindervaleUIService::eViewTypes::SeasonSpellbookView));
        Check(screen != nullptr && screen->_spellBookPrizesView, "the season screen has no prize track");
        Engine::Button* claim = nullptr;
        // The list may fill after the screen has opened, so the search is repeated. claim is kept
        // outside the lambda because it is tapped later.
        Check(FramesUntil(
                  [&] {
                      for (const auto& entry : screen->_spellBookPrizesView->ListItems)
                          if (auto* item = dynamic_cast<Code::Brasswick::UI::SpellBook::SpellBookPrizeViewItem*>(entry.Get());
                              item != nullptr && item->SpellBookPrize() == first && item->claimButton)
                              claim = item->claimButton.Get();
                      return Shows(claim);
                  },
                  120),
              "the won prize shows no collect button; " + Screen());
        // The moment is the screen at rest: the rewards flying when it opened have landed.
        FramesUntil([] { return Engine::GameObject::FindObjectsOfType<Cindervale::LaunchAtTargetUIInstance>().empty(); },
                    120);
        // Taken before the prize is collected, while its button still shows.
        KeyMoment("spell_book");
        const std::string overlay = RewardOverlay::kOverlayRewards;
        TapButton(claim, "collect the first prize", 5);
        Check(FramesUntil([&] { return Open(overlay); }, 120), "collecting the prize opened no rewards dialog; " + Screen());
        // The prize has to be marked when the dialog opens, not once its cards have been tapped.
        Check(first->rewardCollected(), "the collected prize is not marked collected");
        auto* dialog = dynamic_cast<RewardOverlay*>(Ui()->GetOverlay(overlay));
        // The expected title comes from the same localization term that the screen declares, so
        // the check holds in any language.
        const std::string title = Brasswick::Core::Localization::ScriptLocalization::Get(
            Cindervale::SeasonSpellbookView::kRewardsTitleTerm, true);
        // The dialog has a plain and a rich-text title; the plain one is read when it is set.
        const Engine::Label* shown =
            dialog == nullptr ? nullptr : dialog->Title ? dialog->Title.Get() : dialog->TitleRichText.Get();
        Check(shown != nullptr && shown->text() == title, "the prize's rewards dialog is titled \"" +
                                                              (shown ? shown->text() : std::string()) + "\", not \"" +
                                                              title + "\"");
        TapThroughRewards(overlay);
        // Returns to the gameplay view, because the restart step taps the nests' panels there.
        TapUntil(navigation->HomeButton.Get(), "Home",
                 [] { return Ui()->IsViewActive(Brasswick::UI::UIService::eBaseViewTypes::Gameplay); });
    }

    // ---- quit and come back --------------------------------------------------------------

    struct AutomatedNest {
        // One nest's figures, copied as plain values so that they survive the shutdown of the game
        // they were read from.
        std::string id;
        double payout = 0;
        int64_t duration = 0;
        int64_t started = 0;
    };
    // Filled right before the quit and compared with a second reading after the restart.
    std::vector<AutomatedNest> automatedBeforeQuit;

    // Leaves out nests without saved data, since the start of the current period is read from
    // there.
    static std::vector<AutomatedNest> AutomatedNests() {
        std::vector<AutomatedNest> nests;
        auto stage = Stage();
        if (!stage) return nests;
        for (const auto& nest : stage->generatorEntities())
            if (nest && nest->generatorData() && nest->IsAutomated() && nest->generatorEntitySavedData())
                nests.push_back({nest->generatorData()->id(), nest->payout(), nest->duration(),
                                 nest->generatorEntitySavedData()->timeStarted()});
        return nests;
    }

    // The day's first nest bought and automated by taps (unless it is already), so that the time
    // away pays.
    void AutomateTheDaysFirstNest() {
        auto stage = Stage();
        Check(stage && !stage->generatorEntities().empty(), "the day has no nest");
        // The first nest in the stage's order, the same one whose panel Restart waits for
        // afterwards.
        auto nest = stage->generatorEntities().front();
        const std::string id = nest->generatorData()->id();
        auto* panel = Panel(id);
        Check(panel != nullptr, "the day's first nest has no panel");
        if (nest->IsAutomated()) return;  // the day's play automated it already
        if (!nest->IsBought()) TapUntil(panel->_buyGeneratorButton.Get(), "buy " + id, [&] { return nest->IsBought(); });
        // costToAutomate is asked anew in each round, and interruptions are cleared because the
        // day's play may still bring some up.
        for (int round = 0; round < 3000 && Amount(kCoins) < nest->costToAutomate(); ++round) {
            TapThroughInterruptions();
            if (nest->CanCollect() && panel->_collectButton && panel->_collectButton->gameObject()->activeInHierarchy())
                TapButton(panel->_collectButton.Get(), "collect " + id, 2);
            else
                Frames(5);
        }
        // The returned coins are not needed here: the caller reads all amounts afresh.
        Automate(*nest, *panel);
    }

    // Leaves the app as a phone player does: the app goes to the background (paused: the game
    // keeps its unsent data), then it is closed.
    void Quit() {
        // The order matters. The pause and one frame give the game its chance to keep unsent data,
        // the runtime is shut down next, and the preferences are written after that, so they
        // include what the shutdown changed.
        Engine::Runtime::Instance().SetPaused(true);
        Frames(1);
        Engine::Runtime::Instance().Shutdown();
        Engine::Preferences::Default().Save();
        // What the closed app held in memory goes with it.
        Engine::Template::ClearCache();
        // A second boot in the same process would otherwise start from assets already in memory
        // and would not resemble a new start of the app.
        Engine::DataAsset::ClearCache();
        Engine::Resources::ClearCache();
        // Drops the handlers of the closed session. Boot registers the bot's own again through
        // Listen.
        Messenger::Cleanup();
    }

    void RestartThreeHoursLater() {
        AutomateTheDaysFirstNest();
        ReadAmounts();
        // No frames run between reading the amounts and reading the nests, so both describe the
        // same instant.
        beforeQuit = bot._amounts;
        automatedBeforeQuit = AutomatedNests();
        // Without an automated nest the time away would pay nothing and the coin check would prove
        // very little.
        Check(!automatedBeforeQuit.empty(), "no nest is automated before the quit");
        Restart(kThreeHoursMs);
        Check(StageId() == "mg01_stage002", "the restart is on \"" + StageId() + "\", not mg01_stage002");
        Check(Bridge()->CurrentDayIndex() == 1, "the restart is on day index " + std::to_string(Bridge()->CurrentDayIndex()));
        ReadAmounts();
        // Every period that ended since the quit was paid once: the ones replayed offline and
        // the few the boot ran through. The periods are counted from the nests' restarts.
        double expectedCoins = beforeQuit[kCoins];
        const auto after = AutomatedNests();
        for (const AutomatedNest& before : automatedBeforeQuit) {
            auto now = std::find_if(after.begin(), after.end(), [&](const AutomatedNest& n) { return n.id == before.id; });
            Check(now != after.end(), before.id + " is no longer automated after the restart");
            // How far the start of the running period has moved. It must be a whole number of
            // periods, because a new one begins where the last one ended.
            const int64_t elapsed = now->started - before.started;
            Check(elapsed % before.duration == 0, before.id + "'s period moved by " + std::to_string(elapsed) +
                                                      " ms, not whole periods of " + std::to_string(before.duration));
            const int64_t periods = elapsed / before.duration;
            // Integer division gives the full periods that three hours hold: 1542 for a period of
            // 7000 ms. More are allowed, since the boot takes game time too.
            Check(periods >= kThreeHoursMs / before.duration,
                  before.id + " ran " + std::to_string(periods) + " periods, fewer than 3 hours hold");
            // With 200 coins before, 1542 periods and a payout of 40, the expected balance is 200
            // + 61,680 = 61,880.
            expectedCoins += static_cast<double>(periods) * before.payout;
        }
        // Compared exactly, so a period that was paid twice or left out shows up.
        Check(bot._amounts[kCoins] == expectedCoins, "coins " + Number(bot._amounts[kCoins]) + " after the restart, not " +
                                                       Number(beforeQuit[kCoins]) + " plus the automated nests' " +
                                                       Number(expectedCoins - beforeQuit[kCoins]));
        // The other currencies must come back unchanged: the time away earns coins and nothing
        // else.
        for (const auto& [currency, amount] : beforeQuit)
            if (currency != kCoins)
                Check(bot._amounts[currency] == amount,
                      currency + " " + Number(bot._amounts[currency]) + " after the restart, not " + Number(amount));
    }

    void Restart(int64_t awayMs) {
        Quit();
        // The clock is moved while the game is down, so no frame is played for the time away and
        // the next boot meets it as one jump. That calls for the stepped clock, which the check
        // below insists on.
        Engine::ManualClockSource* clock = Engine::Runtime::Instance().SteppedClock();
        Check(clock != nullptr, "the runtime is not stepped");
        clock->Advance(awayMs);
        Boot();
        // The day's start ends in the HUD handed over: the stage scrolls, and the HUD shows what
        // the day's goals leave unlocked (all of it once none holds a part back). Time away that
        // paid shows the welcome-back dialog first; the bot closes it, as a player who does not
        // watch the advertisement for the doubling (which grants nothing more).
        const std::string welcomeBack = "OverlayWelcomeBack";
        // The last sign of a day that has started: the choreographer lets the stage scroll.
        // TapButton's swipes depend on it.
        auto scrolls = [] {
            auto* gameplay = Gameplay();
            auto* choreographer =
                gameplay ? dynamic_cast<Cindervale::CindervaleChoreographer*>(gameplay->Choreographer.Get()) : nullptr;
            return choreographer != nullptr && choreographer->AllowScroll();
        };
        // All three have to hold at once, since any one of them may come true before the others.
        auto hudGivenOver = [&] { return !Open("OverlayDisableUIInput") && DaysFirstPanel() != nullptr && scrolls(); };
        // Shown on the overlay layer, outside the dialog stack that Open reads.
        auto welcomeBackShown = [&] {
            Brasswick::UI::OverlayBase* dialog = Ui() ? Ui()->GetOverlay(welcomeBack) : nullptr;
            return dialog != nullptr && dialog->gameObject()->activeInHierarchy();
        };
        // Waits for whichever comes first. The second test keeps a restart without the dialog from
        // looking for a close button.
        if (FramesUntil([&] { return hudGivenOver() || welcomeBackShown(); }, 1800) && welcomeBackShown()) {
            Brasswick::UI::OverlayBase* dialog = Ui()->GetOverlay(welcomeBack);
            Check(dialog != nullptr && dialog->CloseButton, "the welcome-back dialog has no close button");
            // The dialog may bring up its close button after a delay, and tapping earlier would
            // fail the step.
            Check(FramesUntil([&] { return Shows(dialog->CloseButton.Get()); }, 300),
                  "the welcome-back dialog's close button never became tappable");
            TapButton(dialog->CloseButton.Get(), "close welcome back", 5);
            Check(FramesUntil([&] { return !welcomeBackShown(); }, 300), "the welcome-back dialog stayed open; " + Screen());
        }
        // Waited for first: the message below reads the screen as the wait left it.
        const bool handedOver = FramesUntil(hudGivenOver, 1800);
        // The message repeats each part of hudGivenOver separately, so it tells which of them was
        // missing.
        Check(handedOver,
              "the restarted day never gave the HUD over (gameplay state " +
                  std::to_string(Gameplay() ? static_cast<int>(Gameplay()->GameplayState()) : -1) +
                  (Open("OverlayDisableUIInput") ? ", input still blocked" : "") +
                  (DaysFirstPanel() == nullptr ? ", no panel of the day's first nest" : "") +
                  (scrolls() ? "" : ", the stage does not scroll") +
                  "); " + Screen());
        Frames(10);
    }
};

// Impl is handed a reference to a bot that is still being constructed, which works because its
// constructor does no more than store it.
DayLoopBot::DayLoopBot(Settings settings) : _impl(std::make_unique<Impl>(*this)), _settings(std::move(settings)) {
    // Taps reach the game through a platform's input phase: without one the bot brings its own.
    if (Engine::Runtime::Instance().Platform() == nullptr) {
        // Kept in Impl so that the destructor can tell this platform from one set by someone else.
        _impl->ownPlatform = std::make_shared<Engine::HeadlessPlatform>();
        Engine::Runtime::Instance().SetPlatform(_impl->ownPlatform);
    }
}

// Takes back what the bot added to the runtime. A platform that was there before, or one set
// since, is left in place.
DayLoopBot::~DayLoopBot() {
    if (_impl->ownPlatform && Engine::Runtime::Instance().Platform() == _impl->ownPlatform.get())
        Engine::Runtime::Instance().SetPlatform(nullptr);
    // The handler points into Impl, which is about to be destroyed, so a registration left behind
    // would call into freed memory.
    if (_impl->listening)
        Messenger::RemoveListener<>(Cindervale::CindervaleMain::AscensionAvailableMessage,
                                  Engine::MakeDelegate(_impl.get(), &Impl::OnAscensionAvailable));
}

Engine::Json::Value DayLoopBot::State() const { return _impl->State(); }

// The order of play, and also the list of names that --bot-until accepts. A name added here needs
// a branch in Run: without one the step would count as passed with nothing done.
const std::vector<std::string>& DayLoopBot::Steps() {
    static const std::vector<std::string> steps = {BootStep,  IntroStep,   CollectStep, BuyStep,      UnitsStep,
                                                   AutomateStep, HatchStep, GoalsStep,   AscendStep,   MinigameStep,
                                                   GachaStep, DayTwoStep,  SpellBookStep, RestartStep};
    return steps;
}

// Plays on from the first step not yet passed up to and including last. Calling it again continues
// where it stopped; an empty name, or one that does not come up again, plays to the end. Once a
// step has failed it returns false without touching the game.
bool DayLoopBot::Run(const std::string& last) {
    if (!_failedStep.empty()) return false;
    const auto& steps = Steps();
    while (_next < steps.size()) {
        // Copied, so the name stays the same for the handlers and callbacks below, whatever
        // happens to _next.
        const std::string step = steps[_next];
        try {
            if (step == BootStep) _impl->BootToDayOne();
            else if (step == IntroStep) _impl->TapThroughIntro();
            else if (step == CollectStep) _impl->CollectFirstNest();
            else if (step == BuyStep) _impl->BuySecondNest();
            else if (step == UnitsStep) _impl->UnitsToFirstTarget();
            else if (step == AutomateStep) _impl->AutomateFirstNest();
            else if (step == HatchStep) _impl->HatchFirstEgg();
            else if (step == GoalsStep) _impl->ClaimEveryGoal();
            else if (step == AscendStep) _impl->Ascend();
            else if (step == MinigameStep) _impl->PlayMinigame();
            else if (step == GachaStep) _impl->PlayGacha();
            else if (step == DayTwoStep) _impl->BeginDayTwo();
            else if (step == SpellBookStep) _impl->PlaySpellBook();
            else if (step == RestartStep) _impl->RestartThreeHoursLater();
        } catch (const StepFailed& failed) {
            // Recording the step is what blocks later calls. _next stays on the failed step.
            _failedStep = step;
            _failure = step + ": " + failed.message;
            return false;
        } catch (const std::exception& e) {
            _failedStep = step;
            _failure = step + ": " + e.what();
            return false;
        }
        // Recorded before the callback runs, so a callback that asks the bot sees the step as
        // passed.
        _passed.push_back(step);
        ++_next;
        if (_settings.onStepPassed) _settings.onStepPassed(step);
        // Tested after the step has been played, which makes last inclusive.
        if (step == last) break;
    }
    return true;
}

// Meant for play beyond the listed steps. It refuses to go on after a failure, since the state of
// the game is then unknown.
bool DayLoopBot::PlayOnToNextDay() {
    if (!_failedStep.empty()) return false;
    Cindervale::TicworkService* bridge = Impl::Bridge();
    // The index counts from zero and the name is that of the day being played towards: at index 1,
    // which is day 2, the step is called "day 3". Computed up front, because the play itself
    // changes the index.
    const std::string step = "day " + std::to_string(bridge != nullptr ? bridge->CurrentDayIndex() + 2 : 0);
    try {
        _impl->PlayOnToNextDay();
        return true;
    } catch (const StepFailed& failed) {
        _failure = step + ": " + failed.message;
    } catch (const std::exception& e) {
        _failure = step + ": " + e.what();
    }
    // Reached only from the handlers, as success has already returned. From now on Run refuses as
    // well.
    _failedStep = step;
    return false;
}

// A restart on demand with any time away, without the payout checks of the restart step. A failure
// fills _failure but sets no failed step, so _failedStep stays as it was.
bool DayLoopBot::RestartAfter(int64_t awayMs) {
    try {
        _impl->Restart(awayMs);
        // Reads the amounts of the new session, so the published ones include what the time away
        // has paid.
        _impl->ReadAmounts();
        return true;
    } catch (const StepFailed& failed) {
        _failure = "restart: " + failed.message;
    } catch (const std::exception& e) {
        _failure = std::string("restart: ") + e.what();
    }
    return false;
}

} // namespace App
