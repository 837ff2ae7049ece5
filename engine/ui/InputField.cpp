#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputEvents.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/text/Utf8.h"

#include <exception>

namespace Engine {

namespace {

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

size_t CountCodePoints(const std::string& s) { return Utf8::CodePointCount(s); }

} // namespace

void InputField::Set(std::string text, bool notify) {
    // Rebuilt through the same filters as typing, so a set text obeys the rules too.
    std::string accepted;
    if (_contentType == ContentType::Standard && _characterLimit == 0) {
        accepted = Utf8::Sanitize(text);
        if (!_multiLine) std::erase(accepted, '\n');
    } else {
        for (char32_t c : Utf8::CodePoints(text)) {
            if (_characterLimit > 0 && CountCodePoints(accepted) >= static_cast<size_t>(_characterLimit)) break;
            if (c == '\n' && !_multiLine) continue;
            if (_contentType != ContentType::Standard && Validate(accepted, c) == 0) continue;
            Utf8::Append(accepted, c);
        }
    }
    if (accepted == _text) {
        Refresh();
        return;
    }
    _text = std::move(accepted);
    Refresh();
    if (notify) onValueChanged.Invoke(_text);
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    Set(_text, true);
}

void InputField::SetContentType(ContentType type) {
    _contentType = type;
    Set(_text, true);
}

void InputField::SetTextComponent(Label* label) {
    _textComponent = label;
    // Typed text is shown as typed, never read as tags.
    if (label != nullptr) label->SetRichText(false);
    Refresh();
}

void InputField::SetPlaceholder(Graphic* graphic) {
    _placeholder = graphic;
    Refresh();
}

char32_t InputField::Validate(const std::string& text, char32_t c) const {
    if (onValidateInput) {
        try {
            return onValidateInput(text, static_cast<int>(CountCodePoints(text)), c);
        } catch (const std::exception& e) {
            Log::Exception(e);
            return 0;
        }
    }
    switch (_contentType) {
    case ContentType::Standard:
    case ContentType::Password: return c;
    case ContentType::IntegerNumber:
        if (IsDigit(c)) return c;
        return c == '-' && text.empty() ? c : 0;
    case ContentType::DecimalNumber:
        if (IsDigit(c)) return c;
        if (c == '-' && text.empty()) return c;
        return c == '.' && text.find('.') == std::string::npos ? c : 0;
    case ContentType::Pin: return IsDigit(c) ? c : 0;
    case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c) ? c : 0;
    case ContentType::Name:
        if (IsAsciiLetter(c) || c >= 0xC0) return c;
        return (c == ' ' || c == '\'' || c == '-') && !text.empty() && text.back() != ' ' ? c : 0;
    }
    return 0;
}

int InputField::AppendText(std::string_view typed) {
    std::string next = _text;
    int accepted = 0;
    for (char32_t c : Utf8::CodePoints(typed)) {
        if (c == '\r') c = '\n';
        if (c == '\n' && !_multiLine) continue;
        if (c < 0x20 && c != '\n') continue;
        if (_characterLimit > 0 && CountCodePoints(next) >= static_cast<size_t>(_characterLimit)) break;
        const char32_t inserted = Validate(next, c);
        if (inserted == 0) continue;
        Utf8::Append(next, inserted);
        ++accepted;
    }
    if (accepted > 0) {
        _text = std::move(next);
        Refresh();
        onValueChanged.Invoke(_text);
    }
    return accepted;
}

void InputField::Backspace() {
    if (_text.empty()) return;
    size_t cut = _text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) --cut;
    _text.erase(cut);
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::Refresh() {
    if (Label* label = _textComponent.Get()) {
        if (_contentType == ContentType::Password)
            label->SetText(std::string(CountCodePoints(_text), '*'));
        else
            label->SetText(_text);
    }
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (EventSystem* es = EventSystem::current(); es != nullptr && es->currentSelectedGameObject() != gameObject())
        es->SetSelectedGameObject(gameObject());
    _focused = true;
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    _focused = false;
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

void InputField::Update() {
    if (!_focused) return;
    const Ref<InputField> self(this);
    const std::vector<InputEvent> events = InputEvents::Frame();
    for (const InputEvent& e : events) {
        if (e.type == InputEventType::Text) {
            AppendText(e.text);
        } else if (e.type == InputEventType::KeyDown && e.key == BackspaceKey) {
            Backspace();
        } else if (e.type == InputEventType::KeyDown && e.key == ReturnKey) {
            if (_multiLine) {
                AppendText("\n");
            } else {
                DeactivateInputField();
                if (EventSystem* es = EventSystem::current(); es != nullptr && es->currentSelectedGameObject() == gameObject())
                    es->SetSelectedGameObject(nullptr);
            }
        }
        if (!self || !_focused) return;
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

ENGINE_COMPONENT(InputField);

} // namespace Engine
