#pragma once
// Safe activation, destruction, layer and child lookup of scene objects, and
// the names of the game's render and sorting layers. Every operation accepts
// missing (null or destroyed) objects and then does nothing.
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Brasswick::Core {

class SceneObjectUtility {
public:
    static constexpr const char* kGameplayOverlaySortingLayer = "GameplayOverlay";
    static constexpr const char* kGameplaySortingLayer = "Gameplay";
    static constexpr const char* kGameplayUISortingLayer = "GameplayUI";
    static constexpr const char* kUILayerMask = "UI";
    static constexpr const char* kGameplayLayerMask = "Gameplay";
    static constexpr const char* kGameplayOverlayLayerMask = "GameplayOverlayUI";
    static constexpr const char* kNISLayerMask = "NIS";
    static constexpr const char* kTutorialHighlightLayer = "TutorialHighlight";

    // Destroys every child's object at once (not at the frame's end), last child first.
    static void DestroyChildren(Engine::Transform* node);
    // Destroys the component's object at the end of the frame.
    static void DestroyObjectForComponent(Engine::Component* component);

    // Sets the object's own active flag when it differs.
    static void SetActiveSafe(Engine::GameObject* object, bool value);
    static void SetActiveSafe(Engine::Transform* node, bool value);
    static void SetActiveSafe(Engine::Component* component, bool value);

    // Every descendant depth first (each child's subtree before the next
    // child), then the node's own object.
    static void SetTransformLayer(Engine::Transform* node, int layer);
    // Negates the x of the local scale.
    static void FlipTransformOnX(Engine::Transform* node);
    // Depth first below `parent` (never `parent` itself), exact names.
    static Engine::Transform* FindDeepChild(Engine::Transform* parent, std::string_view name);

    // The engine's value of a sorting layer (that of "Default" for an unknown
    // name) and the index of a render layer (-1 for an unknown name), both
    // from the engine settings (data/Settings/EngineSettings.json).
    static int SortingLayerNameToLayerId(std::string_view name);
    static int LayerNameToLayerId(std::string_view name);
    // The index of the mask's highest set bit; -1 for 0 and for a negative mask.
    static int LayerMaskToLayer(int mask);

    template <class T>
    static T* GetOrAddComponent(Engine::GameObject* object) {
        if (object == nullptr)
            return nullptr;
        return object->GetOrAddComponent<T>();
    }
    template <class T>
    static T* GetOrAddComponent(Engine::Component* component) {
        return component == nullptr ? nullptr : GetOrAddComponent<T>(component->gameObject());
    }

    // A new instance of the template under `parent` (a scene root without
    // one); none for a missing template.
    template <class T>
        requires std::is_base_of_v<Engine::Component, T>
    static T* InstantiateTemplate(const T* templateComponent, Engine::Transform* parent = nullptr,
                                  bool worldPositionStays = false) {
        if (templateComponent == nullptr)
            return nullptr;
        return Engine::GameObject::Instantiate(*templateComponent, parent, worldPositionStays);
    }
    static Engine::GameObject* InstantiateTemplate(const Engine::GameObject* templateObject,
                                                   Engine::Transform* parent = nullptr, bool worldPositionStays = false);
};

} // namespace Brasswick::Core
