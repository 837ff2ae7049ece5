#pragma once
// A sample data asset with bit-flag fields: designers see how flag sets are authored. It plays
// no part in the game; editing it (LogFlags) only writes its flags as 6-digit binary text.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/io/JsonRecord.h"

namespace Brasswick::Core::Samples {

class ObjectWithEnumFlags : public Engine::DataAsset {
public:
    enum eFruits : int32_t { Apple = 1 << 0, Banana = 1 << 1, Cherry = 1 << 2, Grape = 1 << 3, Lemon = 1 << 4, Pear = 1 << 5 };
    enum eProficiencies : int32_t {
        Archery = 1 << 0,
        Swords = 1 << 1,
        Riding = 1 << 2,
        Alchemy = 1 << 3,
        Stealth = 1 << 4,
        Music = 1 << 5
    };
    enum eFactions : int32_t { North = 1 << 0, South = 1 << 1, East = 1 << 2, West = 1 << 3, Sea = 1 << 4, Sky = 1 << 5 };

    std::string DisplayName = "Unnamed";
    int32_t Health = 100;
    int32_t BoosterPower = 100;
    int32_t Fruits = 0;
    int32_t Proficiencies = 0;
    int32_t Factions = 0;
    // Each entry one fruit (a single flag).
    std::vector<int32_t> Allergies;

    // The low six bits of `flags`, highest first ("000101" for Apple | Cherry).
    static std::string SixBits(int32_t flags);
    // The edit hook: logs each flag set and each allergy as six bits.
    void LogFlags() const;

    ENGINE_JSON_BASE(ObjectWithEnumFlags, DisplayName, Health, BoosterPower, Fruits, Proficiencies, Factions, Allergies)
};

} // namespace Brasswick::Core::Samples
