/*
 * Keeps a chosen index into a list of options and mirrors that option in a caption label and
 * image. Show builds the popup from scratch out of ordinary UI objects, and Close destroys them,
 * so nothing of the list is kept between openings. The weak point of contact between popup and
 * dropdown is a Ref captured by the button listeners, which they resolve on each click. Whether
 * the list is open is judged solely by whether _list still resolves.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Engine {

// _list and _blocker are left out on purpose of ownership: a copy holding them would count as
// expanded, and closing it would destroy the popup of the source object.
Dropdown::Dropdown(const Dropdown& other)
    : ComponentImpl<Dropdown, Selectable>(other),
      IPointerClickHandler(other),
      onValueChanged(other.onValueChanged),
      _options(other._options),
      _value(other._value),
      _captionText(other._captionText),
      _captionImage(other._captionImage),
      _itemHeight(other._itemHeight) {}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    // Re-clamps the old index to the new options and notifies if it moved: index 4 with three new
    // options becomes 2. The refresh below is still needed, because Set returns early when the
    // index stays the same although its text may differ.
    Set(_value, true);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) _options.push_back(OptionData{t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    // Written directly rather than through Set, so listeners are not told about the reset.
    _value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
    const int count = static_cast<int>(_options.size());
    const int v = count == 0 ? 0 : Mathf::Clamp(value, 0, count - 1);
    if (v == _value) return;
    _value = v;
    // The caption is updated before listeners run, so they see the new option already shown.
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::SetCaptionText(Label* label) {
    _captionText = label;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    _captionImage = image;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // False for an empty option list, where _value is 0 but points at nothing; the caption then
    // becomes blank and the image is disabled.
    const bool any = _value >= 0 && _value < static_cast<int>(_options.size());
    if (Label* label = _captionText.Get()) label->SetText(any ? _options[static_cast<size_t>(_value)].text : "");
    if (Image* image = _captionImage.Get()) {
        const std::string sprite = any ? _options[static_cast<size_t>(_value)].image : "";
        image->SetSprite(sprite);
        image->SetEnabled(!sprite.empty());
    }
}

namespace {

Canvas* AddTopCanvas(RectTransform* rect, int order) {
    auto* canvas = rect->gameObject()->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    return canvas;
}

} // namespace

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable()) return;
    auto* own = dynamic_cast<RectTransform*>(transform());
    Canvas* root = own != nullptr ? own->rootCanvas() : nullptr;
    if (root == nullptr) {
        Log::Error("Dropdown \"" + name() + "\": cannot open outside a canvas");
        return;
    }
    const Canvas* sorting = own->canvas()->sortingCanvas();
    // Two above the dropdown's own sorting canvas leaves a free slot for the blocker between them.
    // From order 0 the list gets 30000 and the blocker 29999; from 30005 they get 30007 and 30006.
    const int order = Mathf::Max(ListSortingOrder, sorting->sortingOrder() + 2);
    const Ref<Dropdown> self(this);

    RectTransform* blocker = RectTransform::Create("Blocker", root->transform());
    blocker->StretchToParent();
    AddTopCanvas(blocker, order - 1);
    // A clear image gives the blocker a graphic for raycasts to hit without drawing anything
    // visible over the screen.
    blocker->gameObject()->AddComponent<Image>()->SetColor(Color::clear());
    blocker->gameObject()->AddComponent<Button>()->onClick.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    _blocker = blocker->gameObject();

    const float height = _itemHeight > 0 ? _itemHeight : own->rect().height;
    RectTransform* list = RectTransform::Create("Dropdown List", own);
    // Anchored to the bottom edge with the pivot at its own top, the list hangs below the dropdown
    // at the same width. Four options of height 30 make it 120 high.
    list->SetAnchors({0, 0}, {1, 0});
    list->SetPivot({0.5f, 1});
    list->SetSizeDelta({0, height * static_cast<float>(_options.size())});
    list->SetAnchoredPosition(Vector2::zero());
    AddTopCanvas(list, order);
    list->gameObject()->AddComponent<Image>()->SetColor(Color(0.95f, 0.95f, 0.95f, 1));
    _list = list->gameObject();

    const float fontSize = _captionText ? _captionText->fontSize() : 14.0f;
    for (size_t i = 0; i < _options.size(); ++i) {
        const int index = static_cast<int>(i);
        RectTransform* item = RectTransform::Create("Item " + std::to_string(i) + ": " + _options[i].text, list);
        item->SetAnchors({0, 1}, {1, 1});
        item->SetPivot({0.5f, 1});
        item->SetSizeDelta({0, height});
        // Items stack downwards from the top of the list, so with height 30 the item at index 2
        // sits at -60.
        item->SetAnchoredPosition({0, -height * static_cast<float>(i)});
        auto* background = item->gameObject()->AddComponent<Image>();
        background->SetColor(index == _value ? Color(0.8f, 0.88f, 1, 1) : Color::white());
        auto* button = item->gameObject()->AddComponent<Button>();
        button->SetTargetGraphic(background);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        // Choosing the current option again closes the list without a notification, because Set
        // sees no change.
        button->onClick.AddListener([self, index] {
            if (Dropdown* d = self.Get()) {
                d->SetValue(index);
                d->Hide();
            }
        });
        RectTransform* labelRect = RectTransform::Create("Item Label", item);
        labelRect->StretchToParent();
        labelRect->SetOffsetMin({10, 0});
        auto* label = labelRect->gameObject()->AddComponent<Label>();
        label->SetText(_options[i].text);
        label->SetRichText(false);
        label->SetFontSize(fontSize);
        label->SetColor(Color::black());
        label->SetAlignment(TextAnchor::MiddleLeft);
        // The label covers the item, so it must not take raycasts itself; the background is the
        // button's target.
        label->SetRaycastTarget(false);
    }
}

void Dropdown::Hide() { Close(true); }

void Dropdown::Close(bool deactivate) {
    for (Ref<GameObject>* part : {&_list, &_blocker}) {
        if (GameObject* go = part->Get()) {
            // Deactivated now (no more taps or drawing); freed at the end of the frame.
            if (deactivate) go->SetActive(false);
            Object::Destroy(go);
        }
        // Dropping the reference makes IsExpanded false at once, without waiting for the queued
        // destruction.
        part->Reset();
    }
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    // The hierarchy is changing around us: only queue the list's destruction.
    Close(false);
    Selectable::OnDisable();
}

ENGINE_COMPONENT(Dropdown);

} // namespace Engine
