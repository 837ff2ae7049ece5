#pragma once
// The base of everything placed in a scene (game objects and their
// components): a name, a process-unique instance id and a life state.
// Destruction goes through Destroy (end of frame) or DestroyImmediate; handles
// (Engine::Ref) read as null once it has happened.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

template <class T>
class Ref;

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // A component answers its game object's name.
    virtual const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    int64_t GetInstanceID() const { return _instanceId; }

    // True from Destroy (or DestroyImmediate) on: no further updates are sent.
    bool IsDestroyPending() const { return _state != State::Alive; }
    // True while OnDisable/OnDestroy run and after.
    bool IsBeingDestroyed() const { return _state >= State::Destroying; }

    // Destroys at the end of the current frame (the next frame's end when called
    // outside a frame), or once `delaySeconds` of scaled time have passed.
    // Null or already destroyed objects are ignored.
    static void Destroy(Object* object, float delaySeconds = 0);
    template <class T>
    static void Destroy(const Ref<T>& object, float delaySeconds = 0);
    // Sends OnDisable and OnDestroy and frees the object now. A game object takes
    // its components and children with it.
    static void DestroyImmediate(Object* object);
    template <class T>
    static void DestroyImmediate(const Ref<T>& object);
    // Keeps the root of `object` alive across single-mode scene loads.
    static void DontDestroyOnLoad(Object* object);

protected:
    enum class State : uint8_t { Alive, Pending, Destroying };

    Object();
    explicit Object(std::string name);
    // A copy is a new object: same name, new id, alive.
    Object(const Object& other);

    State DestroyState() const { return _state; }
    void SetDestroyState(State state) { _state = state; }

    // What Destroy marks (a game object marks its whole tree); false refuses the destroy.
    virtual bool MarkDestroyPending() {
        _state = State::Pending;
        return true;
    }
    virtual void DestroyNow() = 0;
    virtual void KeepAcrossLoads() = 0;

private:
    template <class T>
    friend class Ref;
    friend class LifeCycle;

    std::string _name;
    int64_t _instanceId;
    State _state = State::Alive;
    // Shared with every handle; cleared when this object dies.
    std::shared_ptr<bool> _alive;
};

// The demangled class name of `object` ("Engine::Transform"), for messages.
std::string ObjectTypeName(const Object& object);

} // namespace Engine

#include "engine/core/Ref.h"

namespace Engine {

template <class T>
void Object::Destroy(const Ref<T>& object, float delaySeconds) {
    Destroy(static_cast<Object*>(object.Get()), delaySeconds);
}

template <class T>
void Object::DestroyImmediate(const Ref<T>& object) {
    DestroyImmediate(static_cast<Object*>(object.Get()));
}

} // namespace Engine
