#pragma once
// InputField: single- or multi-line text entry. A tap focuses it (it becomes
// the selection); while focused it takes this frame's typed text, Backspace
// and Return from InputEvents. Each typed character goes through the limit
// (characterLimit code points, 0 for none), then the validator: the
// onValidateInput callback when set (answer the character to insert, or 0 to
// reject it), else the content type's rule. Losing focus (a tap elsewhere,
// Return on a single line, DeactivateInputField) sends onEndEdit.
// Caret and selection are not modelled: text is typed at the end.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/core/Delegate.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/core/LocalEvent.h"

#include <string>
#include <string_view>

namespace Engine {

class InputField : public ComponentImpl<InputField, Selectable>, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Pin, Password };
    // Key codes InputEvents carries for the editing keys.
    static constexpr int32_t BackspaceKey = 8;
    static constexpr int32_t ReturnKey = 13;

    using Validator = Delegate<char32_t(const std::string& text, int charIndex, char32_t addedChar)>;

    LocalEvent<void(std::string)> onValueChanged;
    LocalEvent<void(std::string)> onEndEdit;
    Validator onValidateInput;

    const std::string& text() const { return _text; }
    // Cut to the character limit and, except for Standard, filtered by the content type.
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    int characterLimit() const { return _characterLimit; }
    // 0 for none; the text is cut to a new limit at once.
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return _contentType; }
    void SetContentType(ContentType type);
    bool multiLine() const { return _multiLine; }
    void SetMultiLine(bool value) { _multiLine = value; }

    Label* textComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Label* label);
    // Shown while the text is empty.
    Graphic* placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* graphic);

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Types text as if from the keyboard (focused or not). Answers how many
    // characters were accepted.
    int AppendText(std::string_view typed);
    // Deletes the last character.
    void Backspace();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Update() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    // The character to insert for `c` typed at the end, or 0.
    char32_t Validate(const std::string& text, char32_t c) const;
    void Refresh();

    std::string _text;
    int _characterLimit = 0;
    ContentType _contentType = ContentType::Standard;
    bool _multiLine = false;
    Ref<Label> _textComponent;
    Ref<Graphic> _placeholder;
    bool _focused = false;

public:
    ENGINE_JSON_FIELDS(InputField, Selectable, _text, _characterLimit, _contentType, _multiLine,
                       _textComponent, _placeholder)
};

} // namespace Engine
