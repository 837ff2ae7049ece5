/*
 * Fills a container with one button per enabled language and lets a click change the current
 * language. The click reaches ChangeLanguage, which sets the language on the localization manager;
 * the container's subscription then runs BuildButtons, which replaces the buttons with new ones.
 * Names are put into display order by DisplayName before Setup hands them to a label. The list
 * dialog at the end takes no part in this.
 */
#include "ui/widgets/LanguagePicker.h"

#include "ui/core/RichTextExtension.h"

#include "engine/core/GameObject.h"
#include "engine/text/Bidi.h"
#include "engine/text/Localization.h"

namespace Brasswick::UI {
namespace {

Engine::LocalizationManager& Languages() { return Engine::LocalizationManager::Instance(); }

} // namespace

// Awake and OnDestroy both build the listener here, so the one removed names the same object and
// method as the one added.
Engine::Delegate<void()> LanguageSelectionButton::ClickListener() {
    return Engine::Delegate<void()>::FromMember(this, &LanguageSelectionButton::ChangeLanguage);
}

void LanguageSelectionButton::Awake() {
    if (Engine::Button* b = button.Get()) b->onClick.AddListener(ClickListener());
}

void LanguageSelectionButton::OnDestroy() {
    if (Engine::Button* b = button.Get()) b->onClick.RemoveListener(ClickListener());
}

void LanguageSelectionButton::Setup(bool selected, const std::string& languageCode,
                                    const std::string& languageDisplayName) {
    _languageCode = languageCode;
    if (Engine::Label* label = languageName.Get()) {
        // The font is looked up in the button's own language, not the current one, because each
        // name is written in its own script.
        label->SetFont(Languages().TryTranslate("FontsDictionary", languageCode).value_or(""));
        RichTextExtension::SetLocalizedText(label, languageDisplayName);
    }
    if (Engine::Image* image = foreground.Get()) image->SetSprite(selected ? selectedForeground : unselectedForeground);
    if (Engine::Image* image = background.Get()) image->SetSprite(selected ? selectedBackground : unselectedBackground);
    if (Engine::GameObject* mark = checkmark.Get()) mark->SetActive(selected);
}

void LanguageSelectionButton::ChangeLanguage() {
    // Until Setup has given the button a code, a click does nothing.
    if (!_languageCode.empty()) Languages().SetCurrentLanguage(_languageCode);
}

Engine::Delegate<void()> LanguagesContainer::CloseListener() {
    return Engine::Delegate<void()>::FromMember(this, &LanguagesContainer::Close);
}

void LanguagesContainer::Awake() {
    // Held from Awake to OnDestroy, so a panel hidden by Close still rebuilds when the language
    // changes.
    _subscription.Subscribe([this] { BuildButtons(); });
    if (Engine::Button* close = closeButton.Get()) close->onClick.AddListener(CloseListener());
    BuildButtons();
}

void LanguagesContainer::OnDestroy() {
    _subscription.Unsubscribe();
    if (Engine::Button* close = closeButton.Get()) close->onClick.RemoveListener(CloseListener());
}

void LanguagesContainer::Close() { gameObject()->SetActive(false); }

// The code itself is the last resort, for a language the manager does not know. The right-to-left
// step applies to whichever name was chosen.
std::string LanguagesContainer::DisplayName(const std::string& languageCode) {
    std::string name;
    if (auto translated = Languages().TryTranslate("TXT_LANGUAGE_NAME", languageCode)) name = *translated;
    else if (const Engine::LanguageInfo* info = Languages().FindLanguage(languageCode)) name = info->name;
    else name = languageCode;
    return Languages().IsRightToLeft(languageCode) ? Engine::Bidi::FixRightToLeft(name, true) : name;
}

void LanguagesContainer::BuildButtons() {
    Engine::Transform* parent = container.Get();
    if (parent == nullptr) return;
    // The old buttons leave the container at once, last first, and are destroyed at the
    // end of the frame: the rebuild may run inside one of their own clicks.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* old = parent->GetChild(i)->gameObject();
        old->SetActive(false);
        // Detaching shrinks the child list, which is why the loop counts down: three children are
        // visited as 2, 1, 0. Counting up, removing child 0 would move child 1 into its place and
        // the loop would skip it.
        old->transform()->SetParent(nullptr, false);
        Engine::Object::Destroy(old);
    }
    const LanguageSelectionButton* prototype = languageButton.Get();
    // Without a prototype the container stays empty, since the old buttons have already left it.
    if (prototype == nullptr) return;
    const std::string& current = Languages().CurrentLanguage();
    for (const std::string& code : Languages().EnabledLanguages()) {
        LanguageSelectionButton* made = Engine::GameObject::Instantiate(*prototype, parent, false);
        // If the current language is not among the enabled ones, no button is marked.
        made->Setup(code == current, code, DisplayName(code));
    }
}


void LanguageSelectorDialog::Awake() {
    ComponentList<LanguageListItemView>::Awake();
    // Assigned after the base Awake, so this handler is the one in place when setup ends.
    OnListItemSelected = [](LanguageListItemView&) {};
}

void LanguageSelectorDialog::OnDestroy() { OnListItemSelected = nullptr; }

void LanguageSelectorDialog::Cancel() {
    if (OverlayBase* dialog = overlay.Get()) dialog->DismissSelected();
}

ENGINE_COMPONENT(LanguageSelectionButton);
ENGINE_COMPONENT(LanguagesContainer);
ENGINE_COMPONENT(LanguageListItemView);
ENGINE_COMPONENT(LanguageSelectorDialog);

} // namespace Brasswick::UI
