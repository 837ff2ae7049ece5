/*
 * Writes bit-flag fields as binary text and logs them, one line for each set and each allergy.
 */
#include "gameplay/ObjectWithEnumFlags.h"

#include "engine/core/Log.h"

namespace Brasswick::Core::Samples {

std::string ObjectWithEnumFlags::SixBits(int32_t flags) {
    std::string bits(6, '0');
    // Bit 0 lands in the last character: 6 has bits 1 and 2, so places 4 and 3 give 000110. Higher
    // bits are ignored.
    for (int bit = 0; bit < 6; ++bit)
        if ((flags >> bit) & 1) bits[static_cast<size_t>(5 - bit)] = '1';
    return bits;
}

void ObjectWithEnumFlags::LogFlags() const {
    Engine::Log::Info("Fruits: " + SixBits(Fruits));
    Engine::Log::Info("Proficiencies: " + SixBits(Proficiencies));
    Engine::Log::Info("Factions: " + SixBits(Factions));
    for (int32_t allergy : Allergies) Engine::Log::Info("Allergy: " + SixBits(allergy));
}

ENGINE_DATA_ASSET(ObjectWithEnumFlags);

} // namespace Brasswick::Core::Samples
