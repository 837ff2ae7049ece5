#pragma once
// Marking fields for injection. A class lists its marked fields once, in a
// static DeclareInjectedFields that the type registry finds (it may name
// private members, being inside the class):
//
//     class GoalsView : public Brasswick::Core::BaseBehaviour {
//     public:
//         static void DeclareInjectedFields(Brasswick::Core::InjectedFields<GoalsView>& fields) {
//             INJECT_FIELD(fields, GoalsView, _uiService);
//             INJECT_PRIVATE_FIELD(fields, GoalsView, _userService);
//         }
//     protected:
//         std::shared_ptr<UIService> _uiService;   // also filled in objects of derived classes
//     private:
//         std::shared_ptr<UserService> _userService; // filled only in GoalsView objects
//     };
//     ENGINE_CLASS(GoalsView, BaseBehaviour);
//
// Mark private fields with INJECT_PRIVATE_FIELD: like reflection on a derived
// class, injection into a derived object does not see a base's private fields.
// A field is looked up by its declared type exactly; fields are
// std::shared_ptr<X>, std::weak_ptr<X> or X*, X a registered type.
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

// The marker itself; it carries nothing.
struct InjectAttribute {};

template <class T>
using InjectedFields = Engine::InjectedFields<T>;

} // namespace Brasswick::Core

#define INJECT_FIELD(fields, Class, field) (fields).Inject(#field, &Class::field)
#define INJECT_PRIVATE_FIELD(fields, Class, field) \
    (fields).Inject(#field, &Class::field, ::Engine::InjectOptions{.isPrivate = true})
