#pragma once
// Where the start parameters of the next level scene are kept: the gameplay
// service holds one active set and hands it to the level it loads. The main
// object fills it before each phase of the day.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "gameplay/GameplayInstanceParams.h"

namespace Cindervale {

class IActiveInitParams {
public:
    virtual ~IActiveInitParams() = default;
    // The parameters the next level load uses; null when none are kept.
    virtual std::shared_ptr<GameplayInstanceParams> ActiveInitParams() = 0;
};
ENGINE_INTERFACE(IActiveInitParams);

} // namespace Cindervale
