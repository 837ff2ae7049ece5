#pragma once
// A cut-scene actor's speech bubble: a dialog object with left and right tails
// (and variants for side and bottom bubbles), text pairs that reveal each line
// letter by letter, and optional appear and disappear timelines. A sequence
// shows its lines one after another; a tap completes a rolling line, the next
// tap on a complete line advances.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Label.h"
#include "gameplay/IRollingTextFade.h"
#include "kernel/BaseBehaviour.h"
#include "ui/core/ViewBase.h"

namespace Cindervale {
class NISService;
}

namespace Brasswick::Core::NIS {

class NISActorView : public Engine::ComponentImpl<NISActorView, BaseBehaviour> {
public:
    enum class eTailType : int32_t { Left = 0, Right = 1 };
    // The bubble kinds of the speech-bubble overlay.
    enum class eBubbleType : int32_t { Bottom = 0, Side = 1 };

    struct TextPair {
        // The component on this object that reveals the text (an IRollingTextFade).
        Engine::Ref<Engine::Component> TextFade;
        Engine::Ref<Engine::Label> Text;
        ENGINE_JSON_BASE(TextPair, TextFade, Text)
    };

    Engine::GameObject* DialogObject = nullptr;
    Engine::GameObject* LeftTailObject = nullptr;
    // The serialised name is kept as designers' data has it.
    Engine::GameObject* RightTailObjct = nullptr;
    std::vector<Engine::GameObject*> SideTails;
    std::vector<Engine::GameObject*> BottomTails;
    std::vector<TextPair> TextPairs;
    Engine::Ref<Engine::Timeline> ActivationPlayable;
    Engine::Ref<Engine::Timeline> DeactivationPlayable;
    ENGINE_JSON_BASE(NISActorView, DialogObject, LeftTailObject, RightTailObjct, SideTails, BottomTails, TextPairs,
                     ActivationPlayable, DeactivationPlayable)

    static void DeclareInjectedFields(Engine::InjectedFields<NISActorView>& fields);

    // Field injection (missing bindings are not logged); hides the dialog.
    virtual void Initialize();
    // Ends the current line at once.
    virtual void Dismiss();
    // Shows `tags` (localisation keys) one line at a time, each until dismissed,
    // then plays the disappear timeline and hides the dialog. `bubbleSelected`
    // is the speech-bubble overlay's selection callback (may be null): it is
    // pointed at this view's OnBubbleSelected.
    Engine::Task<void> PlayDialogSequence(std::vector<std::string> tags, Engine::Delegate<void()>* bubbleSelected,
                                          eBubbleType bubbleType, eTailType tailType);
    // The same with the speech-bubble dialog (may be null): a tap on its bubble reaches this
    // view's OnBubbleSelected, in place of whatever it called before.
    Engine::Task<void> PlayDialogSequence(std::vector<std::string> tags, UI::SpeechBubbleOverlay* bubble,
                                          UI::SpeechBubbleOverlay::eBubbleType bubbleType, eTailType tailType);
    // Starts revealing one line on every text pair.
    void ShowDialog(const std::string& text);
    // The player tapped the bubble: completes rolling text, or dismisses a complete line.
    void OnBubbleSelected();

    bool dismissed() const { return _dismissed; }

protected:
    // Its framework container gives the content's currencies, for the currency tags in a line.
    Engine::Ref<Cindervale::NISService> _nisService;
    bool _dismissed = false;

private:
    // Localises and fills in currency tags.
    std::string LineText(const std::string& tag) const;
};
ENGINE_CLASS(NISActorView, BaseBehaviour);

} // namespace Brasswick::Core::NIS
