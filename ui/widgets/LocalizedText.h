#pragma once
// Components that bind screens to the current language: a label bound to a term,
// rows and images mirrored for right-to-left languages, font sizes per language and
// the logo of the current language. Each follows the language-change event while it
// exists and redoes its work on every change.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"

#include <optional>
#include <string>
#include <vector>

namespace Brasswick::UI {

// Holds one language-change subscription and drops it when destroyed.
class LanguageChangeSubscription {
public:
    LanguageChangeSubscription() = default;
    LanguageChangeSubscription(const LanguageChangeSubscription&) {}
    LanguageChangeSubscription& operator=(const LanguageChangeSubscription&) = delete;
    ~LanguageChangeSubscription() { Unsubscribe(); }

    // Subscribes once; later calls keep the first subscription.
    void Subscribe(std::function<void()> listener);
    void Unsubscribe();
    bool Subscribed() const { return _token.has_value(); }

private:
    std::optional<Engine::DelegateToken> _token;
};

// A label bound to a term: font, text and (optionally) alignment for the current
// language, from its first enabling on (so the first frame it is drawn in shows the term). A rich-text label (rich text on) receives its text through
// RichTextExtension; a plain label (rich text off) receives it as it is, and when
// both are present only the plain one gets the text.
class LocalizedText : public Engine::ComponentImpl<LocalizedText> {
public:
    std::string Key;
    bool IsCapitalized = false;
    bool AdjustAlignment = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void OnLocalize();
    void SetTerm(std::string term);
    void SetInputField(const std::string& value);

    Engine::Label* RichLabel() const { return _richLabel.Get(); }
    Engine::Label* PlainLabel() const { return _plainLabel.Get(); }

    ENGINE_JSON_BASE(LocalizedText, Key, IsCapitalized, AdjustAlignment)

private:
    void FindLabels();
    void SetFont();
    void SetText(const std::string& term);
    void SetAlignment();

    Engine::Ref<Engine::Label> _richLabel;
    Engine::Ref<Engine::Label> _plainLabel;
    Engine::Ref<Engine::InputField> _inputField;
    LanguageChangeSubscription _subscription;
    bool _started = false;
};

// Left and right alignments swapped to follow the reading direction; centred and
// other alignments stay.
Engine::TextAnchor AlignForReading(Engine::TextAnchor anchor, bool rightToLeft);

// Lists the children of its horizontal layout group in reverse for right-to-left languages.
class RTLHorizontalLayoutReverser : public Engine::ComponentImpl<RTLHorizontalLayoutReverser> {
public:
    void Awake() override;
    void OnDestroy() override;
    ENGINE_JSON_BASE(RTLHorizontalLayoutReverser)

private:
    void Apply();
    LanguageChangeSubscription _subscription;
};

// Mirrors its own object horizontally for right-to-left languages.
class RTLImageReverser : public Engine::ComponentImpl<RTLImageReverser> {
public:
    void Awake() override;
    void OnDestroy() override;
    ENGINE_JSON_BASE(RTLImageReverser)

private:
    void Apply();
    LanguageChangeSubscription _subscription;
};

struct TextResizeOption {
    // A language's name or code.
    std::string LanguageName;
    float MinTextSize = 15;
    float MaxTextSize = 30;
    float TextSize = 24;
    bool AutoSize = true;
    ENGINE_JSON_BASE(TextResizeOption, LanguageName, MinTextSize, MaxTextSize, TextSize, AutoSize)
};

// Font sizes of the label on its own object per language; languages without an
// option get the sizes the label had when this component was created.
class TextResizerByLanguage : public Engine::ComponentImpl<TextResizerByLanguage> {
public:
    std::vector<TextResizeOption> _textResizeOptions;

    void Awake() override;
    void OnDestroy() override;
    ENGINE_JSON_BASE(TextResizerByLanguage, _textResizeOptions)

private:
    void Apply();
    Engine::Ref<Engine::Label> _label;
    TextResizeOption _defaults;
    LanguageChangeSubscription _subscription;
};

// Shows the logo variant of the language current when it is created: the logos are
// named after languages ("English", "Japanese"); languages without a logo of their
// own show "English".
class LogoSwitcher : public Engine::ComponentImpl<LogoSwitcher> {
public:
    std::vector<Engine::Ref<Engine::GameObject>> logos;

    void Awake() override;
    ENGINE_JSON_BASE(LogoSwitcher, logos)
};

} // namespace Brasswick::UI
