#pragma once
// A dragon as the messages about it carry it ("DragonLandedOnPedestal"): the
// static-data id of the character its spawn parameters name. The dragon unit
// implements it and broadcasts itself as an IDragonIdentity*.
#include <optional>
#include <string>

#include "engine/core/TypeRegistry.h"

class IDragonIdentity {
public:
    virtual ~IDragonIdentity() = default;
    // None without spawn parameters or character data.
    virtual std::optional<std::string> CharacterDataId() const = 0;
};
ENGINE_INTERFACE(IDragonIdentity);
