/*
 * Gives each object its id and its shared alive flag, and routes destroy requests either into the
 * life-cycle queue or straight to the object's own teardown. Handles read the flag made in the
 * constructor, so clearing it in the destructor is what turns them null.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace Engine {

namespace {

int64_t NextInstanceId() {
    static std::atomic<int64_t> next{1};
    return next++;
}

} // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(NextInstanceId()), _alive(std::make_shared<bool>(true)) {}

// Delegating to the name constructor gives the copy its own alive flag; with a shared one, the
// death of either object would null the handles to both.
Object::Object(const Object& other) : Object(other._name) {}

Object::~Object() { *_alive = false; }

void Object::Destroy(Object* object, float delaySeconds) {
    if (object == nullptr || object->IsDestroyPending()) return;
    // A delayed destroy leaves the object unmarked, so a later Destroy without delay still gets
    // through.
    if (delaySeconds > 0) {
        LifeCycle::QueueDestroy(object, delaySeconds);
        return;
    }
    if (object->MarkDestroyPending()) LifeCycle::QueueDestroy(object, 0);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr || object->IsBeingDestroyed()) return;
    object->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr || object->IsBeingDestroyed()) {
        Log::Warning("DontDestroyOnLoad: the object is null or destroyed");
        return;
    }
    object->KeepAcrossLoads();
}

namespace {
std::string Demangle(const char* typeName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : typeName;
    // __cxa_demangle allocates with malloc, so the buffer is freed here, after its text was copied
    // into name.
    std::free(demangled);
    return name;
}
} // namespace

std::string ObjectTypeName(const Object& object) { return Demangle(typeid(object).name()); }

void ThrowMissingReference(const char* typeName) {
    const std::string name = Demangle(typeName);
    throw MissingReferenceError("The " + name + " has been destroyed (or was never set) but is still being accessed");
}

} // namespace Engine
