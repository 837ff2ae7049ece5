#pragma once
// What the developer-panel tests share: panels built as a scene holds them
// (their controls in place before the panel's object first becomes active, so
// its creation hook binds them), the cards and controls of a shown overlay, the
// texts of lists and buttons, and a logger
// that keeps every line the framework log is told, plain lines included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "idle/PriorityLogger.h"
#include "kernel/SceneObjectUtility.h"

namespace DebugPanelTestSupport {

// A control of kind T on a new child object of `parent`.
template <class T>
T* Control(Engine::GameObject* parent, const char* name) {
    return Engine::GameObject::Create(name, parent->transform())->AddComponent<T>();
}

// A panel card of a shown overlay, by its object's name.
inline Engine::Transform* Card(Engine::Component& overlay, const std::string& card) {
    Engine::Transform* found = Brasswick::Core::SceneObjectUtility::FindDeepChild(overlay.transform(), card);
    EXPECT_NE(found, nullptr) << card;
    return found;
}

// The control of kind T at `name` (a path) below that card.
template <class T>
T* Control(Engine::Component& overlay, const std::string& card, const std::string& name) {
    Engine::Transform* panel = Card(overlay, card);
    Engine::Transform* found = panel != nullptr ? panel->Find(name) : nullptr;
    T* control = found != nullptr ? found->GetComponent<T>() : nullptr;
    EXPECT_NE(control, nullptr) << card << "/" << name;
    return control;
}

inline std::string Selected(const Engine::Dropdown* dropdown) {
    const int index = dropdown->value();
    return index >= 0 && static_cast<size_t>(index) < dropdown->options().size()
               ? dropdown->options()[static_cast<size_t>(index)].text
               : "<none>";
}

inline std::vector<std::string> Texts(const Engine::Dropdown* dropdown) {
    std::vector<std::string> texts;
    for (const auto& option : dropdown->options()) texts.push_back(option.text);
    return texts;
}

inline int IndexOf(const Engine::Dropdown* dropdown, const std::string& text) {
    const std::vector<std::string> texts = Texts(dropdown);
    const auto found = std::find(texts.begin(), texts.end(), text);
    EXPECT_NE(found, texts.end()) << text;
    return static_cast<int>(found - texts.begin());
}

// The first label below the button, hidden ones included.
inline std::string Caption(const Engine::Button* button) {
    const Engine::Label* label = button->GetComponentInChildren<Engine::Label>(true);
    return label ? label->text() : "<no label>";
}

// What the framework log is told, plain lines included.
class FrameworkLines : public Ticwork::NullLogger {
public:
    void Log(std::string_view message) override { lines.emplace_back(message); }
    void LogWarning(std::string_view message) override { lines.emplace_back(message); }
    void LogError(std::string_view message) override { lines.emplace_back(message); }
    size_t Count(std::string_view text) const {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), std::string(text)));
    }
    std::vector<std::string> lines;
};

// The root objects of panels made for a test; destroyed with it.
class PanelRoots {
public:
    PanelRoots() = default;
    PanelRoots(const PanelRoots&) = delete;
    PanelRoots& operator=(const PanelRoots&) = delete;
    ~PanelRoots() { Clear(); }

    void Clear() {
        for (const Engine::Ref<Engine::GameObject>& root : _roots)
            if (Engine::GameObject* object = root.Get()) Engine::Object::DestroyImmediate(object);
        _roots.clear();
    }

    // A panel T on a new root object; `wire(panel, root)` sets its controls
    // while the root is still inactive.
    template <class T, class Wire>
    T* Make(const char* name, Wire wire) {
        Engine::GameObject* root = Engine::GameObject::Create(name);
        root->SetActive(false);
        T* panel = root->AddComponent<T>();
        wire(*panel, root);
        root->SetActive(true);
        _roots.emplace_back(root);
        return panel;
    }

private:
    std::vector<Engine::Ref<Engine::GameObject>> _roots;
};

} // namespace DebugPanelTestSupport
