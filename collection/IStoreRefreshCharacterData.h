#pragma once
// A dragon's character record that can ask for its card in the card store:
// when refreshStore is set and the dragon's nest is obtained, the store's
// next selection starts with the dragon's card.
#include "economy/ICharacter.h"
#include "engine/core/TypeRegistry.h"

namespace Cindervale {

class IStoreRefreshCharacterData : public virtual Ticwork::ICharacterData {
public:
    virtual bool refreshStore() const = 0;
};
ENGINE_INTERFACE(IStoreRefreshCharacterData, Ticwork::ICharacterData);

} // namespace Cindervale
