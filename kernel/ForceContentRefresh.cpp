#include "kernel/ForceContentRefresh.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"

namespace Brasswick::Core {

namespace {

bool StillRunning(const Engine::Ref<ForceContentRefresh>& self) {
    ForceContentRefresh* component = self.Get();
    return component != nullptr && component->gameObject() != nullptr && component->gameObject()->activeInHierarchy();
}

} // namespace

void ForceContentRefresh::OnEnable() {
    // Not awaited: the layout settles on its own over the next frames.
    (void)RefreshLayout(Engine::Ref<ForceContentRefresh>(this));
}

Engine::Task<void> ForceContentRefresh::RefreshLayout(Engine::Ref<ForceContentRefresh> self) {
    Engine::Ref<Engine::ContentSizeFitter> fitter(self->GetComponent<Engine::ContentSizeFitter>());
    if (!fitter)
        co_return;
    for (int32_t remaining = self->FrameDelayAfterEnable; remaining >= 1; --remaining) {
        co_await Engine::EndOfFrame();
        if (!StillRunning(self))
            co_return;
    }
    if (!fitter)
        co_return;
    fitter->SetEnabled(false);
    co_await Engine::EndOfFrame();
    // Switched back on even when the object went inactive meanwhile: a fitter
    // left off would never size its element again.
    if (fitter)
        fitter->SetEnabled(true);
}

ENGINE_COMPONENT(ForceContentRefresh);

} // namespace Brasswick::Core
