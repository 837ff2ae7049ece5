#pragma once
// The language picker: a panel of buttons, one per enabled language, each showing
// the language's own name in its own font; the current language's button is marked.
// Choosing a language makes it current, and the language-change event rebuilds the
// buttons so the mark moves at once.
#include "ui/core/ViewBase.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/LocalizedText.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <string>

namespace Brasswick::UI {

class LanguageSelectionButton : public Engine::ComponentImpl<LanguageSelectionButton> {
public:
    std::string selectedForeground, selectedBackground, unselectedForeground, unselectedBackground;
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Image> foreground;
    Engine::Ref<Engine::GameObject> checkmark;
    Engine::Ref<Engine::Label> languageName;
    Engine::Ref<Engine::Button> button;

    void Awake() override;
    void OnDestroy() override;
    // The language code this button selects, its display name (already in display
    // order) and whether it is the current one.
    void Setup(bool selected, const std::string& languageCode, const std::string& languageDisplayName);
    void ChangeLanguage();
    const std::string& LanguageCode() const { return _languageCode; }

    ENGINE_JSON_BASE(LanguageSelectionButton, selectedForeground, selectedBackground, unselectedForeground,
                     unselectedBackground, background, foreground, checkmark, languageName, button)

private:
    Engine::Delegate<void()> ClickListener();
    std::string _languageCode;
};

class LanguagesContainer : public Engine::ComponentImpl<LanguagesContainer> {
public:
    Engine::Ref<LanguageSelectionButton> languageButton;
    Engine::Ref<Engine::Transform> container;
    Engine::Ref<Engine::Button> closeButton;

    void Awake() override;
    void OnDestroy() override;
    // Hides the panel.
    void Close();
    // The name a language shows in the picker: its "TXT_LANGUAGE_NAME" in that language
    // (its declared name without one), in display order when that language reads
    // right to left.
    static std::string DisplayName(const std::string& languageCode);

    ENGINE_JSON_BASE(LanguagesContainer, languageButton, container, closeButton)

private:
    void BuildButtons();
    Engine::Delegate<void()> CloseListener();
    LanguageChangeSubscription _subscription;
};


class LanguageListItemView : public Engine::ComponentImpl<LanguageListItemView, ComponentListItem> {
public:
    Engine::Ref<Engine::Label> LanguageDisplayName;
    ENGINE_JSON_FIELDS(LanguageListItemView, ComponentListItem, LanguageDisplayName)
};

// A list dialog of languages. Only its cancel action acts: initialising and selecting
// complete at once without effect, and choosing an item does nothing; a language is
// chosen through the picker panel.
class LanguageSelectorDialog : public Engine::ComponentImpl<LanguageSelectorDialog, ComponentList<LanguageListItemView>> {
public:
    Engine::Ref<Engine::Button> ChangeLanguageButton;
    Engine::Ref<OverlayBase> overlay;

    void Awake() override;
    void OnDestroy() override;
    Engine::Task<void> Initialize() { return Engine::Task<void>::CompletedTask(); }
    Engine::Task<void> SelectLanguage() { return Engine::Task<void>::CompletedTask(); }
    // Dismisses the dialog's overlay.
    void Cancel();

    ENGINE_JSON_BASE(LanguageSelectorDialog, ChangeLanguageButton, overlay)
};

} // namespace Brasswick::UI
