#include "reference/CanvasGenericDialog.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"

namespace Ticwork::Tools::Common {

CanvasGenericDialog::CanvasGenericDialog(const CanvasGenericDialog& other)
    : ComponentImpl(other), _titleText(other._titleText), _bodyText(other._bodyText), _button(other._button),
      _toggle(other._toggle) {}

void CanvasGenericDialog::Awake() {
    if (Engine::Button* button = _button.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasGenericDialog::HandleButtonClick));
}

void CanvasGenericDialog::Show(DialogId dialogId, std::string title, std::string body, std::string button,
                               Engine::Delegate<void()> onClose) {
    Show(DialogData{dialogId, std::move(title), std::move(body), std::move(button), std::move(onClose)});
}

void CanvasGenericDialog::Show(DialogData data) {
    // Unticked first, also when the request only waits: a new message asks again.
    if (Engine::Toggle* toggle = _toggle.Get())
        toggle->SetIsOnWithoutNotify(false);
    if (gameObject()->activeSelf()) {
        _dialogQueue.push_back(std::move(data));
        return;
    }
    if (std::find(_ignoredIds.begin(), _ignoredIds.end(), data.dialogId) != _ignoredIds.end()) {
        RemoveQueued(data);
        _onClose = data.onClose;
        Engine::Log::Info(Engine::TextFormat::Format("Suppressed Dialog: {0} - {1}", {data.title, data.body}));
        FireCallback();
        ShowNextDialog();
        return;
    }
    RemoveQueued(data);
    gameObject()->SetActive(true);
    _currentDialogId = data.dialogId;
    if (Engine::Label* title = _titleText.Get())
        title->SetText(data.title);
    if (Engine::Label* body = _bodyText.Get())
        body->SetText(data.body);
    if (Engine::Button* button = _button.Get())
        if (Engine::Label* caption = button->gameObject()->GetComponentInChildren<Engine::Label>(true))
            caption->SetText(data.button);
    _onClose = std::move(data.onClose);
    onDialogOpened.Invoke();
}

void CanvasGenericDialog::Hide() {
    gameObject()->SetActive(false);
    // The choice is read before the close action runs: a message the action
    // shows unticks the box and must not lose the choice made on this one.
    if (Engine::Toggle* toggle = _toggle.Get(); toggle != nullptr && toggle->isOn())
        _ignoredIds.push_back(_currentDialogId);
    FireCallback();
    // A close action that showed a message has put it on screen: it is the
    // current one now, and nothing is closed.
    if (gameObject()->activeSelf())
        return;
    _currentDialogId = DialogId::None;
    ShowNextDialog();
}

void CanvasGenericDialog::Clear() {
    gameObject()->SetActive(false);
    _dialogQueue.clear();
    _ignoredIds.clear();
    _onClose = {};
    _currentDialogId = DialogId::None;
    onAllDialogsClosed.Invoke();
}

void CanvasGenericDialog::HandleButtonClick() { Hide(); }

void CanvasGenericDialog::FireCallback() {
    if (!_onClose)
        return;
    // Taken first: the action may show a message that sets a close action of its own.
    Engine::Delegate<void()> onClose = std::move(_onClose);
    _onClose = {};
    onClose();
}

void CanvasGenericDialog::ShowNextDialog() {
    if (!_dialogQueue.empty())
        Show(_dialogQueue.front());
    else
        onAllDialogsClosed.Invoke();
}

void CanvasGenericDialog::RemoveQueued(const DialogData& data) {
    auto it = std::find(_dialogQueue.begin(), _dialogQueue.end(), data);
    if (it != _dialogQueue.end())
        _dialogQueue.erase(it);
}

ENGINE_COMPONENT(CanvasGenericDialog);

} // namespace Ticwork::Tools::Common
