/*
 * Takes a character out of the entity cache; a null cache is skipped, otherwise a shared_ptr must
 * already own the character.
 */
#include "economy/Character.h"

#include "idle/EntityCache.h"

namespace Ticwork {

void Character::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    if (entityCache)
        entityCache->RemoveEntity(shared_from_this());
}

} // namespace Ticwork
