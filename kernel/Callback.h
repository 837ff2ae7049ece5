#pragma once
// Listener kinds of the message bus: a callable of a fixed signature with
// identity, so a receiver removes its handler by building an equal one
// (Engine::MakeDelegate(this, &Receiver::OnMessage)). Callback<> takes no
// arguments; Callback<T>, Callback<T,U>, ... take one to four.
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Delegate.h"

namespace Brasswick::Core {

template <class... Args>
    requires(sizeof...(Args) <= 4)
using Callback = Engine::Delegate<void(Args...)>;

// Readable name of a C++ type ("DragonInstance*" rather than a mangled name).
std::string DemangledTypeName(const std::type_info& type);

// Short name of one argument type for the bus's error messages: the usual
// value types get the names designers know ("string", "int", "ulong").
template <class T>
std::string CallbackArgumentName() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, std::string>) return "string";
    else if constexpr (std::is_same_v<U, bool>) return "bool";
    else if constexpr (std::is_same_v<U, int>) return "int";
    else if constexpr (std::is_same_v<U, unsigned int>) return "uint";
    else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, long long>) return "long";
    else if constexpr (std::is_same_v<U, unsigned long> || std::is_same_v<U, unsigned long long>) return "ulong";
    else if constexpr (std::is_same_v<U, float>) return "float";
    else if constexpr (std::is_same_v<U, double>) return "double";
    else return DemangledTypeName(typeid(T));
}

// "Callback" for no arguments, else "Callback<string,int>".
template <class... Args>
std::string CallbackTypeName() {
    if constexpr (sizeof...(Args) == 0) {
        return "Callback";
    } else {
        std::string name = "Callback<";
        bool first = true;
        ((name += (first ? "" : ","), name += CallbackArgumentName<Args>(), first = false), ...);
        name += ">";
        return name;
    }
}

} // namespace Brasswick::Core
