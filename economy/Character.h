#pragma once
// The live entity of a character record: the record and its saved record,
// under the record's id. Producers hold the characters their data record lists.
#include <memory>
#include <string>

#include "economy/ICharacter.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

struct CharacterParameters {
    std::string instanceId;
    std::shared_ptr<ICharacterData> characterData;
    std::shared_ptr<ICharacterSavedData> characterSavedData;
};

class Character : public virtual ICharacter, public std::enable_shared_from_this<Character> {
public:
    explicit Character(CharacterParameters parameters)
        : _instanceId(std::move(parameters.instanceId)),
          _characterData(std::move(parameters.characterData)),
          _characterSavedData(std::move(parameters.characterSavedData)) {}

    std::string instanceId() const override { return _instanceId; }
    // The record's id.
    std::string staticDataId() const override { return _characterData ? _characterData->id() : std::string(); }
    std::shared_ptr<ICharacterData> characterData() const override { return _characterData; }
    std::shared_ptr<ICharacterSavedData> characterSavedData() const override { return _characterSavedData; }
    // Removes the character from the entity cache.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

private:
    std::string _instanceId;
    const std::shared_ptr<ICharacterData> _characterData;
    const std::shared_ptr<ICharacterSavedData> _characterSavedData;
};
ENGINE_CLASS(Character, ICharacter);

} // namespace Ticwork
