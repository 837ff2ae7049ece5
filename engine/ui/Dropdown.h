#pragma once
// Dropdown: a list of options with one chosen (value, an index). A click
// opens the list: an object "Dropdown List" under the dropdown, drawn above
// everything, with one button per option named "Item <index>: <text>", and a
// full-screen "Blocker" behind it that closes the list when tapped. Tapping
// an item chooses it and closes the list. The caption label (and image) show
// the chosen option.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MathJson.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/core/LocalEvent.h"

#include <string>
#include <vector>

namespace Engine {

class Dropdown : public ComponentImpl<Dropdown, Selectable>, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string image;
        bool operator==(const OptionData& other) const = default;
        ENGINE_JSON_BASE(OptionData, text, image)
    };
    // The list is drawn on canvases this high in the sorting order.
    static constexpr int ListSortingOrder = 30000;

    Dropdown() = default;
    // A copy keeps the options and value, not an open list.
    Dropdown(const Dropdown& other);

    LocalEvent<void(int)> onValueChanged;

    const std::vector<OptionData>& options() const { return _options; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int value() const { return _value; }
    // Clamped to the options (0 when there are none); notifies on change.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

    Label* captionText() const { return _captionText.Get(); }
    void SetCaptionText(Label* label);
    Image* captionImage() const { return _captionImage.Get(); }
    void SetCaptionImage(Image* image);
    // Height of one item in the list; 0 uses the dropdown's own height.
    float itemHeight() const { return _itemHeight; }
    void SetItemHeight(float height) { _itemHeight = height < 0 ? 0 : height; }
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return _list.Get() != nullptr; }
    GameObject* listObject() const { return _list.Get(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void Close(bool deactivate);

    std::vector<OptionData> _options;
    int _value = 0;
    Ref<Label> _captionText;
    Ref<Image> _captionImage;
    float _itemHeight = 0;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;

public:
    ENGINE_JSON_FIELDS(Dropdown, Selectable, _options, _value, _captionText, _captionImage, _itemHeight)
};

} // namespace Engine
