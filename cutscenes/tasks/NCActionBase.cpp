/*
 * Gives graph tasks their start sequence and actions a shared way to fail and to open dialogs.
 * OnExecute and OnEnable are final, so a subclass puts its work in OnStart or OnEnabled and can
 * read its injected fields there.
 */
#include "cutscenes/tasks/NCActionBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kernel/Utilities.h"
#include "ui/core/UIService.h"

void NCActionBase::EndActionError(const std::string& error) {
    Engine::GameObject* owner = ownerObject();
    // Without an owner the name is left empty, giving "FSM: , Error: ...".
    Engine::Log::Error("FSM: " + (owner != nullptr ? owner->name() : std::string()) + ", Error: " + error);
    EndAction(false);
}

void NCActionBase::DismissInputBlocker(Brasswick::UI::UIService* ui) {
    if (ui != nullptr) ui->DismissOverlay(Brasswick::UI::UIService::eBaseOverlayTypes::OverlayDisableUIInput);
}

void NCActionBase::ShowInputBlocker(Brasswick::UI::UIService* ui) {
    if (ui == nullptr) return;
    TryShow([ui] {
        return ui->ShowOverlay(Brasswick::UI::UIService::eBaseOverlayTypes::OverlayDisableUIInput, "", "", {}, false,
                               false, Brasswick::UI::UILayer::eUILayer::Overlay);
    });
}

Brasswick::UI::OverlayBase* NCActionBase::TryShow(const std::function<Brasswick::UI::OverlayBase*()>& show) {
    try {
        return show();
    } catch (const std::exception& e) {
        // Only exceptions derived from std::exception turn into a null result; anything else
        // thrown by `show` reaches the caller.
        Engine::Log::Error(std::string("[NCActionBase] ") + e.what());
        return nullptr;
    }
}

void NCActionBase::OnExecute() {
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    OnStart();
}

void NCConditionBase::OnEnable() {
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    OnEnabled();
}
