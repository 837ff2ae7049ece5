#pragma once
// The reference front-end's result dialog: one box that shows titled
// messages one at a time. A request that arrives while a message is on
// screen waits in a queue; the tick box silences the kind of the message on
// screen until the next Clear, after which messages of that kind are logged
// and closed at once (their close action still runs).
//
// Main thread only. Close actions and listeners run inside Hide, Show and
// ShowNextDialog; a close action that shows a new message re-enters Show
// while Hide is still running, and Hide then finishes its own steps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Delegate.h"
#include "engine/core/LocalEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

namespace Ticwork::Tools::Common {

class CanvasGenericDialog : public Engine::ComponentImpl<CanvasGenericDialog> {
public:
    enum class DialogId : int32_t {
        None = 0,
        Ascension = 1,
        GoalClaimed = 2,
        UnitTargetHit = 3,
        GachaReceived = 4,
        EventRewardsClaimed = 5,
    };

    struct DialogData {
        DialogId dialogId = DialogId::None;
        std::string title;
        std::string body;
        std::string button;
        Engine::Delegate<void()> onClose;

        friend bool operator==(const DialogData&, const DialogData&) = default;
    };

    // Raised each time a message is put on screen.
    Engine::LocalEvent<void()> onDialogOpened;
    // Raised when the last message closes with nothing queued, and on Clear.
    Engine::LocalEvent<void()> onAllDialogsClosed;

    CanvasGenericDialog() = default;
    // A copy starts hidden with an empty queue and no listeners.
    CanvasGenericDialog(const CanvasGenericDialog& other);

    void Awake() override;

    virtual void Show(DialogId dialogId, std::string title, std::string body, std::string button,
                      Engine::Delegate<void()> onClose);
    virtual void Show(DialogData data);
    virtual void Hide();
    // Hides the box, drops the queue and the silenced kinds, forgets the
    // close action without running it and raises onAllDialogsClosed.
    virtual void Clear();

    DialogId currentDialogId() const { return _currentDialogId; }
    std::size_t queuedCount() const { return _dialogQueue.size(); }

    ENGINE_JSON_BASE(CanvasGenericDialog, _titleText, _bodyText, _button, _toggle)

protected:
    virtual void HandleButtonClick();
    virtual void FireCallback();
    virtual void ShowNextDialog();

    std::vector<DialogData> _dialogQueue;
    std::vector<DialogId> _ignoredIds;
    DialogId _currentDialogId = DialogId::None;
    Engine::Delegate<void()> _onClose;

    Engine::Ref<Engine::Label> _titleText;
    Engine::Ref<Engine::Label> _bodyText;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Toggle> _toggle;

private:
    void RemoveQueued(const DialogData& data);
};
ENGINE_CLASS(CanvasGenericDialog);

} // namespace Ticwork::Tools::Common
