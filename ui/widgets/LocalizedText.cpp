/*
 * Keeps labels, rows, images and font sizes in step with the localization manager's current
 * language. The components that follow changes register a callback through
 * LanguageChangeSubscription, and also run the same step once at startup so that the first state
 * needs no change event. Fonts are found through translation entries, just as texts are.
 * LogoSwitcher differs: it picks its logo once in Awake and holds no subscription.
 */
#include "ui/widgets/LocalizedText.h"

#include "ui/core/RichTextExtension.h"

#include "localization/ScriptLocalization.h"

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/RichText.h"

namespace Brasswick::UI {
namespace {

using Engine::TextAnchor;

Engine::LocalizationManager& Languages() { return Engine::LocalizationManager::Instance(); }

// The display name of the current language ("English"), empty when there is none.
std::string CurrentLanguageName() {
    const Engine::LanguageInfo* language = Languages().FindLanguage(Languages().CurrentLanguage());
    return language != nullptr ? language->name : std::string();
}

} // namespace

void LanguageChangeSubscription::Subscribe(std::function<void()> listener) {
    // A held token means the new listener is dropped. OnEnable relies on this, as it can run many
    // times but must register one callback.
    if (_token) return;
    _token = Languages().AddLanguageChangedListener(std::move(listener));
}

void LanguageChangeSubscription::Unsubscribe() {
    if (!_token) return;
    Languages().RemoveLanguageChangedListener(*_token);
    // Clearing the token makes a second call harmless, as when OnDestroy is followed by the
    // destructor, and lets Subscribe register again.
    _token.reset();
}

// Only the side that is wrong for the direction is matched, so applying it twice changes nothing
// more: for right-to-left, UpperLeft becomes UpperRight, and UpperRight then stays. For
// left-to-right, right-hand anchors become left-hand ones.
TextAnchor AlignForReading(TextAnchor anchor, bool rightToLeft) {
    const TextAnchor pairs[][2] = {{TextAnchor::UpperLeft, TextAnchor::UpperRight},
                                   {TextAnchor::MiddleLeft, TextAnchor::MiddleRight},
                                   {TextAnchor::LowerLeft, TextAnchor::LowerRight}};
    for (const auto& pair : pairs) {
        const TextAnchor from = rightToLeft ? pair[0] : pair[1];
        const TextAnchor to = rightToLeft ? pair[1] : pair[0];
        if (anchor == from) return to;
    }
    return anchor;
}

// ---- LocalizedText --------------------------------------------------------------------

void LocalizedText::FindLabels() {
    // The first label of each kind wins. The kind is read once, in Awake, so switching rich text
    // on or off later does not move a label to the other slot.
    for (Engine::Label* label : gameObject()->GetComponents<Engine::Label>()) {
        if (label->richText() && !_richLabel) _richLabel = label;
        if (!label->richText() && !_plainLabel) _plainLabel = label;
    }
    _inputField = gameObject()->GetComponent<Engine::InputField>();
}

// The labels must be found here, because OnEnable may localize before Start runs.
void LocalizedText::Awake() { FindLabels(); }
void LocalizedText::Start() {
    // From now on OnEnable skips its own pass. The subscription is dropped on destroy, not on
    // disable, so a hidden label has kept up with language changes.
    _started = true;
    OnLocalize();
}
void LocalizedText::OnEnable() {
    _subscription.Subscribe([this] { OnLocalize(); });
    // Shown during a frame, the label is drawn before its start hook runs (the next frame):
    // it shows its term from the first frame instead of the template's text.
    if (!_started) OnLocalize();
}
void LocalizedText::OnDestroy() { _subscription.Unsubscribe(); }

void LocalizedText::OnLocalize() {
    // The font is set before the text, so new text is not given to a label still holding the
    // previous language's font.
    SetFont();
    // An empty key leaves the label's present text alone, while font and alignment still follow
    // the language. SetTerm with an empty term therefore does not clear the label.
    if (!Key.empty()) SetText(Key);
    if (AdjustAlignment) SetAlignment();
}

void LocalizedText::SetTerm(std::string term) {
    Key = std::move(term);
    OnLocalize();
}

// The value goes in as given, without a lookup; OnLocalize later changes just the field's font.
void LocalizedText::SetInputField(const std::string& value) {
    if (Engine::InputField* field = _inputField.Get()) field->SetText(value);
}

void LocalizedText::SetFont() {
    if (Engine::Label* rich = _richLabel.Get()) rich->SetFont(Languages().TryTranslate("FontsDictionary").value_or(""));
    // Plain labels and input fields take their font from a different entry than rich labels do.
    const std::string plainFont = Languages().TryTranslate("FontsDictionary_TTF").value_or("");
    if (Engine::Label* plain = _plainLabel.Get()) plain->SetFont(plainFont);
    if (Engine::InputField* field = _inputField.Get())
        if (Engine::Label* text = field->textComponent()) text->SetFont(plainFont);
}

void LocalizedText::SetText(const std::string& term) {
    std::string text = Brasswick::Core::Localization::ScriptLocalization::Get(term, true);
    // Capitals are applied to the translation, not the term, which is a lookup key.
    if (IsCapitalized) text = Engine::RichText::ToUpper(text);
    if (Engine::Label* plain = _plainLabel.Get()) plain->SetText(std::move(text));
    else RichTextExtension::SetLocalizedText(_richLabel.Get(), text);
}

void LocalizedText::SetAlignment() {
    // Each pass starts from the alignment the label has now, which may be the result of an earlier
    // pass. This works because AlignForReading leaves an already correct side alone.
    const bool rightToLeft = Languages().IsCurrentRightToLeft();
    if (Engine::Label* rich = _richLabel.Get()) rich->SetAlignment(AlignForReading(rich->alignment(), rightToLeft));
    if (Engine::Label* plain = _plainLabel.Get()) plain->SetAlignment(AlignForReading(plain->alignment(), rightToLeft));
}

// ---- Mirrors ---------------------------------------------------------------------------

void RTLHorizontalLayoutReverser::Awake() {
    _subscription.Subscribe([this] { Apply(); });
    Apply();
}
void RTLHorizontalLayoutReverser::OnDestroy() { _subscription.Unsubscribe(); }
// The group is looked up on each call, so one added after Awake is picked up at the next language
// change.
void RTLHorizontalLayoutReverser::Apply() {
    if (auto* group = gameObject()->GetComponent<Engine::HorizontalLayoutGroup>())
        group->SetReverseArrangement(Languages().IsCurrentRightToLeft());
}

void RTLImageReverser::Awake() {
    _subscription.Subscribe([this] { Apply(); });
    Apply();
}
void RTLImageReverser::OnDestroy() { _subscription.Unsubscribe(); }
void RTLImageReverser::Apply() {
    const float x = Languages().IsCurrentRightToLeft() ? -1.0f : 1.0f;
    // The scale is set outright rather than multiplied, so two right-to-left languages in a row do
    // not flip the image back. Any other scale on the object is replaced.
    transform()->SetLocalScale(Engine::Vector3(x, 1, 1));
}

// ---- Sizes and logos --------------------------------------------------------------------

void TextResizerByLanguage::Awake() {
    _subscription.Subscribe([this] { Apply(); });
    _label = gameObject()->GetComponent<Engine::Label>();
    if (Engine::Label* label = _label.Get()) {
        // Must be read before the first Apply, which overwrites these values on the label.
        _defaults.MinTextSize = label->minFontSize();
        _defaults.MaxTextSize = label->maxFontSize();
        _defaults.AutoSize = label->autoSize();
        _defaults.TextSize = label->fontSize();
    }
    Apply();
}
void TextResizerByLanguage::OnDestroy() { _subscription.Unsubscribe(); }
void TextResizerByLanguage::Apply() {
    Engine::Label* label = _label.Get();
    if (label == nullptr) return;
    const std::string name = CurrentLanguageName();
    const std::string& code = Languages().CurrentLanguage();
    // Starting from the defaults undoes an earlier option: with a label of size 24 and one option,
    // "Korean" at 20, Korean gives 20 and a change to English gives 24 again.
    const TextResizeOption* option = &_defaults;
    // The first match wins. Options without a name are skipped, or they would match when the
    // current language has no known name.
    for (const TextResizeOption& candidate : _textResizeOptions)
        if (!candidate.LanguageName.empty() && (candidate.LanguageName == name || candidate.LanguageName == code)) {
            option = &candidate;
            break;
        }
    label->SetAutoSize(option->AutoSize);
    label->SetFontSize(option->TextSize);
    label->SetAutoSizeRange(option->MinTextSize, option->MaxTextSize);
}

void LogoSwitcher::Awake() {
    const std::string current = CurrentLanguageName();
    // These are display names, not codes, and must match exactly. French, or a language with no
    // known name, shows "English".
    const bool ownLogo = current == "Chinese (Traditional)" || current == "Japanese" || current == "Korean";
    const std::string shown = ownLogo ? current : "English";
    // Logos are matched by object name, and those that do not match are switched off.
    for (const Engine::Ref<Engine::GameObject>& logo : logos)
        if (Engine::GameObject* object = logo.Get()) object->SetActive(object->name() == shown);
}

ENGINE_COMPONENT(LocalizedText);
ENGINE_COMPONENT(RTLHorizontalLayoutReverser);
ENGINE_COMPONENT(RTLImageReverser);
ENGINE_COMPONENT(TextResizerByLanguage);
ENGINE_COMPONENT(LogoSwitcher);

} // namespace Brasswick::UI
