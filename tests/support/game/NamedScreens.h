#pragma once
// The framework's UI service with the screens a test registers under a name, and nothing loaded.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "ui/core/UIService.h"
#include "ui/core/ViewBase.h"

namespace TestSupport {

class NamedScreensService : public Engine::ComponentImpl<NamedScreensService, Brasswick::UI::UIService> {
public:
    void Register(const std::string& name, Brasswick::UI::ViewBase* view) {
        CheckAddView<Brasswick::UI::ViewBase>(name, view);
    }

protected:
    void AddToDictionary(Brasswick::UI::ViewBase*) override {}
};
ENGINE_CLASS(NamedScreensService, Brasswick::UI::UIService);

} // namespace TestSupport
