#include "ui/hud/DayDialogs.h"

#include "ui/hud/CindervaleUIService.h"

#include "game/content/CindervaleContent.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "idle/IStageData.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "stage/IDayIntro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"

#include <exception>

namespace Brasswick::UI {

using Core::Localization::ScriptLocalization;

// ---- RewardDayView ------------------------------------------------------------

void RewardDayView::Initialize(const Ticwork::IStageData& stageData,
                               const Ticwork::Cindervale::CindervaleContent& content) {
    Show(stageData.id(), content.OnEndGameStage());
}

void RewardDayView::Show(const std::string& stageId, bool onEndGameStage) {
    if (Engine::Label* label = StageName.Get()) label->SetText(onEndGameStage ? "?" : ScriptLocalization::Get(stageId));
}

// ---- NewDayOverlay ------------------------------------------------------------

void NewDayOverlay::DeclareInjectedFields(Core::InjectedFields<NewDayOverlay>& fields) {
    INJECT_PRIVATE_FIELD(fields, NewDayOverlay, _uiService);
    INJECT_PRIVATE_FIELD(fields, NewDayOverlay, _gameplayService);
    INJECT_PRIVATE_FIELD(fields, NewDayOverlay, _ticworkService);
}

std::shared_ptr<Ticwork::Cindervale::CindervaleContent> NewDayOverlay::Content() const {
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    if (bridge == nullptr) return nullptr;
    return std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
        bridge->ResolveFromTicwork<Ticwork::IContent>());
}

void NewDayOverlay::Activate() {
    Core::DiContainer::ResolveDependencies(this, false);
    OverlayBase::Activate();
    if (Engine::Button* button = BeginButton.Get()) {
        button->onClick.RemoveListener(Engine::MakeDelegate(this, &NewDayOverlay::BeginSelected));
        button->onClick.AddListener(Engine::MakeDelegate(this, &NewDayOverlay::BeginSelected));
    }
    if (const auto content = Content())
        ShowDay(content->currentStageIndex(), content->OnEndGameStage());
    else
        Engine::Log::Error("[NewDayOverlay][Activate] No game content to name the day");
    if (CindervaleUIService* ui = _uiService.Get())
        ui->DismissOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput);
}

void NewDayOverlay::ShowDay(int stageIndex, bool onEndGameStage) {
    if (Engine::Label* label = DayNumber.Get())
        label->SetText(Engine::TextFormat::Format(ScriptLocalization::Get("TXT_DAY_NUMBER"), {stageIndex + 1}));
    if (Engine::GameObject* title = TitleContainer.Get()) title->SetActive(!onEndGameStage);
    if (Engine::GameObject* title = EndGameTitleContainer.Get()) title->SetActive(onEndGameStage);
}

void NewDayOverlay::BeginSelected() {
    if (IsDismissing()) return;
    CindervaleUIService* ui = _uiService.Get();
    if (ui != nullptr)
        ui->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput, "", "", {}, false, false,
                        UILayer::eUILayer::Overlay);
    Engine::Ref<CindervaleUIService> uiRef(ui);
    Engine::Ref<Core::GameplayService> gameplay(_gameplayService.Get());
    std::function<void()> onComplete = OnBeginDayComplete;
    OnDeactivationComplete.AddListener([uiRef, gameplay, onComplete](ViewBase&) {
        BeginNewDay(gameplay.Get(), uiRef.Get(), onComplete);
    });
    DismissSelected();
}

void BeginNewDay(Core::GameplayService* gameplay, CindervaleUIService* ui, std::function<void()> onBeginDayComplete) {
    Engine::Ref<CindervaleUIService> uiRef(ui);
    auto unblock = [uiRef] {
        if (CindervaleUIService* service = uiRef.Get())
            service->DismissOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput);
    };
    try {
        auto* choreographer = gameplay != nullptr ? gameplay->Choreographer.Get() : nullptr;
        auto* intro = choreographer != nullptr ? dynamic_cast<::Cindervale::IDayIntro*>(choreographer->ActiveLevel.Get())
                                               : nullptr;
        if (intro == nullptr) {
            Engine::Log::Error("[NewDayOverlay][BeginSelected] No stage to begin the day on");
            unblock();
            return;
        }
        intro->BeginDay([unblock, onBeginDayComplete] {
            unblock();
            if (onBeginDayComplete) onBeginDayComplete();
        });
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[NewDayOverlay][BeginSelected] ") + e.what());
        unblock();
    }
}

} // namespace Brasswick::UI
